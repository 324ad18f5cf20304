#include "foundation/geometry/matrix.h"

#include <cmath>
#include <limits>
#include <string>

#include "engine/log.h"
#include "foundation/util/debug_utils.h"

namespace freerun {

namespace {

using Column = std::array<float, 4>;

constexpr float kQuarterPi = 0.7853982f;
constexpr float kDegreesPerRadian = 57.29578f;

Column ColumnOf(const Matrix4x4& m, int c) { return {m(0, c), m(1, c), m(2, c), m(3, c)}; }

float Dot(const Column& u, const Column& v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2] + u[3] * v[3]; }

// Squared lengths below this count as zero: dividing by them could overflow or give 0/0.
bool IsZeroLength(float squaredLength) { return !(squaredLength >= std::numeric_limits<float>::min()); }

// v minus its projections, (v.u / u.u) u, onto each of the first `count` vectors of `basis`.
Column Reduce(const Column& v, const std::array<Column, 4>& basis, int count) {
  Column result = v;
  for (int j = 0; j < count; ++j) {
    const float factor = Dot(v, basis[j]) / Dot(basis[j], basis[j]);
    for (int i = 0; i < 4; ++i) result[i] -= factor * basis[j][i];
  }
  return result;
}

// The coordinate axis with the largest part orthogonal to the first `count` basis vectors, reduced to that
// part. Of four axes against at most three orthogonal vectors, one keeps a squared length of at least 1/4.
Column OrthogonalComplement(const std::array<Column, 4>& basis, int count) {
  Column best{};
  float bestLength = -1;
  for (int axis = 0; axis < 4; ++axis) {
    Column e{};
    e[axis] = 1;
    const Column candidate = Reduce(e, basis, count);
    const float length = Dot(candidate, candidate);
    if (length > bestLength) {
      best = candidate;
      bestLength = length;
    }
  }
  return best;
}

// The first entry above the tolerance in magnitude, else 0.
float FirstSignificant(float first, float second) {
  if (std::fabs(first) > QRDecomposition::Delta) return first;
  if (std::fabs(second) > QRDecomposition::Delta) return second;
  return 0;
}

std::string BlockText(float a, float b, float c, float d) {
  return "[[" + DebugUtils::ToText(a) + ", " + DebugUtils::ToText(b) + "], [" + DebugUtils::ToText(c) + ", " +
         DebugUtils::ToText(d) + "]]";
}

}  // namespace

Matrix4x4 Matrix4x4::Transpose() const {
  Matrix4x4 t;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) t.m_[c][r] = m_[r][c];
  return t;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 p;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a.m_[r][k] * b.m_[k][c];
      p.m_[r][c] = sum;
    }
  return p;
}

bool Matrix::IsIdentity(const Matrix4x4& m) { return m == Matrix4x4::Identity(); }

QRDecomposition::QRDecomposition(const Matrix4x4& a) : a_(a) { Decompose(); }

bool QRDecomposition::ContainsSkew() const {
  return decomposedSuccessfully_ && (std::fabs(r_(1, 0)) > Delta || std::fabs(r_(0, 1)) > Delta);
}

void QRDecomposition::Decompose() {
  int significant = 0;
  for (const float entry : {a_(0, 0), a_(0, 1), a_(1, 0), a_(1, 1)}) {
    if (std::fabs(entry) > Delta && ++significant == 2) break;
  }
  if (significant < 2) {
    scaleX_ = FirstSignificant(a_(0, 0), a_(0, 1));
    scaleY_ = FirstSignificant(a_(1, 1), a_(1, 0));
    q_ = Matrix4x4::Identity();
    decomposedSuccessfully_ = false;
    return;
  }

  // Classical Gram-Schmidt: each column is reduced by its own projections onto the vectors before it.
  std::array<Column, 4> u{};
  for (int k = 0; k < 4; ++k) {
    u[k] = Reduce(ColumnOf(a_, k), u, k);
    if (IsZeroLength(Dot(u[k], u[k]))) {
      engine::Log::Warning("QRDecomposition: column " + std::to_string(k) +
                           " of a singular matrix reduces to zero length; completing the rotation with an "
                           "orthogonal axis");
      u[k] = OrthogonalComplement(u, k);
    }
  }
  for (int k = 0; k < 4; ++k) {
    const float length = std::sqrt(Dot(u[k], u[k]));
    for (int i = 0; i < 4; ++i) q_(i, k) = u[k][i] / length;
  }
  r_ = q_.Transpose() * a_;
  decomposedSuccessfully_ = true;
}

AffineDecomposition::AffineDecomposition(const Matrix4x4& m) {
  const float a = m(0, 0);
  const float b = m(0, 1);
  const float c = m(1, 0);
  const float d = m(1, 1);

  const float s1 = std::sqrt(a * a + b * b);
  if (s1 == 0) {
    engine::Log::Warning("AffineDecomposition: the first row of " + BlockText(a, b, c, d) +
                         " is zero; every scale and angle is 0");
    return;
  }
  const float det = a * d - b * c;
  const float e = (a * c + b * d) / det * 0.5f;
  const float l = std::sqrt(e * e + 1);
  const float theta = std::atan2(b, a);

  if (det == 0 || !std::isfinite(l)) {
    engine::Log::Warning("AffineDecomposition: " + BlockText(a, b, c, d) +
                         " is singular; decomposed as a scale along one axis");
    ScaleX1 = s1;
    ScaleY1 = (a * c + b * d) / s1;
    Angle1 = -45;
    ScaleX2 = std::sqrt(2.0f);
    ScaleY2 = 0;
    Angle2 = theta * kDegreesPerRadian;
    return;
  }

  const float phi = std::atan(e);
  ScaleX1 = s1;
  ScaleY1 = det / s1;
  ScaleX2 = l - e;
  ScaleY2 = l + e;
  Angle1 = (kQuarterPi - phi / 2) * kDegreesPerRadian;

  // The angle of Rot(theta) * Rot(gamma), read from the product's first row (cos, sin).
  const float gamma = -kQuarterPi - phi / 2;
  const float first = std::cos(theta) * std::cos(gamma) - std::sin(theta) * std::sin(gamma);
  const float second = std::cos(theta) * std::sin(gamma) + std::sin(theta) * std::cos(gamma);
  Angle2 = std::atan2(second, first) * kDegreesPerRadian;
}

}  // namespace freerun
