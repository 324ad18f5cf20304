/*
 * Google Test cases pin down the 4x4 matrix operations and the two decompositions built on them.
 * Most inputs are an identity with a chosen upper-left 2x2 block, so the expected numbers can be
 * worked out by hand. The decomposition tests multiply the factors back together and compare with
 * the input, which holds whichever valid factorisation comes out. Singular inputs are run under a
 * log capture, because there the results must stay finite and a warning must be logged.
 */
#include "foundation/geometry/matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/log.h"

namespace freerun {
namespace {

using engine::LogCapture;

// The identity with its upper-left 2x2 block replaced.
Matrix4x4 WithBlock(float a, float b, float c, float d) {
  Matrix4x4 m = Matrix4x4::Identity();
  m(0, 0) = a;
  m(0, 1) = b;
  m(1, 0) = c;
  m(1, 1) = d;
  return m;
}

void ExpectAllFinite(const Matrix4x4& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_TRUE(std::isfinite(m(r, c))) << r << ", " << c;
}

void ExpectNear(const Matrix4x4& actual, const Matrix4x4& expected, float tolerance) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(actual(r, c), expected(r, c), tolerance) << r << ", " << c;
}

// Entry (i, j) of the transposed product is the dot product of columns i and j, so the identity
// means unit columns at right angles to one another. The sign of the determinant is not examined:
// a reflection passes as well as a rotation.
void ExpectOrthonormal(const Matrix4x4& q, float tolerance = 1e-5f) {
  ExpectNear(q.Transpose() * q, Matrix4x4::Identity(), tolerance);
}

// The 2x2 block put back together as Scale1 * Rot(Angle1) * Scale2 * Rot(Angle2), where Rot(t) has rows
// (cos t, sin t) and (-sin t, cos t).
struct Block {
  double a, b, c, d;
};

// The factors are multiplied in double, so the rounding of this check stays far below the
// tolerances used on the float fields. The order matters, since scaling and rotation do not
// commute when the two scales differ.
Block Recompose(const AffineDecomposition& f) {
  auto rot = [](double degrees) {
    const double t = degrees * std::numbers::pi / 180;
    return Block{std::cos(t), std::sin(t), -std::sin(t), std::cos(t)};
  };
  auto mul = [](const Block& l, const Block& r) {
    return Block{l.a * r.a + l.b * r.c, l.a * r.b + l.b * r.d, l.c * r.a + l.d * r.c, l.c * r.b + l.d * r.d};
  };
  const Block scale1{f.ScaleX1, 0, 0, f.ScaleY1};
  const Block scale2{f.ScaleX2, 0, 0, f.ScaleY2};
  return mul(mul(mul(scale1, rot(f.Angle1)), scale2), rot(f.Angle2));
}

void ExpectRecomposes(const AffineDecomposition& f, float a, float b, float c, float d, double tolerance) {
  const Block r = Recompose(f);
  EXPECT_NEAR(r.a, a, tolerance);
  EXPECT_NEAR(r.b, b, tolerance);
  EXPECT_NEAR(r.c, c, tolerance);
  EXPECT_NEAR(r.d, d, tolerance);
}

TEST(GeometryMatrix, IsIdentityIsExact) {
  EXPECT_TRUE(Matrix::IsIdentity(Matrix4x4::Identity()));
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      Matrix4x4 m = Matrix4x4::Identity();
      // Adding to the entry covers both kinds of error: a diagonal 1 becomes about 1.0001 and an
      // off-diagonal 0 becomes 0.0001. A comparison with a tolerance that wide would wrongly
      // accept them.
      m(r, c) += 0.0001f;
      EXPECT_FALSE(Matrix::IsIdentity(m)) << r << ", " << c;
    }
}

TEST(GeometryMatrix, TransposeAndProduct) {
  Matrix4x4 m;
  // Entries run from 0 to 15 without repeats, so a transpose that does nothing is caught: m(3, 1)
  // is 13 while m(1, 3) is 7.
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m(r, c) = static_cast<float>(r * 4 + c);
  EXPECT_EQ(m.Transpose()(1, 3), m(3, 1));
  EXPECT_EQ(m * Matrix4x4::Identity(), m);
  // Small whole numbers are exact in float, which allows exact equality. The top-left entry is 1 *
  // 5 + 2 * 7 = 19.
  const Matrix4x4 product = WithBlock(1, 2, 3, 4) * WithBlock(5, 6, 7, 8);
  EXPECT_EQ(product, WithBlock(19, 22, 43, 50));
}

TEST(GeometryQRDecomposition, ScalesSkewAndFallbacks) {
  struct Case {
    const char* name;
    Matrix4x4 a;
    bool decomposed;
    float scaleX, scaleY;
    bool skew;
  };
  // The last four blocks have too few entries above the tolerance and take the fallback. There
  // ScaleX reports the entry of the first row and ScaleY that of the second, whichever column
  // holds it: (0, 2) in the first row still gives ScaleX 2. An entry of exactly 0.001 counts as
  // zero, so the last case yields 0 and 5.
  const Case cases[] = {
      {"diagonal", WithBlock(2, 0, 0, 3), true, 2, 3, false},
      {"skewed", WithBlock(1, 0.5f, 0, 1), true, 1, 1, true},
      {"one entry on the diagonal", WithBlock(2, 0, 0, 0), false, 2, 0, false},
      {"one entry off the diagonal", WithBlock(0, 2, 0, 0), false, 2, 0, false},
      {"second row only", WithBlock(0, 0, 3, 0), false, 0, 3, false},
      {"entries at the tolerance", WithBlock(0.001f, 0.001f, 0.001f, 5), false, 0, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QRDecomposition qr(c.a);
    EXPECT_EQ(qr.DecomposedSuccessfully(), c.decomposed);
    EXPECT_FLOAT_EQ(qr.ScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(qr.ScaleY(), c.scaleY);
    EXPECT_EQ(qr.ContainsSkew(), c.skew);
    if (c.decomposed) {
      ExpectOrthonormal(qr.Rotation());
      ExpectNear(qr.Rotation() * qr.R(), c.a, 1e-5f);
    } else {
      // The fallback leaves the rotation at identity, so rotation times R is not compared with the
      // input here.
      EXPECT_EQ(qr.Rotation(), Matrix4x4::Identity());
    }
  }
  EXPECT_EQ(QRDecomposition(WithBlock(2, 0, 0, 3)).Rotation(), Matrix4x4::Identity());
  // The first column is already (1, 0), so its dot product with the second column (0.5, 1) is 0.5,
  // the skew stored above the diagonal of R.
  EXPECT_FLOAT_EQ(QRDecomposition(WithBlock(1, 0.5f, 0, 1)).R()(0, 1), 0.5f);
}

TEST(GeometryQRDecomposition, RotationTimesScaleGivesTheMatrixBack) {
  // A fixed seed repeats the same matrices on each run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> entry(-3, 3);
  for (int i = 0; i < 50; ++i) {
    Matrix4x4 a;
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) a(r, c) = entry(random);
    const QRDecomposition qr(a);
    ASSERT_TRUE(qr.DecomposedSuccessfully());
    ExpectOrthonormal(qr.Rotation(), 1e-3f);  // classical Gram-Schmidt in float drifts a little
    ExpectNear(qr.Rotation() * qr.R(), a, 1e-3f);
    EXPECT_NEAR(qr.R()(1, 0), 0, 1e-4f);  // upper triangular
  }
}

TEST(GeometryQRDecomposition, SingularMatricesStayFiniteAndWarn) {
  Matrix4x4 ones;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) ones(r, c) = 1;
  for (const Matrix4x4& a : {WithBlock(1, 1, 1, 1), WithBlock(2, 4, 1, 2), ones}) {
    // The capture has to exist before the decomposition runs, and being local to the loop body it
    // gives each matrix its own count.
    LogCapture log;
    const QRDecomposition qr(a);
    // Four non-zero block entries are enough to count as decomposed even though the columns are
    // parallel. The second column then leaves no remainder to normalise, yet the rotation must
    // still be orthonormal and the product must still return the input.
    EXPECT_TRUE(qr.DecomposedSuccessfully());
    ExpectAllFinite(qr.Rotation());
    ExpectAllFinite(qr.R());
    ExpectOrthonormal(qr.Rotation());
    ExpectNear(qr.Rotation() * qr.R(), a, 1e-5f);
    EXPECT_TRUE(std::isfinite(qr.ScaleX()));
    EXPECT_TRUE(std::isfinite(qr.ScaleY()));
    // This is a lower bound because the matrix of ones has three columns that repeat the first,
    // while the other two inputs have one dependent column.
    EXPECT_GE(log.Count(engine::LogLevel::Warning, "QRDecomposition"), 1);
  }
}

TEST(GeometryAffineDecomposition, KnownMatrices) {
  // A plain 30 degree rotation comes back as 45 followed by -15. The individual angles are
  // therefore not the rotation itself; their sum is.
  const AffineDecomposition rotation(WithBlock(0.8660254f, 0.5f, -0.5f, 0.8660254f));
  EXPECT_NEAR(rotation.ScaleX1, 1, 1e-5);
  EXPECT_NEAR(rotation.ScaleY1, 1, 1e-5);
  EXPECT_NEAR(rotation.ScaleX2, 1, 1e-5);
  EXPECT_NEAR(rotation.ScaleY2, 1, 1e-5);
  EXPECT_NEAR(rotation.Angle1, 45, 1e-4);
  EXPECT_NEAR(rotation.Angle2, -15, 1e-4);
  EXPECT_NEAR(rotation.AngleSum(), 30, 1e-4);

  // Without any rotation the angles are 45 and -45, which cancel, and the whole scale sits in the
  // first pair.
  const AffineDecomposition diagonal(WithBlock(2, 0, 0, 3));
  EXPECT_FLOAT_EQ(diagonal.ScaleX1, 2);
  EXPECT_FLOAT_EQ(diagonal.ScaleY1, 3);
  EXPECT_FLOAT_EQ(diagonal.ScaleX2, 1);
  EXPECT_FLOAT_EQ(diagonal.ScaleY2, 1);
  EXPECT_NEAR(diagonal.Angle1, 45, 1e-4);
  EXPECT_NEAR(diagonal.Angle2, -45, 1e-4);
  EXPECT_FLOAT_EQ(diagonal.ScaleMultyX(), 2);
  EXPECT_FLOAT_EQ(diagonal.ScaleMultyY(), 3);
}

TEST(GeometryAffineDecomposition, RecomposesRandomMatrices) {
  std::mt19937 random(20240611);
  std::uniform_real_distribution<float> entry(-3, 3);
  int checked = 0;
  while (checked < 1000) {
    const float a = entry(random), b = entry(random), c = entry(random), d = entry(random);
    if (std::fabs(a * d - b * c) < 0.25f) continue;  // keep clear of singular blocks
    // Counting after the determinant check means rejected blocks are redrawn and 1000 usable ones
    // are really tested.
    ++checked;
    SCOPED_TRACE(testing::Message() << "[[" << a << ", " << b << "], [" << c << ", " << d << "]]");
    const AffineDecomposition f(WithBlock(a, b, c, d));
    ASSERT_GE(f.Angle2, -180);
    ASSERT_LE(f.Angle2, 180);
    ExpectRecomposes(f, a, b, c, d, 1e-4);
  }
}

TEST(GeometryAffineDecomposition, SingularBlocksStayFiniteAndWarn) {
  {
    LogCapture log;
    // A zero first row gives no direction to measure from, so every field becomes 0. The second
    // row (1, 1) is lost, which is why this case is not recomposed.
    const AffineDecomposition zeroRow(WithBlock(0, 0, 1, 1));
    for (float v : {zeroRow.ScaleX1, zeroRow.ScaleY1, zeroRow.ScaleX2, zeroRow.ScaleY2, zeroRow.Angle1,
                    zeroRow.Angle2})
      EXPECT_EQ(v, 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "AffineDecomposition"), 1);
  }
  struct Case {
    float a, b, c, d;
  };
  // Rank one: both rows along the first one, including a zero second row and 0/0 in the skew term.
  for (const Case& k : {Case{1, 2, 2, 4}, Case{3, 0, 0, 0}, Case{0.6f, 0.8f, -1.2f, -1.6f}, Case{1, -1, -1, 1}}) {
    SCOPED_TRACE(testing::Message() << "[[" << k.a << ", " << k.b << "], [" << k.c << ", " << k.d << "]]");
    LogCapture log;
    const AffineDecomposition f(WithBlock(k.a, k.b, k.c, k.d));
    for (float v : {f.ScaleX1, f.ScaleY1, f.ScaleX2, f.ScaleY2, f.Angle1, f.Angle2}) EXPECT_TRUE(std::isfinite(v));
    // Unlike the zero first row, these blocks must still be reproduced. In the first one the
    // second row is twice (1, 2).
    ExpectRecomposes(f, k.a, k.b, k.c, k.d, 1e-5);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "AffineDecomposition"), 1);
  }
}

}  // namespace
}  // namespace freerun
