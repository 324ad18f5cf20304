#pragma once
// Small value types for engine transforms: 2-D and 3-D float vectors and a 2-D affine matrix.

#include <cmath>

namespace freerun::engine {

struct Vec2 {
  float x = 0;
  float y = 0;
  friend bool operator==(const Vec2&, const Vec2&) = default;
};

struct Vec3 {
  float x = 0;
  float y = 0;
  float z = 0;
  friend bool operator==(const Vec3&, const Vec3&) = default;
};

// Maps (x, y) to (a*x + c*y + tx, b*x + d*y + ty); columns (a, b) and (c, d) are the images of the axes.
struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  // Translation, then rotation (degrees, counter-clockwise), then scale: T * R * S.
  static Affine2 FromTRS(Vec2 translation, float rotationDegrees, Vec2 scale) {
    const float r = rotationDegrees * static_cast<float>(M_PI) / 180.0f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, translation.x, translation.y};
  }

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

  // This after `rhs`: (this * rhs)(p) == this(rhs(p)).
  Affine2 operator*(const Affine2& r) const {
    return {a * r.a + c * r.b, b * r.a + d * r.b, a * r.c + c * r.d, b * r.c + d * r.d,
            a * r.tx + c * r.ty + tx, b * r.tx + d * r.ty + ty};
  }

  // The inverse; a degenerate matrix (zero scale) gives the identity rather than infinities.
  Affine2 Inverse() const {
    const float det = a * d - b * c;
    if (det == 0.0f) return {};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
};

}  // namespace freerun::engine
