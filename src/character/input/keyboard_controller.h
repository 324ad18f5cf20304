#pragma once
// The keyboard watcher: raises OnKeyDown and OnKeyUp for the keys pressed and released this frame, and
// answers whether a key is held. On the desktop it does raise them (the back end feeds key events);
// the arrow keys reach the game as swipes instead (see engine/sdl/sdl_input.h), so they never come here.

#include <set>
#include <span>

#include "character/input/input_frame.h"
#include "character/input/input_signal.h"
#include "engine/component.h"
#include "engine/devices/input.h"

namespace freerun {

class KeyboardController : public engine::Component {
 public:
  using KeyEvent = InputSignal<engine::KeyCode>;

  // With a frame, Update handles that frame's events; without one the owner calls HandleKeyboard.
  explicit KeyboardController(const InputFrame* frame = nullptr) : frame_(frame) {}

  KeyEvent OnKeyDown;
  KeyEvent OnKeyUp;

  // Whether the key is held (went down and has not come up since).
  bool operator[](engine::KeyCode code) const { return held_.contains(code); }

  void Update() override;
  // A disabled watcher sees no key come up, so it forgets what was held.
  void OnDisable() override { held_.clear(); }

  // One frame's events, in order: each key down raises OnKeyDown, each key up OnKeyUp.
  void HandleKeyboard(std::span<const engine::InputEvent> events);

  // Enables or disables every keyboard watcher of the live engine.
  static void SetEnabledAll(bool enabled);

 private:
  const InputFrame* frame_;
  std::set<engine::KeyCode> held_;
};

}  // namespace freerun
