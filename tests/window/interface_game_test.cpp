// The game as a player starts it, in a real window (a display is needed; scripts/test gives a virtual one), on
// the game's content with the play tests' catalogue and levels over it: the intro clip, the pre-game screen, a
// story loaded, played, paused and resumed, and the end clip after the last Techpark story. Clicks and keys
// are pushed as SDL events between frames, so they take the player's way.

#include <SDL.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_options.h"
#include "app/game.h"
#include "app/player_game.h"
#include "engine/devices/video.h"
#include "engine/log.h"
#include "engine/sdl/sdl_audio.h"
#include "shell/sound/sounds_manager.h"
#include "level/build/current_track_info.h"
#include "level/play/level_main_controller.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/rect_transform.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/screens/gameplay_pause_screen.h"
#include "ui/screens/gameplay_screen.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/video_screen.h"
#include "../ui/play_screens_support.h"
#include "native_alert_guard.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;

void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

void PushClick(const engine::Component& widget) {
  engine::Vec2 corners[4];
  widget.GetObject().GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
  const float scale = ui::UiRoot::Instance()->GetCanvas().ScaleFactor();
  for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = static_cast<int>((corners[0].x + corners[2].x) / 2 * scale);
    e.button.y = static_cast<int>((corners[0].y + corners[2].y) / 2 * scale);
    Push(e);
  }
}

void PushKey(SDL_Keycode key) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  Push(e);
  e.type = SDL_KEYUP;
  Push(e);
}

void PushQuit() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  Push(e);
}

template <class T>
bool Shown(const ui::ScreenManager& screens) {
  const engine::Object* view = screens.ViewObject<T>();
  return view && view->ActiveSelf();
}

template <class TView, class TScreen>
TView& ViewOf(const ui::ScreenManager& screens) {
  return *static_cast<TView*>(screens.View<TScreen, ui::CommonPayloadData>());
}

// The game run by a list of stages: each frame the current stage looks at the game and says whether it is
// done (pushing the events that take the game on); the window closes after the last one.
struct Stage {
  const char* name;
  std::function<bool(ui::ScreenManager&, engine::Engine&)> done;
};

class InterfaceWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"))
        << "the window tests need a display: run them under xvfb-run (scripts/test does)";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    data_ = fs::temp_directory_path() / ("freerun_interface_data_" + std::string(::testing::UnitTest::GetInstance()
                                                                                     ->current_test_info()
                                                                                     ->name()) +
                                         "_" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(data_, ec);
  }

  // Gives the consent, waits for the intro clip, then plays the stages (within a minute of fixed steps); the
  // stage it stopped at, "" once all were done.
  std::string Run(std::vector<Stage> stages) {
    std::string error;
    const std::vector<std::string> args{"--content", ui::play_testing::PlayContent::Root().string(), "--data",
                                        data_.string(), "--quit-after", "3600"};
    // A fixed seed: the game draws alike in every run of the test.
    const std::optional<GameOptions> options = ParseGameArguments(args, error, [] { return 0u; });
    EXPECT_TRUE(options) << error;
    if (!options) return "options";
    std::size_t next = 0;
    bool consent = false;
    PlayerGameHooks hooks;
    hooks.afterFrame = [&](PlayerGame& game) {
      ++frames_;
      if (!consent) {  // the start-up's popup, before the screen manager is made
        if (const engine::Object* ok = game.Engine().Find("UI/Popups/GDPRPopup/Panel/OkButton")) {
          PushClick(*ok->GetComponent<uikit::Button>());
          consent = true;
        }
        return;
      }
      ui::ScreenManager* screens = game.Screens();
      if (!screens) return;
      if (auto* view = static_cast<ui::VideoScreenView*>(screens->View<ui::VideoScreen, ui::VideoScreenPayloadData>())) {
        video_ = view->VideoDevice();
      }
      if (SoundsManager* sounds = SoundsManager::Instance()) audio_ = dynamic_cast<engine::SdlAudio*>(&sounds->Audio());
      if (next < stages.size() && stages[next].done(*screens, game.Engine()) && ++next == stages.size()) PushQuit();
    };
    window_testing::NativeAlertGuard guard;
    hooks.alert = &guard;
    std::ostringstream out;
    std::ostringstream err;
    exitCode_ = RunPlayerGame(*options, out, err, hooks);
    summary_ = err.str();
    if (!consent) return "the consent popup";
    return next < stages.size() ? stages[next].name : "";
  }

  // A stage that waits `frames` frames once `when` holds and no fade covers the screen: then `then` runs.
  std::function<bool(ui::ScreenManager&, engine::Engine&)> After(int frames,
                                                                  std::function<bool(ui::ScreenManager&)> when,
                                                                  std::function<void(ui::ScreenManager&)> then) {
    auto since = std::make_shared<int>(-1);
    return [=, this](ui::ScreenManager& screens, engine::Engine&) {
      if (!when(screens) || screens.Root().FadeInOUt->GetObject().ActiveSelf()) {
        *since = -1;
        return false;
      }
      if (*since < 0) *since = frames_;
      if (frames_ - *since < frames) return false;
      then(screens);
      return true;
    };
  }

  // From the lobby to the pre-game screen of Downtown's story `story` or Techpark's eleventh, as story
  // selection leaves it (its own way there is the selection tests').
  static void ToThePreGameScreen(ui::ScreenManager& screens, LocationType location, int story) {
    RuntimeInfo& selection = UserDataManager::RuntimeInfo();
    selection.CurentLocationType = location;
    selection.StoryType = StoryType::Story;
    selection.CurrentStory = story;
    selection.LocationModeType = LocationModeType::Classic;
    selection.IsHunterMode = false;
    screens.Show<ui::PreGameplayScreen>(true, false);
  }

  fs::path data_;
  engine::Video* video_ = nullptr;
  engine::SdlAudio* audio_ = nullptr;
  int frames_ = 0;
  int exitCode_ = -1;
  std::string summary_;
};

TEST_F(InterfaceWindow, TheIntroIsSkippedAndAStoryStartedFromThePreGameScreenPlaysPausesResumesAndEnds) {
  bool clipSound = false;
  LevelMainController* level = nullptr;
  std::uint32_t framesAtPause = 0;
  const std::string stopped = Run({
      {"intro playing",
       After(10, [&](ui::ScreenManager& s) { return Shown<ui::VideoScreen>(s) && video_->CurrentFrame() != nullptr; },
             [&](ui::ScreenManager& s) {
               clipSound = audio_ && audio_->IsClipSoundPlaying();
               PushClick(*static_cast<ui::VideoScreenView*>(s.View<ui::VideoScreen, ui::VideoScreenPayloadData>())
                              ->CloseButton);
             })},
      {"lobby", After(10, [&](ui::ScreenManager& s) { return Shown<ui::LobbyScreen>(s); },
                      [&](ui::ScreenManager& s) {
                        EXPECT_FALSE(video_->IsPlaying()) << "Close stops the clip";
                        // The second Downtown story of the play tests: a long flat roof, where a run without
                        // keys lasts, so that the counts of its steps below do not depend on the machine's pace.
                        ToThePreGameScreen(s, LocationType::Downtown, 1);
                      })},
      {"pre-game screen", After(10, [&](ui::ScreenManager& s) { return Shown<ui::PreGameplayScreen>(s); },
                                [&](ui::ScreenManager& s) {
                                  PushClick(*ViewOf<ui::PreGameplayView, ui::PreGameplayScreen>(s).PlayButton);
                                })},
      {"level stepping",
       After(120,
             [&](ui::ScreenManager& s) {
               level = LevelMainController::current();
               return Shown<ui::GameplayScreen>(s) && level && !level->pauseRender();
             },
             [&](ui::ScreenManager&) {
               EXPECT_EQ(CurrentTrackInfo::Current().LocationFile, "DOWNTOWN_STORY_02.xml");
               EXPECT_GT(level->FrameCount(), 100u);
               PushKey(SDLK_ESCAPE);
             })},
      {"paused",
       After(30, [&](ui::ScreenManager& s) { return Shown<ui::GameplayPauseScreen>(s); },
             [&](ui::ScreenManager&) {
               EXPECT_TRUE(level->pauseRender());
               framesAtPause = level->FrameCount();
               PushKey(SDLK_ESCAPE);
             })},
      {"resumed after the countdown",
       After(60,
             [&](ui::ScreenManager& s) {
               return Shown<ui::GameplayScreen>(s) && LevelMainController::current() == level &&
                      !level->pauseRender();
             },
             [&](ui::ScreenManager&) { EXPECT_GT(level->FrameCount(), framesAtPause + 50); })},
  });
  EXPECT_EQ(stopped, "");
  EXPECT_TRUE(clipSound) << "the intro's sound plays on the clip channel";
  EXPECT_EQ(exitCode_, 0);
  EXPECT_NE(summary_.find("; 0 errors logged"), std::string::npos) << summary_;
}

TEST_F(InterfaceWindow, TheIntroPlaysToItsEndAndAClassicWinOfTheLastTechparkStoryPlaysTheEndClip) {
  // A clip that ends otherwise than at its end (stopped, failed, timed out) says so in the log; one that ends at
  // its end has played its whole length of real time, however many frames that took.
  const engine::LogCapture log(false);
  const std::string introCut = std::string("Video: the clip \"") + ui::kIntroClip + "\"";
  const std::string stopped = Run({
      {"intro ended by itself", After(10, [&](ui::ScreenManager& s) { return Shown<ui::LobbyScreen>(s); },
                                      [&](ui::ScreenManager& s) {
                                        EXPECT_EQ(log.CountAny(introCut), 0) << "the intro played to its end";
                                        ToThePreGameScreen(s, LocationType::Techpark, 10);
                                      })},
      {"pre-game screen", After(10, [&](ui::ScreenManager& s) { return Shown<ui::PreGameplayScreen>(s); },
                                [&](ui::ScreenManager& s) {
                                  PushClick(*ViewOf<ui::PreGameplayView, ui::PreGameplayScreen>(s).PlayButton);
                                })},
      {"level stepping",
       After(30,
             [&](ui::ScreenManager& s) {
               const LevelMainController* level = LevelMainController::current();
               return Shown<ui::GameplayScreen>(s) && level && !level->pauseRender();
             },
             [&](ui::ScreenManager&) {
               LevelMainController& level = *LevelMainController::current();
               level.Win(*level.UserModel(), 0.25f);
             })},
      {"end clip playing",
       After(10, [&](ui::ScreenManager& s) { return Shown<ui::VideoScreen>(s) && video_->CurrentFrame() != nullptr; },
             [&](ui::ScreenManager& s) {
               const auto* view = static_cast<ui::VideoScreenView*>(s.View<ui::VideoScreen, ui::VideoScreenPayloadData>());
               EXPECT_EQ(view->CurrentVideoPlayer()->clip, ui::kEndClip);
               EXPECT_TRUE(audio_ && audio_->IsClipSoundPlaying());
             })},
      {"after the end clip", After(1, [&](ui::ScreenManager&) { return !video_->IsPlaying(); },
                                   [&](ui::ScreenManager&) {})},
  });
  EXPECT_EQ(stopped, "");
  EXPECT_EQ(exitCode_, 0);
}

}  // namespace
}  // namespace freerun
