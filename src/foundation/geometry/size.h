#pragma once
// A width and height in level units.

#include <string>

namespace freerun {

class Size {
 public:
  float Width = 0;
  float Height = 0;

  constexpr Size() = default;
  constexpr Size(float width, float height) : Width(width), Height(height) {}

  void Set(float width, float height) {
    Width = width;
    Height = height;
  }

  // "[Size: W=3, H=4]".
  std::string ToString() const;

  friend bool operator==(const Size& a, const Size& b) { return a.Width == b.Width && a.Height == b.Height; }
};

}  // namespace freerun
