#pragma once
// Fixtures for the interface tests: an engine on a manual clock with the interface root, frames run at a
// chosen real time, and synthesized pointer and key input.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/devices/input.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"

namespace freerun::ui_testing {

// 1/32 s frames: exact in binary, so the fade's 0.4 s boundary falls between frames 12 (0.375 s) and 13.
inline constexpr double kFrame = 1.0 / 32.0;

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    root_ = &ui::UiRoot::Create(*engine_, {1280, 720});
  }
  void TearDown() override { engine_.reset(); }

  // Runs one frame `kFrame` later and feeds it `events`.
  void Frame(const std::vector<engine::InputEvent>& events = {}) {
    clock_->Advance(kFrame);
    engine_->RunFrame();
    if (!events.empty()) root_->ProcessInput(events);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  double Now() const { return clock_->Now(); }

  static engine::InputEvent Down(float x, float y) {
    return engine::InputEvent::Pointer(engine::InputEventType::PointerDown, 0, x, y);
  }
  static engine::InputEvent Move(float x, float y) {
    return engine::InputEvent::Pointer(engine::InputEventType::PointerMove, 0, x, y);
  }
  static engine::InputEvent Up(float x, float y) {
    return engine::InputEvent::Pointer(engine::InputEventType::PointerUp, 0, x, y);
  }
  static engine::InputEvent Escape() {
    return engine::InputEvent::Key(engine::InputEventType::KeyDown, engine::KeyCode::Escape);
  }
  // A press and a release at one pixel, in one frame.
  void Tap(float x, float y) { root_->ProcessInput(std::vector{Down(x, y), Up(x, y)}); }

  // A button of `size` centred at canvas point `center` under `parent`, counting its clicks.
  uikit::Button& MakeButton(engine::Object& parent, engine::Vec2 center, engine::Vec2 size, int* clicks) {
    engine::Object& object = engine_->CreateObject("Button", &parent);
    object.AddComponent<uikit::RectTransform>().Place({0, 0}, size, center);
    object.AddComponent<uikit::Image>();
    uikit::Button& button = object.AddComponent<uikit::Button>();
    if (clicks) button.onClick += [clicks] { ++*clicks; };
    return button;
  }

  engine::LogCapture log_;
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  ui::UiRoot* root_ = nullptr;
};

}  // namespace freerun::ui_testing
