#pragma once
// The one live component of a kind (the interface root, the blocker, the sequence host), held weakly: it
// turns empty when that component is destroyed, engine and all.

#include "engine/ref.h"

namespace freerun::ui {

template <class T>
engine::Ref<T>& LiveInstance() {
  static engine::Ref<T> instance;
  return instance;
}

}  // namespace freerun::ui
