#pragma once
// The 4x4 single-precision matrix of level images and the two decompositions that turn an image's affine
// matrix into what engine objects can show: translation, a turn about z and a scale per axis.

#include <array>

namespace freerun {

class Matrix4x4 {
 public:
  // All zero.
  constexpr Matrix4x4() = default;
  static constexpr Matrix4x4 Identity() {
    Matrix4x4 m;
    for (int i = 0; i < 4; ++i) m.m_[i][i] = 1;
    return m;
  }

  // The entry in row r and column c, both 0..3.
  float& operator()(int r, int c) { return m_[r][c]; }
  float operator()(int r, int c) const { return m_[r][c]; }

  Matrix4x4 Transpose() const;

  friend Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
  friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) = default;

 private:
  std::array<std::array<float, 4>, 4> m_{};
};

struct Matrix {
  // All 16 entries exactly those of the identity.
  static bool IsIdentity(const Matrix4x4& m);
};

// Splits A into an orthonormal rotation Q and an upper-triangular scale-and-skew part R (A = Q R) by
// classical Gram-Schmidt over A's columns. A matrix with fewer than two entries of its upper-left 2x2 block
// above Delta in magnitude is not decomposed; it gets simple fallback scales and Q = identity.
class QRDecomposition {
 public:
  static constexpr float Delta = 0.001f;

  // Decomposes at once. A column that the Gram-Schmidt step reduces to zero length (a singular A) is
  // replaced by the unit vector orthogonal to the columns before it that is nearest a coordinate axis, so
  // Q stays orthonormal, A = Q R still holds and every value is finite; a warning is logged.
  explicit QRDecomposition(const Matrix4x4& a);

  bool DecomposedSuccessfully() const { return decomposedSuccessfully_; }
  // R(0, 0) and R(1, 1) when decomposed, otherwise the fallback scales.
  float ScaleX() const { return decomposedSuccessfully_ ? r_(0, 0) : scaleX_; }
  float ScaleY() const { return decomposedSuccessfully_ ? r_(1, 1) : scaleY_; }
  const Matrix4x4& Rotation() const { return q_; }
  const Matrix4x4& R() const { return r_; }
  // Decomposed and |R(1, 0)| or |R(0, 1)| above Delta.
  bool ContainsSkew() const;

 private:
  void Decompose();

  bool decomposedSuccessfully_ = false;
  float scaleX_ = 0;
  float scaleY_ = 0;
  Matrix4x4 a_;
  Matrix4x4 q_ = Matrix4x4::Identity();
  Matrix4x4 r_;
};

// Splits the 2x2 block [[a, b], [c, d]] of M (a = M(0, 0), b = M(0, 1), c = M(1, 0), d = M(1, 1)) into
// scale-rotation-scale-rotation. With Rot(t) the matrix with rows (cos t, sin t) and (-sin t, cos t):
//
//   block = Scale(ScaleX1, ScaleY1) * Rot(Angle1) * Scale(ScaleX2, ScaleY2) * Rot(Angle2)
//
// Read for row vectors (p' = p * block; p * Rot(t) turns p counter-clockwise by t), a point is scaled by
// the first pair and turned by Angle1 first, then scaled by the second pair and turned by Angle2. So an
// object carrying the first pair, placed inside an object carrying the second pair, shows the block.
// Angles are in degrees; Angle2 lies in -180..180.
//
// A block whose first row is zero gives all six values 0. Any other block with a zero determinant is of
// rank one (both rows along (cos t, sin t), t = atan2(b, a)) and is decomposed exactly as
// ScaleX1 = |(a, b)|, ScaleY1 = (a c + b d) / |(a, b)|, Angle1 = -45, ScaleX2 = sqrt(2), ScaleY2 = 0,
// Angle2 = t. Both singular cases log a warning.
class AffineDecomposition {
 public:
  explicit AffineDecomposition(const Matrix4x4& m);

  float ScaleX1 = 0;
  float ScaleY1 = 0;
  float ScaleX2 = 0;
  float ScaleY2 = 0;
  float Angle1 = 0;
  float Angle2 = 0;

  float ScaleMultyX() const { return ScaleX1 * ScaleX2; }
  float ScaleMultyY() const { return ScaleY1 * ScaleY2; }
  float AngleSum() const { return Angle1 + Angle2; }
};

}  // namespace freerun
