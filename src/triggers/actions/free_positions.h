#pragma once
// The positions 0 .. n-1 of a Choose's children not drawn yet. A draw takes the free position that has k
// free positions before it; a Fenwick tree of the free positions finds and takes it in log n steps, so
// drawing every child of a Choose of thousands costs no more than a few steps each.

#include <vector>

namespace freerun {

class FreePositions {
 public:
  // Every position of `count` free.
  void Reset(int count);
  int Free() const { return free_; }
  // Takes the free position that has `k` free positions before it (0 <= k < Free()).
  int Take(int k);

 private:
  // 1-based: tree_[i] is the number of free positions among the lowbit(i) positions that end at i.
  std::vector<int> tree_;
  int free_ = 0;
};

}  // namespace freerun
