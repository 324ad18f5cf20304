#pragma once
// The input events of one frame. The device queue has a single reader, so the frame loop's event hook
// drains it here once per frame and every watcher (touch, keyboard, interface) reads the same list.

#include <span>
#include <vector>

#include "engine/devices/input.h"

namespace freerun {

class InputFrame {
 public:
  // Replaces the previous frame's events with everything the device has pending, oldest first.
  void Drain(engine::Input& input) {
    events_.clear();
    while (auto event = input.PollEvent()) events_.push_back(*event);
  }
  std::span<const engine::InputEvent> Events() const { return events_; }

 private:
  std::vector<engine::InputEvent> events_;
};

}  // namespace freerun
