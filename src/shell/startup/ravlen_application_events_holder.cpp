/*
 * Makes the events holder on first use, wires the two log handlers to it and hands its object to
 * the static objects manager. Later calls return the same holder while the reference is live;
 * Clear undoes the wiring and drops the reference.
 */
#include "shell/startup/ravlen_application_events_holder.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/runtime/static_objects_manager.h"

namespace freerun::Utils {

engine::Ref<ApplicationEventsHolder> RavlenApplicationEventsHolder::_instance;
// Kept as a static so that Clear removes the same handler that was added.
Action RavlenApplicationEventsHolder::logPause_ = [] { engine::Log::Info("Application Pause"); };
Action RavlenApplicationEventsHolder::logResume_ = [] { engine::Log::Info("Application Resume"); };

ApplicationEventsHolder& RavlenApplicationEventsHolder::InstanceApplicationEventsHolder() {
  if (ApplicationEventsHolder* holder = _instance.Get()) return *holder;
  engine::Object& object = engine::Engine::Current().CreateObject(kObjectName);
  ApplicationEventsHolder& holder = object.AddComponent<ApplicationEventsHolder>();
  _instance = &holder;
  holder.OnApplicationPauseEvent += logPause_;
  holder.OnApplicationResumeEvent += logResume_;
  StaticObjectsManager::instance().AddObject(&object, true);
  return holder;
}

void RavlenApplicationEventsHolder::Clear() {
  if (ApplicationEventsHolder* holder = _instance.Get()) {
    holder->OnApplicationPauseEvent -= logPause_;
    holder->OnApplicationResumeEvent -= logResume_;
  }
  // Only the reference goes; Clear does not destroy the object itself.
  _instance.Reset();
}

}  // namespace freerun::Utils
