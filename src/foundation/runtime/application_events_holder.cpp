/*
 * Forwards the engine's focus, pause and quit callbacks to the multicast events through
 * InvokeSafe, and stamps the game time at each resume for TimeSinceResume to subtract from.
 */
#include "foundation/runtime/application_events_holder.h"

#include "engine/engine.h"

namespace freerun {

std::optional<float> ApplicationEventsHolder::TimeSinceResume() const {
  if (!_lastResumeTime) return std::nullopt;
  return static_cast<float>(GetEngine().Time().Time()) - *_lastResumeTime;
}

void ApplicationEventsHolder::OnApplicationFocus(bool hasFocus) {
  ActionExtenstions::InvokeSafe(OnApplicationFocusEvent, hasFocus);
}

void ApplicationEventsHolder::OnApplicationPause(bool paused) {
  if (paused) {
    ActionExtenstions::InvokeSafe(OnApplicationPauseEvent);
    return;
  }
  // Stamped before the event, so a resume subscriber that calls TimeSinceResume measures from this
  // resume, not the one before.
  _lastResumeTime = static_cast<float>(GetEngine().Time().Time());
  ActionExtenstions::InvokeSafe(OnApplicationResumeEvent);
}

void ApplicationEventsHolder::OnApplicationQuit() { ActionExtenstions::InvokeSafe(OnApplicationQuitEvent); }

}  // namespace freerun
