#pragma once
// The window tests' stand-in for the native alert: the window's own one is a system box that blocks the frame
// loop until someone answers it, and nothing in a test would. A box the game opens is a failure the test
// reports; it is answered dismissed, so the game goes on to its end.

#include <gtest/gtest.h>

#include "engine/devices/alert.h"

namespace freerun::window_testing {

class NativeAlertGuard final : public engine::Alert {
 public:
  void Show(engine::AlertRequest request, engine::AlertCallback onAnswer) override {
    ADD_FAILURE() << "the game opened a native box: \"" << request.title << "\": " << request.message;
    if (onAnswer) onAnswer(engine::AlertAnswer::Dismissed);
  }
};

}  // namespace freerun::window_testing
