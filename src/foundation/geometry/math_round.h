#pragma once
// Rounding to a multiple of 1/pow. `pow` is a multiplier (100 keeps two decimals), not a count of digits.
// Halves always round toward +infinity: 2.5 -> 3, -2.5 -> -2.

#include <cmath>

namespace freerun {

struct Math {
  // floor(value * pow + 0.5) / pow, all in double.
  static double Round(double value, double pow) { return std::floor(value * pow + 0.5) / pow; }

  // The product is formed in float, the rest in double, and the result narrowed back. This differs from
  // MathUtils::Round right at a half: a float product just below 0.5 stays below it here.
  static float Round(float value, float pow) {
    const float product = value * pow;
    return static_cast<float>(std::floor(static_cast<double>(product) + 0.5) / static_cast<double>(pow));
  }
};

struct MathUtils {
  // floor(value * pow + 0.5) / pow, all in float.
  static float Round(float value, float pow) { return std::floor(value * pow + 0.5f) / pow; }
};

}  // namespace freerun
