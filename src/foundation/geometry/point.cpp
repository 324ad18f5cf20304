/*
 * Builds points from XML attributes, rounds them and formats them as text, leaving number handling
 * to shared helpers.
 */
#include "foundation/geometry/point.h"

#include "foundation/geometry/math_round.h"
#include "foundation/util/debug_utils.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

std::optional<Point> Point::Create(pugi::xml_node node) {
  if (!node) return std::nullopt;
  return Point(XmlUtils::ParseFloat(node.attribute("X"), 0), XmlUtils::ParseFloat(node.attribute("Y"), 0));
}

// With pow 10, an X of 1.26 becomes floor(12.6 + 0.5) / 10 = 1.3; pow must not be 0, since it
// divides.
void Point::Round(int pow) {
  X = MathUtils::Round(X, static_cast<float>(pow));
  Y = MathUtils::Round(Y, static_cast<float>(pow));
}

std::string Point::ToString() const {
  return "[Point: X=" + DebugUtils::ToText(X) + ", Y=" + DebugUtils::ToText(Y) + "]";
}

std::string Point::RangeString() const { return "[" + DebugUtils::ToText(X) + " " + DebugUtils::ToText(Y) + "]"; }

}  // namespace freerun
