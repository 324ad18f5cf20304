/*
 * Google Test cases cover the float vector: arithmetic that changes the object in place, rounding,
 * text output, segment geometry and reading from XML. The geometry checks repeat the strict
 * crossing and flattening rules of the double version with a few cases. Reading from XML
 * distinguishes an empty node, which gives no vector, from bad attributes, which throw an error
 * naming the attribute.
 */
#include "foundation/geometry/vector3f.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <pugixml.hpp>

#include "foundation/content_error.h"

namespace freerun {
namespace {

TEST(GeometryVector3f, LengthsCrossAndChaining) {
  const Vector3f v(3, 4, 12);
  // The planar length leaves Z out: 5 from 3 and 4, against 13 once 12 is included.
  EXPECT_FLOAT_EQ(v.LengthXY(), 5);
  EXPECT_FLOAT_EQ(v.Length(), 13);
  EXPECT_FLOAT_EQ(Vector3f::Distance(Vector3f(1, 1, 1), Vector3f(4, 5, 1)), 5);

  EXPECT_EQ(Vector3f(1, 0, 0).Cross(Vector3f(0, 1, 0)), Vector3f(0, 0, 1));
  EXPECT_EQ(Vector3f(0, 1, 0).Cross(Vector3f(1, 0, 0)), Vector3f(0, 0, -1));
  EXPECT_EQ(Vector3f::Forward(), Vector3f::Up());

  Vector3f w(1, 2, 3);
  Vector3f& chained = w.Add(1).Add(Point(1, 1)).Subtract(Vector3f(1, 1, 1)).Multiply(2, 1, 0.5f);
  EXPECT_EQ(&chained, &w);
  EXPECT_EQ(w, Vector3f(4, 3, 1.5f));
  // A negative factor subtracts: (4, 3, 1.5) becomes (2, 1, -0.5), then (1, 0, -0.5) after the
  // point, and finally (0.5, -0.5, -1).
  w.Add(Vector3f(1, 1, 1), -2).Subtract(Point(1, 1)).Subtract(0.5f);
  EXPECT_EQ(w, Vector3f(0.5f, -0.5f, -1));
  EXPECT_FLOAT_EQ(Vector3f(1, 2, 3) * Vector3f(4, 5, 6), 32);
  EXPECT_EQ(Vector3f(1, 2, 3) - 1, Vector3f(0, 1, 2));

  Vector3f zero;
  EXPECT_EQ(zero.Normalize(), Vector3f::Zero());
}

TEST(GeometryVector3f, WholeNumbersRoundingAndText) {
  Vector3f v(2.7f, -2.7f, 0.5f);
  // Despite the name this cuts off the fraction toward zero, so 2.7 gives 2 and -2.7 gives -2.
  v.RoundToInt();
  EXPECT_EQ(v, Vector3f(2, -2, 0));

  Vector3f r(0.125f, -2.5f, 1.004f);
  EXPECT_EQ(&Vector3f::Round(r, 100), &r);
  EXPECT_FLOAT_EQ(r.X, 0.13f);
  EXPECT_FLOAT_EQ(r.Y, -2.5f);
  EXPECT_FLOAT_EQ(r.Z, 1.0f);

  EXPECT_EQ(Vector3f(1, 2, 3).ToString(), "X=1 Y=2 Z=3");
  EXPECT_EQ(Vector3f(0.1f, -2.5f, 0).ToString(), "X=0.1 Y=-2.5 Z=0");
}

TEST(GeometryVector3f, SegmentHelpersMatchTheDoubleRules) {
  EXPECT_EQ(Vector3f::Cross({0, 0, 0}, {2, 2, 0}, {0, 2, 0}, {2, 0, 0}), Vector3f(1, 1, 0));
  EXPECT_FALSE(Vector3f::Cross({0, 0, 0}, {2, 2, 0}, {2, 2, 0}, {4, 0, 0}).has_value());
  EXPECT_FALSE(Vector3f::Cross({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}).has_value());

  EXPECT_EQ(Vector3f::Closest({5, 5, 0}, {0, 0, 0}, {1, 0, 0}), Vector3f(5, 0, 0));
  EXPECT_EQ(Vector3f::Closest({5, 5, 0}, {1, 2, 3}, {0, 0, 0}), Vector3f(1, 2, 3));
  Vector3f middle;
  Vector3f::Middle({0, 0, 0}, {2, 4, 6}, middle);
  EXPECT_EQ(middle, Vector3f(1, 2, 3));

  Vector3f impulse(1, 0, 3);
  Vector3f start(0, 0, 3);
  Vector3f end(2, 0, 3);
  EXPECT_FLOAT_EQ(Vector3f::Factor(impulse, start, end), 0.5f);
  EXPECT_EQ(start.Z, 0);
  // Start and end are the same object here, so the span is 0 and the result must be 0 rather than
  // a division by zero.
  EXPECT_EQ(Vector3f::Factor(impulse, start, start), 0);
}

TEST(GeometryVector3f, CreateReadsXAndYAttributes) {
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(R"(<Moves>
    <Velocity X="1.5" Y="-2" Z="9"/>
    <Velocity Y="1"/>
    <Velocity X="1" Y="abc"/>
    <Velocity X="" Y="1"/>
  </Moves>)"));
  auto velocity = doc.child("Moves").children("Velocity").begin();

  // Z is given as 9 in the element but is not read, so it stays 0.
  EXPECT_EQ(Vector3f::Create(*velocity++), Vector3f(1.5f, -2, 0));
  EXPECT_FALSE(Vector3f::Create(pugi::xml_node()).has_value());

  struct Case {
    pugi::xml_node node;
    const char* detail;
    const char* attribute;
  };
  // Braced initialisers are evaluated from left to right, so the three increments take the
  // remaining elements in order: X missing, Y not a number, X empty. A missing coordinate is an
  // error here, while a Point reads it as 0.
  const Case failures[] = {
      {*velocity++, "Error : parse X error type", "X"},
      {*velocity++, "Error : parse Y error type", "Y"},
      {*velocity++, "Error : parse X error type", "X"},
  };
  for (const Case& c : failures) {
    SCOPED_TRACE(c.detail);
    try {
      Vector3f::Create(c.node);
      // Reaching this line means nothing was thrown, which would otherwise let the case pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.Detail(), c.detail);
      EXPECT_EQ(e.Attribute(), c.attribute);
      EXPECT_NE(e.Element().find("Velocity["), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace freerun
