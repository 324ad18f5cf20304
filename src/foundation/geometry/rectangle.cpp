/*
 * Tests a Vector3f against the rectangle by X and Y alone, here because the header only
 * forward-declares that type.
 */
#include "foundation/geometry/rectangle.h"

#include "foundation/geometry/vector3f.h"

namespace freerun {

bool Rectangle::Contains(const Vector3f& v) const { return Contains(Point(v.X, v.Y)); }

bool Rectangle::Contains(const Vector3f& v, float epsilon) const {
  return v.X >= MinX() - epsilon && v.X <= MaxX() + epsilon && v.Y >= MinY() - epsilon && v.Y <= MaxY() + epsilon;
}

}  // namespace freerun
