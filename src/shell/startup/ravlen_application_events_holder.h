#pragma once
// The shell's one application-events holder: made on first use on an object "application_events_holder"
// kept under the persistent root of static objects, with two handlers that log the application's pause and
// resume. The ad and analytics wrappers take their pause, resume and quit events from it.

#include "engine/ref.h"
#include "foundation/runtime/action_extenstions.h"
#include "foundation/runtime/application_events_holder.h"

namespace freerun::Utils {

class RavlenApplicationEventsHolder {
 public:
  static constexpr const char* kObjectName = "application_events_holder";

  static ApplicationEventsHolder& InstanceApplicationEventsHolder();
  // Takes the two log handlers off the holder, when there is one, and forgets it.
  static void Clear();

 private:
  static engine::Ref<ApplicationEventsHolder> _instance;
  static Action logPause_;
  static Action logResume_;
};

}  // namespace freerun::Utils
