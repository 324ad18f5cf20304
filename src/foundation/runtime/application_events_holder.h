#pragma once
// Turns the engine's application callbacks (focus, pause, resume, quit) into multicast events
// raised safely, and remembers when the application last resumed.

#include <optional>

#include "engine/component.h"
#include "foundation/runtime/action_extenstions.h"

namespace freerun {

class ApplicationEventsHolder : public engine::Component {
 public:
  // Subscribing and unsubscribing (Add/Remove) are safe from any thread.
  Multicast<bool> OnApplicationFocusEvent;  // true when focus was gained
  Multicast<> OnApplicationPauseEvent;
  Multicast<> OnApplicationResumeEvent;
  Multicast<> OnApplicationQuitEvent;

  // Game seconds since the latest resume; empty before the first one.
  std::optional<float> TimeSinceResume() const;

  void OnApplicationFocus(bool hasFocus) override;
  // Paused: raises the pause event. Resumed: notes the game time, then raises the resume event.
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  std::optional<float> _lastResumeTime;
};

}  // namespace freerun
