/*
 * Google Test cases fix the numeric and aliasing rules of the rounding helpers, points, sizes and
 * rectangles. Many of them sit on a boundary, such as a half, a shared edge or a value one float
 * step away, where float and double arithmetic give different answers. Others compare addresses to
 * show which calls change an object in place and which return a new one. Points are also read from
 * XML, where absent and malformed coordinates are treated differently.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include <pugixml.hpp>

#include "foundation/content_error.h"
#include "foundation/geometry/math_round.h"
#include "foundation/geometry/point.h"
#include "foundation/geometry/rectangle.h"
#include "foundation/geometry/size.h"
#include "foundation/geometry/vector3f.h"

namespace freerun {
namespace {

TEST(GeometryRounding, HalvesRoundTowardPlusInfinity) {
  struct Case {
    double value;
    // This is the factor the value is multiplied by before rounding, not an exponent: 100 keeps
    // two decimals. For -0.125 the steps are -12.5, plus 0.5 is -12, floor is -12, and dividing
    // gives -0.12.
    double pow;
    double expected;
  };
  const Case cases[] = {
      {2.5, 1, 3}, {-2.5, 1, -2}, {0.123, 100, 0.12}, {-0.125, 100, -0.12}, {1234.5678, 1000, 1234.568},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_DOUBLE_EQ(Math::Round(c.value, c.pow), c.expected);
    const float value = static_cast<float>(c.value);
    const float pow = static_cast<float>(c.pow);
    EXPECT_FLOAT_EQ(Math::Round(value, pow), static_cast<float>(c.expected));
    EXPECT_FLOAT_EQ(MathUtils::Round(value, pow), static_cast<float>(c.expected));
  }
}

TEST(GeometryRounding, FloatFormsDifferJustBelowAHalf) {
  // The largest float below 0.5: adding 0.5 in float rounds up to 1, in double it stays below 1.
  const float justBelowHalf = std::nextafter(0.5f, 0.0f);
  EXPECT_EQ(MathUtils::Round(justBelowHalf, 1), 1);
  EXPECT_EQ(Math::Round(justBelowHalf, 1.0f), 0);
}

TEST(GeometryPoint, InPlaceMethodsReturnThePointAndOperatorsMakeNewOnes) {
  Point p(1, 2);
  const Point q(3, 4);
  EXPECT_EQ(&p.Add(q), &p);
  EXPECT_EQ(p, Point(4, 6));
  // Comparing addresses proves that the whole chain worked on p. The values go from (4, 6) to (3,
  // 5) and then to (6, 10).
  EXPECT_EQ(&p.Subtract(Point(1, 1)).Multiply(2), &p);
  EXPECT_EQ(p, Point(6, 10));

  const Point sum = p + q;
  EXPECT_EQ(sum, Point(9, 14));
  EXPECT_EQ(p - q, Point(3, 6));
  EXPECT_EQ(p, Point(6, 10));
  EXPECT_EQ(q, Point(3, 4));

  Point copy = p.Clone();
  // Overwriting the clone must leave p alone, so the two cannot share coordinates.
  copy.Set(Point::ZeroPoint);
  EXPECT_EQ(copy, Point(0, 0));
  EXPECT_EQ(p, Point(6, 10));
}

TEST(GeometryPoint, AddOfDoublesNarrowsEachBeforeAdding) {
  Point zero(0, 0);
  zero.Add(0.1, 0.2);
  EXPECT_EQ(zero.X, 0.1f);
  EXPECT_EQ(zero.Y, 0.2f);

  // Just above half a float step of 1: narrowed first it is exactly half a step and 1 + it ties to 1;
  // summed in double first it would round up to the next float.
  const double aboveHalfStep = std::ldexp(1.0, -24) + std::ldexp(1.0, -50);
  Point one(1, 1);
  one.Add(aboveHalfStep, aboveHalfStep);
  EXPECT_EQ(one.X, 1.0f);
  // This confirms that the chosen input separates the two orders of work; without it the check on
  // X could pass for either one.
  EXPECT_NE(static_cast<float>(1.0 + aboveHalfStep), 1.0f);
}

TEST(GeometryPoint, RoundUsesFloatRounding) {
  Point p(0.123f, -2.005f);
  p.Round(100);
  EXPECT_FLOAT_EQ(p.X, 0.12f);
  // Scaled by 100, -2.005 lands next to a half, where float error decides the direction. The
  // expected value is therefore taken from the float helper instead of being written out.
  EXPECT_FLOAT_EQ(p.Y, MathUtils::Round(-2.005f, 100));
  Point half(2.5f, -2.5f);
  half.Round(1);
  EXPECT_EQ(half, Point(3, -2));
}

TEST(GeometryPoint, EqualityWithMissingPoints) {
  const Point a(1, 2);
  const Point b(1, 2);
  // The small difference in Y shows that equality does not forgive 0.0001.
  const Point c(1, 2.0001f);
  struct Case {
    const char* name;
    const Point* left;
    const Point* right;
    bool equal;
  };
  const Case cases[] = {
      {"same object", &a, &a, true},   {"equal values", &a, &b, true},   {"different", &a, &c, false},
      {"right missing", &a, nullptr, false}, {"left missing", nullptr, &a, false}, {"both missing", nullptr, nullptr, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    EXPECT_EQ(Point::Equal(k.left, k.right), k.equal);
  }
  EXPECT_TRUE(a != c);
}

TEST(GeometryPoint, CreateFromAnElement) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<Path><P X="1.5" Y="-3"/><P Y="2"/><P X="oops"/></Path>)"));
  auto point = doc.child("Path").children("P").begin();
  // The post-increment reads the current element and then moves on, so these checks must stay in
  // the order of the elements in the XML.
  EXPECT_EQ(Point::Create(*point++), Point(1.5f, -3));
  EXPECT_EQ(Point::Create(*point++), Point(0, 2));  // a missing coordinate is 0
  EXPECT_THROW(Point::Create(*point), ContentError);
  // An empty node is reported as no point, whereas the malformed number above is an exception.
  EXPECT_FALSE(Point::Create(pugi::xml_node()).has_value());
}

TEST(GeometryPoint, TextForms) {
  EXPECT_EQ(Point(1, -2.5f).ToString(), "[Point: X=1, Y=-2.5]");
  // The text uses the short form of the float: 0.1, not the digits of its nearest binary value.
  EXPECT_EQ(Point(0.1f, 3).RangeString(), "[0.1 3]");
  EXPECT_EQ(Size(3, 4.5f).ToString(), "[Size: W=3, H=4.5]");
}

TEST(GeometryPoint, PointdFromFloatsDoublesIntsAndPoints) {
  // Widening keeps the float's own value, about 0.1000000015, which differs from the double 0.1
  // expected two checks below.
  EXPECT_EQ(Pointd(Point(0.1f, 2)).X, static_cast<double>(0.1f));
  EXPECT_EQ(Pointd(1, 2).Y, 2.0);
  EXPECT_EQ(Pointd(0.1, 0.2).X, 0.1);
  EXPECT_EQ(Pointd().X, 0.0);
}

TEST(GeometrySize, SetAndEquality) {
  Size s(1, 2);
  s.Set(3, 4);
  EXPECT_EQ(s, Size(3, 4));
  EXPECT_NE(s, Size(3, 4.5f));
}

TEST(GeometryRectangle, ContainsIsInclusiveOnEveryEdgeAndCorner) {
  const Rectangle r(10, 20, 30, 40);  // x 10..40, y 20..60
  EXPECT_FLOAT_EQ(r.MidX(), 25);
  EXPECT_FLOAT_EQ(r.MidY(), 40);
  struct Case {
    float x, y;
    bool inside;
  };
  const Case cases[] = {
      {10, 20, true},  {40, 20, true},  {10, 60, true},  {40, 60, true},   // corners
      {10, 40, true},  {40, 40, true},  {25, 20, true},  {25, 60, true},   // edges
      {9, 40, false},  {41, 40, false}, {25, 19, false}, {25, 61, false},  // one unit beyond
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    EXPECT_EQ(r.Contains(Point(c.x, c.y)), c.inside);
    EXPECT_EQ(r.Contains(static_cast<double>(c.x), static_cast<double>(c.y)), c.inside);
    // The Z of 99 is far outside both ranges and must have no influence on the answer.
    EXPECT_EQ(r.Contains(Vector3f(c.x, c.y, 99)), c.inside);
  }
}

TEST(GeometryRectangle, EpsilonWidensEveryBound) {
  const Rectangle r(10, 20, 30, 40);
  // These points lie exactly 2 units beyond one bound each. The widened bound stays inclusive, so
  // 8 passes against 10 - 2, while 1.5 moves the bound only to 8.5.
  for (const Vector3f& v : {Vector3f(8, 40, 0), Vector3f(42, 40, 0), Vector3f(25, 18, 0), Vector3f(25, 62, 0)}) {
    EXPECT_TRUE(r.Contains(v, 2));
    EXPECT_FALSE(r.Contains(v, 1.5f));
    EXPECT_FALSE(r.Contains(v));
  }
}

TEST(GeometryRectangle, DoubleContainsComparesWithoutNarrowing) {
  const Rectangle r(0, 0, 0.1f, 1);
  // Floats near 0.1 are about 7e-9 apart, so the extra 1e-12 vanishes when narrowed. The double
  // overload sees the point outside, and the Point overload sees it exactly on the edge.
  const double justPastTheEdge = static_cast<double>(0.1f) + 1e-12;
  EXPECT_FALSE(r.Contains(justPastTheEdge, 0.5));
  EXPECT_TRUE(r.Contains(Point(static_cast<float>(justPastTheEdge), 0.5f)));
}

TEST(GeometryRectangle, IntersectIncludesTouching) {
  const Rectangle left(0, 0, 10, 10);
  EXPECT_TRUE(left.Intersect(Rectangle(10, 0, 5, 5)));
  EXPECT_TRUE(Rectangle(10, 0, 5, 5).Intersect(left));
  EXPECT_FALSE(left.Intersect(Rectangle(10.001f, 0, 5, 5)));
  EXPECT_TRUE(left.Intersect(Rectangle(10, 10, 5, 5)));  // corner
  EXPECT_FALSE(left.Intersect(Rectangle(0, 10.5f, 5, 5)));
  EXPECT_TRUE(left.Intersect(Rectangle(2, 2, 1, 1)));  // inside

  // A rectangle without width or height still covers its own corner and takes part in
  // intersections.
  const Rectangle point(5, 5, 0, 0);
  EXPECT_TRUE(point.Contains(Point(5, 5)));
  EXPECT_TRUE(point.Intersect(left));
  EXPECT_TRUE(left.Intersect(point));
  EXPECT_FALSE(point.Intersect(Rectangle(6, 6, 1, 1)));
}

TEST(GeometryRectangle, SetRewritesTheOriginThatTopLeftHandsOut) {
  Rectangle r(0, 0, 1, 1);
  // The reference and the pointer both refer to the rectangle's own origin. Set must write the new
  // coordinates into that object, because replacing it would leave holders of the reference with
  // stale data.
  Point& topLeft = r.TopLeft();
  const Point* origin = &r.Origin;
  r.Set(1, 2, 3, 4);
  EXPECT_EQ(topLeft, Point(1, 2));
  EXPECT_EQ(&r.Origin, origin);
  EXPECT_EQ(r.TopRight(), Point(4, 2));
  EXPECT_EQ(r.BottomLeft(), Point(1, 6));
  EXPECT_EQ(r.BottomRight(), Point(4, 6));

  topLeft.Add(1, 1);  // moving the origin moves the rectangle
  // The origin is now (2, 3) and the width is still 3, so the right edge must be 5.
  EXPECT_FLOAT_EQ(r.MaxX(), 5);

  r.Set(Rectangle(7, 8, 9, 10));
  EXPECT_EQ(topLeft, Point(7, 8));
  EXPECT_EQ(r, Rectangle(7, 8, 9, 10));
  EXPECT_NE(r, Rectangle(7, 8, 9, 11));
  EXPECT_NE(r, Rectangle(7, 9, 9, 10));
}

}  // namespace
}  // namespace freerun
