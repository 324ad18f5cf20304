/*
 * Sizes the set once, then moves each frame into its slot; an index outside the set drops the
 * frame.
 */
#include "character/animation/provider.h"

#include <utility>

namespace freerun {

Provider::Provider(int count) : _data(count > 0 ? static_cast<std::size_t>(count) : 0) {}

void Provider::Add(Frame frame, int index) {
  if (index < 0 || index >= Length()) return;
  _data[static_cast<std::size_t>(index)] = std::move(frame);
}

}  // namespace freerun
