/*
 * Pushed events wait in a first-in, first-out queue that PollEvent empties one at a time,
 * returning nullopt once it is drained.
 */
#include "engine/headless/headless_input.h"

namespace freerun::engine {

std::optional<InputEvent> HeadlessInput::PollEvent() {
  if (queue_.empty()) return std::nullopt;
  const InputEvent event = queue_.front();
  queue_.pop_front();
  return event;
}

void HeadlessInput::PushKey(KeyCode key) {
  Push(InputEvent::Key(InputEventType::KeyDown, key));
  Push(InputEvent::Key(InputEventType::KeyUp, key));
}

}  // namespace freerun::engine
