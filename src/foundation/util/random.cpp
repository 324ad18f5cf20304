#include "foundation/util/random.h"

#include <cmath>

namespace freerun {

int Random::NextInt(int lo, int hi) {
  if (hi <= lo) return lo;
  const std::uint64_t range = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
  // Rejection keeps every value equally likely: only draws below a multiple of the range are used.
  const std::uint64_t limit = (std::uint64_t{1} << 32) / range * range;
  std::uint64_t draw = engine_();
  while (draw >= limit) draw = engine_();
  return static_cast<int>(static_cast<std::int64_t>(lo) + static_cast<std::int64_t>(draw % range));
}

float Random::NextFloat(float lo, float hi) {
  if (!(hi > lo)) return lo;
  const float unit = static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f);  // 24 bits: exact in a float
  const float value = lo + (hi - lo) * unit;
  return value < hi ? value : std::nextafter(hi, lo);  // rounding may reach `hi`
}

}  // namespace freerun
