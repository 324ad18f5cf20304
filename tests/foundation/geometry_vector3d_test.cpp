/*
 * Google Test cases describe the double-precision vector, its struct counterpart, the line between
 * two vectors and the pooled vector list. Arithmetic is checked with numbers that are exact in
 * binary, which permits plain equality, and a tolerance is used where roots or divisions enter.
 * Much of the rest concerns identity: which calls change their arguments, which objects a line
 * shares with others, and which list elements are reused. Segment crossing and the factor
 * calculation work in the XY plane, so Z is dropped there.
 */
#include "foundation/geometry/vector3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace freerun {
namespace {

void ExpectNear(const Vector3d& actual, const Vector3d& expected, double tolerance = 1e-12) {
  EXPECT_NEAR(actual.X, expected.X, tolerance);
  EXPECT_NEAR(actual.Y, expected.Y, tolerance);
  EXPECT_NEAR(actual.Z, expected.Z, tolerance);
}

TEST(GeometryVector3d, FloorSettersRoundToSevenPlacesAndGettersReturnTheField) {
  struct Case {
    double written;
    double stored;
  };
  // Seven places means scaling by ten million, adding 0.5 and taking the floor. For 0.12345675
  // that is 1234567.5, then 1234568, stored as 0.1234568. For -0.00000015 it is -1.5, then -1, so
  // negative halves move up.
  const Case cases[] = {
      {0.12345675, 0.1234568},
      {-0.00000005, 0},  // floor(-0.5 + 0.5) = 0
      {-0.00000015, -0.0000001},
      {2.5, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    Vector3d v;
    v.SetFloorX(c.written);
    v.SetFloorY(c.written);
    v.SetFloorZ(c.written);
    EXPECT_DOUBLE_EQ(v.X, c.stored);
    EXPECT_DOUBLE_EQ(v.Y, c.stored);
    EXPECT_DOUBLE_EQ(v.Z, c.stored);

    Vector3dStruct s;
    s.SetFloorX(c.written);
    EXPECT_DOUBLE_EQ(s.X, c.stored);
  }
  Vector3d raw(0.123456789, 0, 0);
  // The constructor stores the value unrounded and the getter hands it back as it is; passing it
  // through the setter would give 0.1234568.
  EXPECT_EQ(raw.FloorX(), 0.123456789);
}

TEST(GeometryVector3d, InPlaceMethodsChainOnTheSameObjectWhileOperatorsLeaveOperandsAlone) {
  Vector3d v(1, 2, 3);
  // The chain runs (2, 3, 4), (4, 6, 8), (3, 5, 7). Since each call returns the object itself, a
  // caller who wants to keep the original has to copy it first or use the operators.
  Vector3d& chained = v.Add(1.0).Multiply(2.0).Subtract(Vector3d(1, 1, 1));
  EXPECT_EQ(&chained, &v);
  EXPECT_EQ(v, Vector3d(3, 5, 7));

  // The second argument scales the vector being added: (3, 5, 7) + 2 * (1, 0, -1) is (5, 5, 5).
  v.Add(Vector3d(1, 0, -1), 2.0);
  EXPECT_EQ(v, Vector3d(5, 5, 5));
  v.Add(Point(0.5f, 1.5f)).Subtract(Pointd(0.25, 0.25));
  EXPECT_EQ(v, Vector3d(5.25, 6.25, 5));  // points move X and Y only
  v.Add(Vector3f(1, 1, 1)).Multiply(1, 2, 0);
  EXPECT_EQ(v, Vector3d(6.25, 14.5, 0));

  const Vector3d a(1, 2, 3);
  const Vector3d b(4, 5, 6);
  EXPECT_EQ(a + b, Vector3d(5, 7, 9));
  EXPECT_EQ(b - a, Vector3d(3, 3, 3));
  EXPECT_EQ(a + 1.5f, Vector3d(2.5, 3.5, 4.5));
  EXPECT_EQ(a - 1.0, Vector3d(0, 1, 2));
  EXPECT_EQ(a * 2.0, Vector3d(2, 4, 6));
  // Between two vectors the operator is the dot product, 4 + 10 + 18 = 32, while with a number it
  // scales.
  EXPECT_DOUBLE_EQ(a * b, 32);
  EXPECT_DOUBLE_EQ(a * Vector3f(1, 1, 1), 6);
  EXPECT_EQ(a, Vector3d(1, 2, 3));
  EXPECT_EQ(b, Vector3d(4, 5, 6));

  v.Reset();
  EXPECT_EQ(v, Vector3d::Zero());
  EXPECT_EQ(Vector3d::Forward(), Vector3d::Up());  // (0, 1, 0), not (0, 0, 1)
}

TEST(GeometryVector3d, NormalizeLeavesAZeroVectorAndNormalizedCopies) {
  Vector3d zero;
  // A zero vector has no direction and dividing by its length would give NaN, so it has to come
  // back unchanged.
  zero.Normalize();
  EXPECT_EQ(zero, Vector3d::Zero());
  EXPECT_EQ(Vector3d().Normalized(), Vector3d::Zero());

  const Vector3d source(3, 4, 0);
  ExpectNear(source.Normalized(), Vector3d(0.6, 0.8, 0));
  EXPECT_EQ(source, Vector3d(3, 4, 0));
  EXPECT_DOUBLE_EQ(source.Length(), 5);
  // Z counts in the distance: the square root of 9 + 16 + 144 is 13.
  EXPECT_DOUBLE_EQ(Vector3d::Distance(source, Vector3d(0, 0, 12)), 13);
  EXPECT_DOUBLE_EQ(source.Distance(Vector3d(3, 0, 0)), 4);
}

// The order of the operands decides the sign, as the first two cases show. In the normal check the
// difference (4, 0, 0) crossed with (0, 1, 0) gives (0, 0, 4), which normalises to (0, 0, 1).
TEST(GeometryVector3d, CrossProductAndNormal) {
  struct Case {
    Vector3d a, b, product;
  };
  const Case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.a.Cross(c.b), c.product);
    EXPECT_EQ(c.a.Cross(c.b.ToVector3f()), c.product);
  }
  // (v1 - v2) x Forward, normalized; Forward being (0, 1, 0) turns a planar difference toward Z.
  ExpectNear(Vector3d::Normal(Vector3d(5, 0, 0), Vector3d(1, 0, 0)), Vector3d(0, 0, 1));
}

TEST(GeometryVector3d, SegmentsCrossOnlyStrictlyInsideBoth) {
  struct Case {
    const char* name;
    Vector3d a, b, c, d;
    std::optional<Vector3d> crossing;
  };
  // Touching is not crossing: a shared end point or an end resting on the other segment yields
  // nothing, and neither do parallel or overlapping segments. The first case lies at Z 5 yet its
  // crossing has Z 0. In the last case the point (1, 1) is on the other segment, but without
  // length it has no inside.
  const Case cases[] = {
      {"diagonals", {0, 0, 5}, {2, 2, 5}, {0, 2, 5}, {2, 0, 5}, Vector3d(1, 1, 0)},
      {"off-centre", {0, 0}, {4, 0}, {1, -1}, {1, 3}, Vector3d(1, 0, 0)},
      {"shared end point", {0, 0}, {2, 2}, {2, 2}, {4, 0}, std::nullopt},
      {"end on the other's inside", {0, 0}, {2, 0}, {1, 0}, {1, 5}, std::nullopt},
      {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, std::nullopt},
      {"collinear overlapping", {0, 0}, {4, 0}, {1, 0}, {3, 0}, std::nullopt},
      {"lines cross beyond the first", {0, 0}, {1, 1}, {0, 4}, {4, 0}, std::nullopt},
      {"lines cross beyond the second", {0, 0}, {4, 4}, {0, 2}, {0.5, 1.5}, std::nullopt},
      {"degenerate point", {1, 1}, {1, 1}, {0, 2}, {2, 0}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Vector3d> crossing = Vector3d::Cross(c.a, c.b, c.c, c.d);
    // This has to be fatal, because the comparison below reads the expected crossing whenever one
    // was found.
    ASSERT_EQ(crossing.has_value(), c.crossing.has_value());
    if (crossing) ExpectNear(*crossing, *c.crossing);
    // Swapping the two segments must not change whether they cross.
    EXPECT_EQ(Vector3d::Cross(c.c, c.d, c.a, c.b).has_value(), c.crossing.has_value());
  }
}

// The third argument is a direction from the second, not another point on the line. The foot is
// start + direction * (dot / squared length): for (-3, 2) along (2, 0) that is -6 / 4 = -1.5,
// which leads to -3. A zero direction would divide by zero, so the start point is returned
// instead.
TEST(GeometryVector3d, ClosestIsTheFootOnTheUnboundedLine) {
  ExpectNear(Vector3d::Closest({5, 5}, {0, 0}, {1, 0}), {5, 0, 0});
  ExpectNear(Vector3d::Closest({-3, 2}, {0, 0}, {2, 0}), {-3, 0, 0});  // not clamped to the direction
  ExpectNear(Vector3d::Closest({2, 0}, {0, 0}, {1, 1}), {1, 1, 0});
  EXPECT_EQ(Vector3d::Closest({5, 5}, {1, 2, 3}, {0, 0, 0}), Vector3d(1, 2, 3));
  const Vector3dStruct foot = Vector3dStruct::Closest({5, 5}, {0, 0}, {1, 0});
  EXPECT_EQ(foot, Vector3dStruct(5, 0, 0));
}

TEST(GeometryVector3d, MiddleInBothForms) {
  EXPECT_EQ(Vector3d::Middle({0, 0, 0}, {2, 4, 6}), Vector3d(1, 2, 3));
  Vector3d result(9, 9, 9);
  // The three-argument form overwrites its last argument, so no trace of the 9s may remain.
  Vector3d::Middle({-2, 0, 0}, {2, 2, 0}, result);
  EXPECT_EQ(result, Vector3d(0, 1, 0));
  EXPECT_EQ(Vector3dStruct::Middle({0, 0, 0}, {2, 4, 6}), Vector3dStruct(1, 2, 3));
}

TEST(GeometryVector3d, FactorFlattensTheVectorsItIsGiven) {
  Vector3d nodePosition(0, 0, 7);  // stands for a position shared with a skeleton node
  Vector3d impulse(3, 0, 2);
  Vector3d end(4, 0, -1);
  // After flattening, the impulse is 3 units from the start on a span of 4, hence 0.75. With Z
  // kept the ratio would be about 0.65. The arguments lose their Z for good, so a caller who still
  // needs it must pass copies.
  EXPECT_DOUBLE_EQ(Vector3d::Factor(impulse, nodePosition, end), 0.75);
  EXPECT_EQ(nodePosition.Z, 0);
  EXPECT_EQ(impulse.Z, 0);
  EXPECT_EQ(end.Z, 0);

  // Coinciding ends give 0 rather than a NaN that would spread through the simulation.
  Vector3d same(1, 1, 0);
  // The ends differ in Z alone, so they become the same point once flattened and the span has
  // length 0.
  Vector3d other(1, 1, 5);
  EXPECT_EQ(Vector3d::Factor(impulse, same, other), 0);
}

TEST(GeometryVector3d, RoundChangesTheVectorButTheStructFormCopies) {
  Vector3d v(1.26, -2.25, 0.04);
  // The struct form returns a rounded copy and v keeps its value, whereas the class form further
  // down rounds v itself and returns a reference to it.
  const Vector3dStruct rounded = Vector3dStruct::Round(v, 10);
  EXPECT_DOUBLE_EQ(rounded.X, 1.3);
  EXPECT_DOUBLE_EQ(rounded.Y, -2.2);  // halves go toward +infinity
  EXPECT_DOUBLE_EQ(rounded.Z, 0);
  EXPECT_EQ(v, Vector3d(1.26, -2.25, 0.04));

  Vector3d& same = Vector3d::Round(v, 10);
  EXPECT_EQ(&same, &v);
  EXPECT_EQ(v, Vector3d(rounded.X, rounded.Y, rounded.Z));

  Vector3d half(-2.5, 2.5, 0.5);
  EXPECT_EQ(half.Round(1), Vector3d(-2, 3, 1));
}

TEST(GeometryVector3d, StructMutatorsChangeTheValue) {
  Vector3dStruct s(1.0f, 2.0f, 3.0f);
  s.Add(1.0);
  s.Add(Vector3dStruct(1, 1, 1));
  // The second argument multiplies the first, so this adds 3 to X and takes (3, 4, 5) to (6, 4,
  // 5).
  s.Add(Vector3d(1, 0, 0), 3);
  s.Add(Point(1, 1));
  EXPECT_EQ(s, Vector3dStruct(7, 5, 5));
  s.Subtract(Vector3d(1, 1, 1));
  s.Subtract(Vector3dStruct(1, 1, 1));
  s.Multiply(0.5);
  EXPECT_EQ(s, Vector3dStruct(2.5, 1.5, 1.5));
  EXPECT_DOUBLE_EQ(Vector3dStruct(3, 4) * Vector3dStruct(1, 1), 7);
  EXPECT_DOUBLE_EQ(Vector3dStruct(3, 4).Length(), 5);

  Vector3d v;
  v.Set(s);
  EXPECT_EQ(v, Vector3d(2.5, 1.5, 1.5));
  s.Set(Vector3d(9, 8, 7));
  EXPECT_EQ(s, Vector3dStruct(9, 8, 7));
}

TEST(GeometryVector3dLine, TwoPointConstructorOwnsCopies) {
  Vector3d a(0, 0, 1);
  Vector3d b(3, 4, 1);
  Vector3dLine line(a, b);
  // Changing the caller's vector afterwards must not reach the line, as this constructor copies
  // both ends.
  a.X = 100;
  ASSERT_NE(line.Start, &a);
  EXPECT_EQ(*line.Start, Vector3d(0, 0, 1));
  EXPECT_DOUBLE_EQ(line.Distance(), 5);
  EXPECT_EQ(line.Stroke, 1);
  EXPECT_EQ(line.Color.A, 1);
  EXPECT_EQ(line.Color.R + line.Color.G + line.Color.B, 0);

  Vector3d* start = line.Start;
  line.Set(Vector3d(1, 1, 1), Vector3d(2, 2, 2));
  EXPECT_EQ(line.Start, start);  // rewritten in place
  EXPECT_EQ(*line.Start, Vector3d(1, 1, 1));
  line.SetZerroOnZ();
  EXPECT_EQ(line.Start->Z, 0);
  EXPECT_EQ(line.End->Z, 0);

  Vector3dLine moved(std::move(line));
  // Moving hands over the end objects themselves, so a pointer taken from the old line stays
  // usable through the new one.
  EXPECT_EQ(moved.Start, start);
  EXPECT_EQ(*moved.End, Vector3d(2, 2, 0));
}

TEST(GeometryVector3dLine, AssignedEndsAreSharedWithTheirOwners) {
  Vector3d joint1(0, 0, 0);
  Vector3d joint2(1, 0, 0);
  Vector3dLine bone;
  EXPECT_EQ(bone.Start, nullptr);
  // Assigning the pointers makes the line refer to the joints without copying them. Movement of a
  // joint shows up in the line at once, and the joints must outlive any use of it.
  bone.Start = &joint1;
  bone.End = &joint2;
  joint2.X = 2;
  EXPECT_DOUBLE_EQ(bone.Distance(), 2);
  bone.Set(Vector3d(5, 5, 5), Vector3d(6, 6, 6));
  EXPECT_EQ(joint1, Vector3d(5, 5, 5));  // Set writes through to the shared objects

  Vector3dLine empty;
  empty.Set(Vector3d(1, 2, 3), Vector3d(4, 5, 6));  // an empty line gets its own ends instead of crashing
  ASSERT_NE(empty.Start, nullptr);
  EXPECT_EQ(*empty.End, Vector3d(4, 5, 6));
}

TEST(GeometryVector3dLine, CrossingsWithLinesAndPointPairs) {
  const Vector3dLine line({0, 0, 0}, {2, 2, 0});
  EXPECT_EQ(Vector3dLine::CrossLine(line, Vector3dLine({0, 2, 0}, {2, 0, 0})), Vector3d(1, 1, 0));
  // The segments meet at (2, 2), the end of both, which does not count as a crossing.
  EXPECT_FALSE(Vector3dLine::CrossLine(line, Vector3dLine({2, 2, 0}, {3, 0, 0})).has_value());

  struct Case {
    const char* name;
    Point p1, p2;
    bool crosses;
  };
  // The line runs from (0, 0) to (2, 2). The last pair heads for (1, 1) but stops at (0.9, 1.1),
  // just before reaching it.
  const Case cases[] = {
      {"across", {0, 2}, {2, 0}, true},
      {"across, reversed", {2, 0}, {0, 2}, true},
      {"touching the end", {2, 2}, {3, 0}, false},
      {"ending on the line", {0, 2}, {1, 1}, false},
      {"parallel", {0, 1}, {2, 3}, false},
      {"short of the line", {0, 2}, {0.9f, 1.1f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(line.CroosLine(c.p1, c.p2), c.crosses);
  }
}

TEST(GeometryVector3dList, ReusesPooledVectorsAndNeverKeepsTheCallers) {
  Vector3dList list;
  EXPECT_EQ(list.size(), 0);
  list.Add({1, 1, 1});
  list.Add({2, 2, 2});
  list.Add({3, 3, 3});
  // Clear resets the size but keeps the three vectors, so this reference stays valid and shows the
  // next value added at index 0.
  Vector3d& first = list[0];
  list.Clear();

  Vector3d added(7, 8, 9);
  list.Add(added);
  added.X = -1;
  EXPECT_EQ(list.size(), 1);
  // One element is in use while three remain allocated, and index checks go by the pool: 2 is
  // accepted and 3 throws.
  EXPECT_EQ(list.PoolSize(), 3);
  EXPECT_EQ(&list[0], &first);  // the same pooled object, rewritten
  EXPECT_EQ(list[0], Vector3d(7, 8, 9));
  EXPECT_EQ(list[2], Vector3d(3, 3, 3));  // inside the pool but past size(): stale, as documented
  EXPECT_THROW(list[3], std::out_of_range);
  EXPECT_THROW(list[-1], std::out_of_range);

  list[0].Y = 0;  // the indexer hands out the pooled vector itself
  EXPECT_EQ(list[0].Y, 0);
}

TEST(GeometryVector3dList, ReferencesSurviveGrowth) {
  Vector3dList list;
  list.Add({1, 0, 0});
  Vector3d* first = &list[0];
  // A hundred more elements would force contiguous storage of the vectors to move them. The
  // address of the first must not change, because callers hold on to references from the indexer.
  for (int i = 0; i < 100; ++i) list.Add({static_cast<double>(i), 0, 0});
  EXPECT_EQ(&list[0], first);
  EXPECT_EQ(first->X, 1);
}

}  // namespace
}  // namespace freerun
