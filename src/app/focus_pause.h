#pragma once
// Holds the running level while the window is out of focus, and lets it go when the focus comes back.

#include "engine/component.h"
#include "level/play/level_main_controller.h"

namespace freerun {

class FocusPause : public engine::Component {
 public:
  void OnApplicationFocus(bool hasFocus) override {
    LevelMainController* level = LevelMainController::current();
    if (!level) return;
    if (!hasFocus && !level->pauseRender()) {
      level->SetPauseRender(true);
      holding_ = true;
    } else if (hasFocus && holding_) {
      holding_ = false;
      if (level->pauseRender()) level->SetPauseRender(false);
    }
  }
  bool IsHolding() const { return holding_; }

 private:
  bool holding_ = false;
};

}  // namespace freerun
