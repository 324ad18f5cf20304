/*
 * Turns the level's requests for a screen into calls on the screen manager and unloads the level
 * scene through the engine. Both overrides run the shell's version first and then add the
 * interface's part.
 */
#include "ui/interface_level_services.h"

#include "engine/engine.h"
#include "ui/framework/screen_manager.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/gameplay_pause_screen.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/video_screen.h"

namespace freerun::ui {

void InterfaceLevelServices::Show(LevelScreen screen) {
  ShellLevelServices::Show(screen);
  ScreenManager& screens = screens_;
  switch (screen) {
    case LevelScreen::Pause:
      screens.Show<GameplayPauseScreen>(false, false);
      return;
    case LevelScreen::Result:
      screens.Show<PostGameplayWinScreen>(true, false);
      return;
    case LevelScreen::EndVideoThenResult:
      // The result screen waits for the video screen to run this callback. It captures the manager
      // rather than this object, so it depends only on the manager still living.
      screens.Show<VideoScreen, VideoScreenPayloadData>(
          VideoScreenPayloadData(VideoType::End, [&screens] { screens.Show<PostGameplayWinScreen>(true, false); }),
          true, false);
      return;
  }
}

void InterfaceLevelServices::UnloadLevelScene() {
  ShellLevelServices::UnloadLevelScene();
  if (engine::Engine* engine = engine::Engine::CurrentOrNull()) engine->Scenes().UnloadScene(kLevelScenePath);
}

}  // namespace freerun::ui
