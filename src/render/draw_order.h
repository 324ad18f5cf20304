#pragma once
// Draw order from depth. Engine objects sit at a world z where nearer things are more negative (the level puts
// its images just in front of their layer, the figures at -15); the renderer presents ascending sort orders, so
// the order is the negated depth, finely enough that neighbouring elements of a level (1/10000 apart) differ.

#include <algorithm>
#include <climits>
#include <cmath>

namespace freerun::render {

inline constexpr float kOrderPerDepthUnit = 10000.0f;
// Deeper or nearer than this draws as if at this depth.
inline constexpr float kDepthLimit = 100000.0f;

inline int DepthOrder(float z) {
  if (!(z == z)) return 0;  // NaN
  return static_cast<int>(std::lround(std::clamp(-z, -kDepthLimit, kDepthLimit) * kOrderPerDepthUnit));
}

// Behind everything.
inline constexpr int kBackdropOrder = INT_MIN;

}  // namespace freerun::render
