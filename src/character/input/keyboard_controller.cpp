/*
 * Replays a frame's key events in order as signals and keeps the set of held keys in step with
 * them.
 */
#include "character/input/keyboard_controller.h"

#include "character/input/enable_all.h"

namespace freerun {

using engine::InputEventType;

void KeyboardController::Update() {
  if (frame_) HandleKeyboard(frame_->Events());
}

void KeyboardController::HandleKeyboard(std::span<const engine::InputEvent> events) {
  for (const engine::InputEvent& event : events) {
    if (event.type == InputEventType::KeyDown) {
      // Changed before the signal goes out, so a handler that asks about this key already finds it
      // held.
      held_.insert(event.key);
      OnKeyDown.Raise(event.key);
    } else if (event.type == InputEventType::KeyUp) {
      held_.erase(event.key);
      OnKeyUp.Raise(event.key);
    }
  }
}

void KeyboardController::SetEnabledAll(bool enabled) { SetEnabledOfAll<KeyboardController>(enabled); }

}  // namespace freerun
