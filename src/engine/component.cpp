/*
 * Switches a component on or off, calling its hook only while its object is active in the
 * hierarchy.
 */
#include "engine/component.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace freerun::engine {

Engine& Component::GetEngine() const { return object_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled || destroyed_) return;
  // Stored before the hook runs, so Enabled already gives the new value there.
  enabled_ = enabled;
  object_->engine_->TreeChanged();
  if (!object_->ActiveInHierarchy()) return;
  if (enabled) {
    OnEnable();
  } else {
    OnDisable();
  }
}

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->ActiveInHierarchy(); }

}  // namespace freerun::engine
