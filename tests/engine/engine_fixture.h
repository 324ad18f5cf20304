#pragma once
// A fresh engine on a manual clock for each test; Frame(dt) advances the clock and runs a frame.

#include <gtest/gtest.h>

#include <memory>

#include "engine/engine.h"

namespace freerun::engine::testing {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    auto clock = std::make_unique<ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<Engine>(std::move(clock));
  }

  // Before the fixture's members go: components may still write to them while the world goes.
  void TearDown() override { engine_.reset(); }

  void Frame(double seconds = 1.0 / 60.0) {
    clock_->Advance(seconds);
    engine_->RunFrame();
  }
  void Frames(int count, double seconds = 1.0 / 60.0) {
    for (int i = 0; i < count; ++i) Frame(seconds);
  }

  Engine& engine() { return *engine_; }

  ManualClock* clock_ = nullptr;
  std::unique_ptr<Engine> engine_;
};

}  // namespace freerun::engine::testing
