#pragma once
// The input device: a queue of pointer, key and quit events, drained once per frame.

#include <optional>

namespace freerun::engine {

enum class KeyCode { Unknown, Left, Right, Up, Down, Escape, Back, Enter, Space };

enum class InputEventType { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, Quit };

struct InputEvent {
  InputEventType type = InputEventType::Quit;
  int pointerId = 0;   ///< finger or mouse button; pointer events only
  float x = 0.0f;      ///< pixels from the left of the window; pointer events only
  float y = 0.0f;      ///< pixels from the top of the window; pointer events only
  KeyCode key = KeyCode::Unknown;  ///< key events only

  static InputEvent Pointer(InputEventType type, int pointerId, float x, float y) {
    return {type, pointerId, x, y, KeyCode::Unknown};
  }
  static InputEvent Key(InputEventType type, KeyCode key) { return {type, 0, 0.0f, 0.0f, key}; }
  static InputEvent QuitRequest() { return {}; }

  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

class Input {
 public:
  virtual ~Input() = default;

  // The oldest pending event, or none when the queue is empty.
  virtual std::optional<InputEvent> PollEvent() = 0;
};

}  // namespace freerun::engine
