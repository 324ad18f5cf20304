#pragma once
// A contact handed to a model, with the flags an event carries. The collision dispatch sends both flags
// false.

#include <utility>

namespace freerun {

template <typename T>
struct ModelEvent {
  ModelEvent(T data, bool bubbles, bool cancelable) : Data(std::move(data)), Bubbles(bubbles), Cancelable(cancelable) {}

  T Data;
  bool Bubbles = false;
  bool Cancelable = false;
};

}  // namespace freerun
