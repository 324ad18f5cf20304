#pragma once
// The running level's services in the game: the shell's (save, catalogues, sound, analytics) with the
// screens the level asks for shown by the screen manager: the pause screen after a failed run without a key,
// the result screen after a win (first the end clip after the last Techpark story in Classic mode), and the
// level scene unloaded through the engine. Nothing of it reads the headless services' records, so it keeps
// none unless asked to (tests that read them).

#include "shell/play/shell_level_services.h"

namespace freerun::ui {

class ScreenManager;

class InterfaceLevelServices : public ShellLevelServices {
 public:
  // `screens` and `userData` must outlive this.
  InterfaceLevelServices(ScreenManager& screens, UserDataManager& userData, AnalyticsHandler* analytics = nullptr,
                         Records records = Records::None)
      : ShellLevelServices(userData, {}, analytics, records), screens_(screens) {}

  void Show(LevelScreen screen) override;
  void UnloadLevelScene() override;

 private:
  ScreenManager& screens_;
};

}  // namespace freerun::ui
