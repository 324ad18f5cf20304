#pragma once
// One decoded frame file: N key frames of M skeleton points each. Never changed after loading, so moves that
// name the same file share one instance.

#include <vector>

#include "foundation/geometry/vector3f.h"

namespace freerun {

class Provider {
 public:
  using Frame = std::vector<Vector3f>;

  // An empty frame array of `count` entries (0 when negative).
  explicit Provider(int count);

  void Add(Frame frame, int index);
  const Frame& operator[](int index) const { return _data[static_cast<std::size_t>(index)]; }
  const std::vector<Frame>& Data() const { return _data; }
  int Length() const { return static_cast<int>(_data.size()); }

 private:
  std::vector<Frame> _data;
};

}  // namespace freerun
