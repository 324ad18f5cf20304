/*
 * Builds a four-sided platform with upright sides and a slanted top, and tests whether a point
 * lies in it. Hit relies on the corner order that the constructor passes to QuadRunner.
 */
#include "level/runtime/trapezoid_runner.h"

#include <utility>

namespace freerun {

namespace {

// The z of (a x b) for vectors in the plane.
double CrossZ(const Vector3d& a, const Vector3d& b) { return a.X * b.Y - a.Y * b.X; }

}  // namespace

TrapezoidRunner::TrapezoidRunner(std::string name, int type, float x, float y, float width, float height,
                                 float height1, bool sticky)
    : QuadRunner(Vector3d(x, y), Vector3d(x + width, y + height - height1), Vector3d(x + width, y + height),
                 Vector3d(x, y + height), sticky, type, std::move(name)) {}

// Opposite edges are walked in the same direction, so a point between them gives cross products of
// opposite sign. With x and y 0, width 10, height 10 and height1 4, the point (5, 8) gives 50 and
// -20 for both pairs.
bool TrapezoidRunner::Hit(double x, double y, bool equality) const {
  const Vector3d q(x, y);
  const double top = CrossZ(Point2 - Point1, q - Point1);
  const double bottom = CrossZ(Point3 - Point4, q - Point4);
  const double left = CrossZ(Point1 - Point4, q - Point4);
  const double right = CrossZ(Point2 - Point3, q - Point3);
  const double across = top * bottom;
  const double along = left * right;
  return equality ? across <= 0 && along <= 0 : across < 0 && along < 0;
}

}  // namespace freerun
