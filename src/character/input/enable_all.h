#pragma once
// Enables or disables every component of type T on every object of the live engine.

#include "engine/engine.h"

namespace freerun {

template <class T>
void SetEnabledOfAll(bool enabled) {
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine) return;
  engine->ForEachObject([enabled](engine::Object& object) {
    for (const auto& component : object.Components()) {
      if (auto* watcher = dynamic_cast<T*>(component.get())) watcher->SetEnabled(enabled);
    }
  });
}

}  // namespace freerun
