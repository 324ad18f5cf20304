#pragma once
// In-place shuffle of a list, drawing from the caller's generator so the result is reproducible.

#include <utility>
#include <vector>

#include "foundation/util/random.h"

namespace freerun {

class ListExtension {
 public:
  // Fisher-Yates from the end: n = count; while n > 1: k = a draw in [0, n); n = n - 1; swap items k and n.
  // A list of 0 or 1 items draws nothing.
  template <class T>
  static void Shuffle(std::vector<T>& list, Random& rng) {
    std::size_t n = list.size();
    while (n > 1) {
      const std::size_t k = static_cast<std::size_t>(rng.NextInt(0, static_cast<int>(n)));
      --n;
      using std::swap;
      swap(list[k], list[n]);
    }
  }
};

}  // namespace freerun
