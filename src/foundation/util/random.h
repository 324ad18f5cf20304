#pragma once
// The seeded pseudo-random generator that a level (and the shell) owns and passes to everything that draws.
// The draws are defined here on the raw Mersenne Twister output, not through the standard distributions
// (whose results differ between standard libraries), so the same seed gives the same run everywhere.

#include <cstdint>
#include <random>

namespace freerun {

class Random {
 public:
  explicit Random(std::uint32_t seed = 5489u) : engine_(seed) {}

  // An integer in [lo, hi); `lo` without drawing when the range is empty.
  int NextInt(int lo, int hi);
  // A float in [lo, hi); `lo` without drawing when hi <= lo.
  float NextFloat(float lo, float hi);

  // Equal generators give equal draws from here on (lets a caller check that nothing was drawn).
  bool operator==(const Random& other) const { return engine_ == other.engine_; }

 private:
  std::mt19937 engine_;
};

}  // namespace freerun
