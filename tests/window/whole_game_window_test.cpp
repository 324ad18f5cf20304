// The whole game from launch, as a player plays it in a window: a start with stored consent goes to the lobby
// with its music; Play, the mode, the location and Downtown's first story lead to the pre-game screen and the
// level; the level is won with the keys of its recorded winning run, pressed in the window at their steps; the
// result screen shows the stars and the record; the screens' own back buttons lead to the lobby, and the quit
// question ends the game. With FREERUN_SHOTS_DIR set, the lobby, the level mid-run and the result screen are
// written there as the window shows them (the README's pictures come from here).

#include <fstream>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/level_drawing.h"
#include "engine/sdl/sdl_offscreen_renderer.h"
#include "level/build/level_result.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_simulation.h"
#include "shell/save/user_data_manager.h"
#include "shell/sound/sounds_manager.h"
#include "ui/screens/choose_mode_screen.h"
#include "ui/screens/gameplay_screen.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/widgets/stars_view.h"
#include "player_window_support.h"

namespace freerun {
namespace {

using namespace window_testing;

constexpr const char* kStory = "DOWNTOWN_STORY_01";
// A swipe pushed before step S is read by the frame after next, so that it steers step S + kKeyLag.
constexpr std::uint32_t kKeyLag = 2;

std::vector<SimulationKey> RecordedWinningKeys() {
  std::ifstream file(std::string(FREERUN_TEST_DATA_DIR) + "/../runs/" + kStory + ".classic.win.json");
  const nlohmann::json run = nlohmann::json::parse(file);
  std::string error;
  std::optional<std::vector<SimulationKey>> keys = ParseSimulationKeys(run["keys"].get<std::string>(), error);
  EXPECT_TRUE(keys) << error;
  return keys.value_or(std::vector<SimulationKey>{});
}

SDL_Keycode ArrowFor(Key key) {
  switch (key) {
    case Key::Up: return SDLK_UP;
    case Key::Down: return SDLK_DOWN;
    case Key::Left: return SDLK_LEFT;
    case Key::Right: return SDLK_RIGHT;
    case Key::None: break;
  }
  return SDLK_UNKNOWN;
}

class WholeGameWindow : public PlayerWindow {
 protected:
  void SetUp() override {
    PlayerWindow::SetUp();
    if (HasFatalFailure()) return;
    // The consent given at an earlier start.
    std::filesystem::create_directories(data_);
    UserDataManager::Init(UserDataSettings{data_, {}, nullptr})->Options().GDPR = true;
    UserDataManager::Instance()->Options().SaveData();
    UserDataManager::Clear();
    if (const char* shots = std::getenv("FREERUN_SHOTS_DIR")) shots_ = shots;
  }

  // The frame as the window shows it, written to the shots folder when there is one.
  void Shot(PlayerGame& game, const char* name) {
    if (shots_.empty()) return;
    std::string error;
    const std::unique_ptr<engine::SdlOffscreenRenderer> offscreen =
        engine::SdlOffscreenRenderer::Create({1280, 720}, error);
    ASSERT_TRUE(offscreen) << error;
    {
      LevelDrawing drawing(*offscreen, FREERUN_CONTENT_DIR);
      DrawPlayerFrame(drawing, game);
    }
    EXPECT_TRUE(offscreen->SavePng(shots_ / name, error)) << error;
  }

  std::filesystem::path shots_;
};

TEST_F(WholeGameWindow, FromTheLobbyThroughAWonLevelToItsResultAndBackToTheLobbyThenQuit) {
  const std::vector<SimulationKey> keys = RecordedWinningKeys();
  ASSERT_FALSE(keys.empty());
  bool consentAsked = false;
  bool musicInLobby = false;
  bool levelShotTaken = false;
  std::size_t nextKey = 0;
  std::optional<LevelResult> won;
  int expectedStars = 0;
  std::uint32_t resultSettlesAt = 0;

  PlayerGameHooks hooks;
  // The game's clock moves a 60th of a second a frame, one step a frame, so that the pictures (the level at its
  // step 400, the coins' spin in it) are the same in every run whatever the machine's pace.
  engine::ManualClock* clock = nullptr;
  hooks.clock = [&clock]() -> std::unique_ptr<engine::Clock> {
    auto owned = std::make_unique<engine::ManualClock>();
    clock = owned.get();
    return owned;
  };
  // The recorded keys, counted in the level's own steps (the loading and the fades take steps of the game).
  hooks.beforeStep = [&](std::uint32_t) {
    const LevelMainController* level = LevelMainController::current();
    if (!level || !level->IsBuilt() || level->IsWin() || nextKey >= keys.size()) return;
    if (level->FrameCount() + kKeyLag >= keys[nextKey].step) PushKey(ArrowFor(keys[nextKey++].key));
  };
  hooks.afterFrame = [&](PlayerGame& game) {
    clock->Advance(engine::GameTime::kFixedDeltaTime);
    if (game.Engine().Find("UI/Popups/GDPRPopup")) consentAsked = true;
    const LevelMainController* level = game.Level();
    if (!levelShotTaken && level && level->FrameCount() >= 400) {
      Shot(game, "play-level.png");
      levelShotTaken = true;
    }
  };

  const std::vector<ScriptStep> script = {
      {"the lobby", [](PlayerGame& game) { return ShownIn<ui::LobbyScreen>(game); },
       [&](PlayerGame& game) {
         musicInLobby = SoundsManager::Instance()->Audio().IsMusicPlaying();
         Shot(game, "play-lobby.png");
         PushClickOn(*ViewIn<ui::LobbyScreenView>(game).PlayButton);
       }},
      {"the modes", [](PlayerGame& game) { return ShownIn<ui::ChooseModeScreen>(game); },
       [](PlayerGame& game) {
         PushClickOn(*ViewIn<ui::ChooseModeScreenView>(game).ClassicModeItemView->Button);
       }},
      {"the locations",
       [](PlayerGame& game) {
         return ShownIn<ui::SelectLocationScreen>(game) &&
                !ViewIn<ui::SelectLocationScreenView>(game).ScrollSnap->IsSnapping();
       },
       [](PlayerGame& game) {
         const ui::ScrollSnap& carousel = *ViewIn<ui::SelectLocationScreenView>(game).ScrollSnap;
         PushClick(MiddleOf(carousel.Content()->GetObject().GetChild(carousel.CurrentIndex())));
       }},
      {"Downtown's stories", [](PlayerGame& game) { return ShownIn<ui::SelectStoryScreen>(game); },
       [](PlayerGame& game) {
         const std::vector<StoryInfo>& stories = ui::SelectStoryScreenView::CurrentStoryModeStoryInfos();
         ASSERT_FALSE(stories.empty());
         EXPECT_EQ(stories.front().Name, kStory);
         PushClickOn(*ViewIn<ui::SelectStoryScreenView>(game).Entries().front()->Button);
       }},
      {"the pre-game screen", [](PlayerGame& game) { return ShownIn<ui::PreGameplayScreen>(game); },
       [](PlayerGame& game) { PushClickOn(*ViewIn<ui::PreGameplayView>(game).PlayButton); }},
      {"the level with its display",
       [](PlayerGame& game) {
         return ShownIn<ui::GameplayScreen>(game) && game.Level() && game.Level()->IsBuilt();
       },
       [](PlayerGame&) {}},
      {"the result screen", [](PlayerGame& game) { return ShownIn<ui::PostGameplayWinScreen>(game); },
       [&](PlayerGame&) {
         won = LevelResult::LastLevelResult;
         expectedStars = 1 + (won->bonusCollected == won->bonusMax) + (won->trickCollected == won->trickMax);
       }},
      {"the result's stars drawn",
       [&](PlayerGame& game) {
         int filled = 0;
         for (const ui::StarView* star : ViewIn<ui::PostGameplayWinView>(game).StarsView->StarViews) {
           filled += star->IsEnabled();
         }
         return filled == expectedStars;
       },
       [&](PlayerGame& game) {
         auto& result = ViewIn<ui::PostGameplayWinView>(game);
         EXPECT_EQ(result.StarRecord(), expectedStars);
         EXPECT_EQ(result.Score->Current->text, std::to_string(won->pointsCollected));
         resultSettlesAt = game.Steps() + 180;
       }},
      {"the result's counters settled", [&](PlayerGame& game) { return game.Steps() >= resultSettlesAt; },
       [&](PlayerGame& game) {
         Shot(game, "play-result.png");
         PushClickOn(*ViewIn<ui::PostGameplayWinView>(game).BackToLobbyButton);
       }},
      {"the stories again", [](PlayerGame& game) { return ShownIn<ui::SelectStoryScreen>(game); },
       [](PlayerGame& game) {
         PushClickOn(*ViewIn<ui::SelectStoryScreenView>(game).BackToSelectLocationButton);
       }},
      {"the locations again", [](PlayerGame& game) { return ShownIn<ui::SelectLocationScreen>(game); },
       [](PlayerGame& game) {
         PushClickOn(*ViewIn<ui::SelectLocationScreenView>(game).BackToChooseModeButton);
       }},
      {"the modes again", [](PlayerGame& game) { return ShownIn<ui::ChooseModeScreen>(game); },
       [](PlayerGame& game) { PushClickOn(*ViewIn<ui::ChooseModeScreenView>(game).BackToLobbyButton); }},
      {"the lobby again", [](PlayerGame& game) { return ShownIn<ui::LobbyScreen>(game); },
       [](PlayerGame&) { PushEscape(); }},
  };
  std::vector<ScriptStep> whole = script;
  for (ScriptStep& step : QuitFromLobby()) whole.push_back(std::move(step));

  const std::string summary = Play(whole, "7200", hooks);
  EXPECT_FALSE(consentAsked) << "the stored consent is not asked again";
  EXPECT_TRUE(musicInLobby) << "the menu music plays in the lobby";
  EXPECT_EQ(nextKey, keys.size()) << "every recorded key was pressed";
  EXPECT_NE(summary.find(" 0 errors logged"), std::string::npos) << summary;
  ASSERT_TRUE(won) << "the level was not won";

  // The save holds the win.
  UserDataManager& save = *UserDataManager::Init(UserDataSettings{data_, {}, nullptr});
  const Record* record = save.GameStats().GetTrackStats(kStory);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->Stars, expectedStars);
  EXPECT_EQ(record->Points, won->pointsCollected);
  EXPECT_GT(save.MainData().GetCoins(), 0);
  UserDataManager::Clear();
}

}  // namespace
}  // namespace freerun
