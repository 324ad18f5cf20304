// The game as a player starts it, in a real window (a virtual display in CI): a scripted play presses the
// buttons by pushing mouse clicks and keys through SDL's event queue, as a player's would go.

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <sstream>

#include "../app/program_runner.h"
#include "app/game.h"
#include "app/player_game.h"
#include "shell/ads/ad_system.h"
#include "shell/save/user_data_manager.h"
#include "shell/sound/sounds_manager.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/alert_popup.h"
#include "ui/screens/choose_mode_screen.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/options_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/store_screens.h"
#include "ui/widgets/scroll_snap.h"

namespace freerun {
namespace {

const std::string kContent = FREERUN_CONTENT_DIR;

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void PushClick(engine::Vec2 at) {
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>(at.x);
    e.button.y = static_cast<int>(at.y);
    Push(e);
  }
}

void PushEscape() {
  for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLK_ESCAPE;
    Push(e);
  }
}

// The middle of a widget in the window's logical pixels (the canvas is the logical size).
engine::Vec2 Middle(const engine::Object& widget) {
  engine::Vec2 corners[4];
  widget.GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
  const float scale = ui::UiRoot::Instance()->GetCanvas().ScaleFactor();
  return {(corners[0].x + corners[2].x) / 2 * scale, (corners[0].y + corners[2].y) / 2 * scale};
}

template <class TScreen>
bool Shown(const PlayerGame& game) {
  const ui::ScreenManager* screens = game.Screens();
  const engine::Object* view = screens ? screens->ViewObject<TScreen>() : nullptr;
  return view && view->ActiveSelf() && !ui::UiRoot::Instance()->FadeInOUt->GetObject().ActiveSelf();
}

template <class TView>
TView& ViewOf(const PlayerGame& game) {
  return *static_cast<TView*>(game.Screens()->View<typename TView::Model, typename TView::Payload>());
}

// One step of a script: when `ready` holds after a frame, `act` runs once and the script moves on.
struct ScriptStep {
  const char* what;
  std::function<bool(PlayerGame&)> ready;
  std::function<void(PlayerGame&)> act;
};

class WindowPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        << "the window tests need a display: run them under xvfb-run (scripts/test does)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    data_ = std::filesystem::temp_directory_path() /
            ("freerun_window_player_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
  }
  void TearDown() override { std::filesystem::remove_all(data_); }

  // Plays the game with a fresh data folder for at most `quitAfter` steps while `script` runs through; the
  // summary the game wrote to its error stream.
  std::string Play(const std::vector<ScriptStep>& script, const std::string& quitAfter) {
    std::size_t next = 0;
    PlayerGameHooks hooks;
    hooks.afterFrame = [&](PlayerGame& game) {
      if (next < script.size() && script[next].ready(game)) script[next++].act(game);
    };
    std::string error;
    const std::optional<GameOptions> options = ParseGameArguments(
        std::vector<std::string>{"--content", kContent, "--data", data_.string(), "--quit-after", quitAfter}, error);
    EXPECT_TRUE(options) << error;
    if (!options) return {};
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunPlayerGame(*options, out, err, hooks);
    EXPECT_NE(code, kExitNoWindow) << err.str();
    EXPECT_EQ(code, 0) << err.str();
    EXPECT_EQ(next, script.size()) << "stopped before " << (next < script.size() ? script[next].what : "the end");
    EXPECT_EQ(err.str().find("played " + quitAfter + " steps"), std::string::npos) << "it quit, not at the limit";
    return err.str();
  }

  std::filesystem::path data_;
};

TEST_F(WindowPlayer, AScriptedPlayGivesConsentVisitsTheOptionsAndTheWayToTheStoriesAndQuitsFromTheLobby) {
  bool musicInLobby = false;
  const std::vector<ScriptStep> script = {
      {"the consent popup",
       [](PlayerGame& game) { return game.Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton") != nullptr; },
       [](PlayerGame& game) { PushClick(Middle(*game.Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton"))); }},
      {"the lobby", [](PlayerGame& game) { return Shown<ui::LobbyScreen>(game); },
       [&](PlayerGame& game) {
         musicInLobby = SoundsManager::Instance()->Audio().IsMusicPlaying();
         PushClick(Middle(ViewOf<ui::LobbyScreenView>(game).OptionsButton->GetObject()));
       }},
      {"the options", [](PlayerGame& game) { return Shown<ui::OptionsScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the lobby again", [](PlayerGame& game) { return Shown<ui::LobbyScreen>(game); },
       [](PlayerGame& game) {
         PushClick(Middle(ViewOf<ui::LobbyScreenView>(game).PlayButton->GetObject()));
       }},
      {"the modes", [](PlayerGame& game) { return Shown<ui::ChooseModeScreen>(game); },
       [](PlayerGame& game) {
         PushClick(Middle(ViewOf<ui::ChooseModeScreenView>(game).ClassicModeItemView->Button->GetObject()));
       }},
      {"the locations",
       [](PlayerGame& game) {
         return Shown<ui::SelectLocationScreen>(game) &&
                !ViewOf<ui::SelectLocationScreenView>(game).ScrollSnap->IsSnapping();
       },
       [](PlayerGame& game) {
         const ui::ScrollSnap& carousel = *ViewOf<ui::SelectLocationScreenView>(game).ScrollSnap;
         PushClick(Middle(carousel.Content()->GetObject().GetChild(carousel.CurrentIndex())));
       }},
      {"the stories", [](PlayerGame& game) { return Shown<ui::SelectStoryScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the locations again", [](PlayerGame& game) { return Shown<ui::SelectLocationScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the modes again", [](PlayerGame& game) { return Shown<ui::ChooseModeScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the lobby once more", [](PlayerGame& game) { return Shown<ui::LobbyScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the quit question", [](PlayerGame& game) { return Shown<ui::AlertPopup>(game); },
       [](PlayerGame& game) {
         PushClick(Middle(ViewOf<ui::AlertPopupView>(game).QuitButton->GetObject()));
       }},
  };
  const std::string summary = Play(script, "3600");
  EXPECT_TRUE(musicInLobby) << "the menu music plays in the lobby";
  EXPECT_NE(summary.find(" 0 errors logged"), std::string::npos) << summary;
  EXPECT_TRUE(std::filesystem::exists(data_ / "UserData.data")) << "the consent was kept";
}

TEST_F(WindowPlayer, TheFreeCoinsVideoPlaysAsTheAdStandInsPlaceholderAndPays) {
  int coinsBefore = -1;
  bool placeholderShown = false;
  const std::vector<ScriptStep> script = {
      {"the consent popup",
       [](PlayerGame& game) { return game.Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton") != nullptr; },
       [](PlayerGame& game) { PushClick(Middle(*game.Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton"))); }},
      {"the lobby", [](PlayerGame& game) { return Shown<ui::LobbyScreen>(game); },
       [](PlayerGame& game) { PushClick(Middle(ViewOf<ui::LobbyScreenView>(game).GetFreeButton->GetObject())); }},
      {"the free coins", [](PlayerGame& game) { return Shown<ui::GetFreeScreen>(game); },
       [&](PlayerGame& game) {
         coinsBefore = UserDataManager::Instance()->MainData().GetCoins();
         PushClick(Middle(ViewOf<ui::GetFreeScreenView>(game).VideoButton->GetObject()));
       }},
      {"the video offer", [](PlayerGame& game) { return Shown<ui::AlertPopup>(game); },
       [](PlayerGame& game) { PushClick(Middle(ViewOf<ui::AlertPopupView>(game).QuitButton->GetObject())); }},
      {"the placeholder video", [](PlayerGame& game) { return game.AdPlaceholder().Current().has_value(); },
       [&](PlayerGame&) { placeholderShown = true; }},
      {"the reward",
       [&](PlayerGame& game) {
         return !game.AdPlaceholder().Current() &&
                UserDataManager::Instance()->MainData().GetCoins() == coinsBefore + AdSystem::kRewardCoins;
       },
       [](PlayerGame&) { PushEscape(); }},
      {"back in the lobby", [](PlayerGame& game) { return Shown<ui::LobbyScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
      {"the quit question", [](PlayerGame& game) { return Shown<ui::AlertPopup>(game); },
       [](PlayerGame& game) { PushClick(Middle(ViewOf<ui::AlertPopupView>(game).QuitButton->GetObject())); }},
  };
  const std::string summary = Play(script, "1500");
  EXPECT_TRUE(placeholderShown);
  EXPECT_NE(summary.find(" 0 errors logged"), std::string::npos) << summary;
}

TEST_F(WindowPlayer, TheProgramStartsAsAPlayerDoesAndQuitsAfterTheStepsGiven) {
  if (const char* options = std::getenv("ASAN_OPTIONS")) {
    setenv("ASAN_OPTIONS", (std::string(options) + ":detect_leaks=0").c_str(), 1);
  }
  const auto result = app_testing::RunCommand(tools_test::Quote(tools_test::ToolPath("freerun").string()) +
                                              " --content " + tools_test::Quote(kContent) + " --data " +
                                              tools_test::Quote(data_.string()) + " --quit-after 120");
  EXPECT_EQ(result.exitCode, 0) << result.output;
  EXPECT_NE(result.output.find("played 120 steps; 0 errors logged"), std::string::npos) << result.output;
}

}  // namespace
}  // namespace freerun
