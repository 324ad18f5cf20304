/*
 * Does the single-precision vector arithmetic, reads a vector from XML attributes and formats one
 * as text. Crossing, closest point, normalizing and Factor run the shared vector_math templates in
 * float. Create is strict: it accepts an absent element but demands both coordinates once there is
 * one.
 */
#include "foundation/geometry/vector3f.h"

#include <cmath>

#include "foundation/content_error.h"
#include "foundation/geometry/math_round.h"
#include "foundation/geometry/vector_math.h"
#include "foundation/util/debug_utils.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

namespace {

float ReadRequired(pugi::xml_node node, const char* name, const char* error) {
  // Both a missing and a malformed value fail with this reader's own text.
  const pugi::xml_attribute attr = node.attribute(name);
  if (attr) {
    try {
      // A ContentError from the parser is dropped here so that control falls to the throw below,
      // the same one a missing attribute reaches; other exceptions pass through.
      return XmlUtils::ParseFloat(attr, 0);
    } catch (const ContentError&) {
    }
  }
  throw ContentError(error, ElementPath(node), name);
}

}  // namespace

std::optional<Vector3f> Vector3f::Create(pugi::xml_node node) {
  if (!node) return std::nullopt;
  // X is read first, so when both attributes are bad the error names X.
  const float x = ReadRequired(node, "X", "Error : parse X error type");
  const float y = ReadRequired(node, "Y", "Error : parse Y error type");
  return Vector3f(x, y, 0);
}

float Vector3f::Length() const { return std::sqrt(X * X + Y * Y + Z * Z); }

float Vector3f::LengthXY() const { return std::sqrt(X * X + Y * Y); }

float Vector3f::Distance(const Vector3f& v1, const Vector3f& v2) { return (v2 - v1).Length(); }

float Vector3f::Distance(const Vector3f& v) const { return (*this - v).Length(); }

Vector3f Vector3f::Cross(const Vector3f& v) const {
  return {Y * v.Z - Z * v.Y, Z * v.X - X * v.Z, X * v.Y - Y * v.X};
}

std::optional<Vector3f> Vector3f::Cross(const Vector3f& p1, const Vector3f& p2, const Vector3f& p3,
                                        const Vector3f& p4) {
  return vector_math::CrossSegments(p1, p2, p3, p4);
}

Vector3f Vector3f::Middle(const Vector3f& p1, const Vector3f& p2) { return p1 + (p2 - p1) * 0.5f; }

Vector3f Vector3f::Closest(const Vector3f& point, const Vector3f& linePoint, const Vector3f& lineDirection) {
  return vector_math::Closest(point, linePoint, lineDirection);
}

Vector3f& Vector3f::Round(float pow) {
  X = MathUtils::Round(X, pow);
  Y = MathUtils::Round(Y, pow);
  Z = MathUtils::Round(Z, pow);
  return *this;
}

Vector3f& Vector3f::Normalize() { return vector_math::Normalize(*this); }

Vector3f Vector3f::Normal(const Vector3f& v1, const Vector3f& v2) { return (v1 - v2).Cross(Forward()).Normalize(); }

// Impulse (3, 0), start (0, 0) and end (4, 0) give 3 / 4 = 0.75. Distances carry no sign, so
// impulse (-3, 0) gives 0.75 too.
float Vector3f::Factor(Vector3f& impulse, Vector3f& start, Vector3f& end) {
  return vector_math::Factor(impulse, start, end);
}

Vector3f& Vector3f::RoundToInt() {
  X = std::trunc(X);
  Y = std::trunc(Y);
  Z = std::trunc(Z);
  return *this;
}

std::string Vector3f::ToString() const {
  return "X=" + DebugUtils::ToText(X) + " Y=" + DebugUtils::ToText(Y) + " Z=" + DebugUtils::ToText(Z);
}

}  // namespace freerun
