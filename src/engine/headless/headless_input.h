#pragma once
// An input device fed by the test: events come out in the order they were pushed.

#include <deque>

#include "engine/devices/input.h"

namespace freerun::engine {

class HeadlessInput final : public Input {
 public:
  std::optional<InputEvent> PollEvent() override;

  void Push(const InputEvent& event) { queue_.push_back(event); }
  void PushKey(KeyCode key);  // a key press: down, then up
  std::size_t PendingCount() const { return queue_.size(); }

 private:
  std::deque<InputEvent> queue_;
};

}  // namespace freerun::engine
