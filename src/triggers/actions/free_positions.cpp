#include "triggers/actions/free_positions.h"

#include <cstddef>

namespace freerun {

void FreePositions::Reset(int count) {
  // All free: each entry counts every position it covers.
  tree_.assign(static_cast<std::size_t>(count) + 1, 0);
  for (int i = 1; i <= count; ++i) tree_[static_cast<std::size_t>(i)] = i & -i;
  free_ = count;
}

int FreePositions::Take(int k) {
  const int size = static_cast<int>(tree_.size()) - 1;
  // Descends to the longest prefix that holds at most k free positions: the position after it is the one.
  int prefix = 0;
  int step = 1;
  while (step * 2 <= size) step *= 2;
  for (; step > 0; step /= 2) {
    if (prefix + step <= size && tree_[static_cast<std::size_t>(prefix + step)] <= k) {
      prefix += step;
      k -= tree_[static_cast<std::size_t>(prefix)];
    }
  }
  for (int i = prefix + 1; i <= size; i += i & -i) --tree_[static_cast<std::size_t>(i)];
  --free_;
  return prefix;
}

}  // namespace freerun
