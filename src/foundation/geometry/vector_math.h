#pragma once
// The algorithms Vector3d and Vector3f share, written once for any vector type V with X, Y, Z, Length()
// and the arithmetic operators; each runs in V's own precision.

#include <optional>

namespace freerun::vector_math {

// Where segment a->b crosses segment c->d strictly inside both, in X and Y (Z of the result 0). Parallel or
// degenerate segments, and touching at an end point, give nothing.
template <class V>
std::optional<V> CrossSegments(const V& a, const V& b, const V& c, const V& d) {
  const V d1 = b - a;
  const V d2 = d - c;
  const auto k = d1.X * d2.Y - d1.Y * d2.X;
  if (k == 0) return std::nullopt;
  const V ca = c - a;
  const auto alongSecond = (ca.X * d1.Y - ca.Y * d1.X) / k;
  if (!(alongSecond > 0 && alongSecond < 1)) return std::nullopt;
  const auto alongFirst = (ca.X * d2.Y - ca.Y * d2.X) / k;
  if (!(alongFirst > 0 && alongFirst < 1)) return std::nullopt;
  return V(a.X + d1.X * alongFirst, a.Y + d1.Y * alongFirst, 0);
}

// The foot of the perpendicular from point on the unbounded line; a zero direction gives linePoint.
template <class V>
V Closest(const V& point, const V& linePoint, const V& lineDirection) {
  using Scalar = decltype(lineDirection * lineDirection);
  const Scalar dd = lineDirection * lineDirection;
  const Scalar s = dd == 0 ? 0 : ((point - linePoint) * lineDirection) / dd;
  return linePoint + lineDirection * s;
}

// Scales v to length 1; a zero vector stays zero.
template <class V>
V& Normalize(V& v) {
  const auto length = v.Length();
  if (length != 0) {
    v.X /= length;
    v.Y /= length;
    v.Z /= length;
  }
  return v;
}

// |impulse - start| / |end - start| after setting Z of all three to 0 in place; 0 when start and end
// coincide, rather than a NaN or infinity.
template <class V>
auto Factor(V& impulse, V& start, V& end) {
  impulse.Z = 0;
  start.Z = 0;
  end.Z = 0;
  const auto length = (end - start).Length();
  return length == 0 ? 0 : (impulse - start).Length() / length;
}

}  // namespace freerun::vector_math
