#pragma once
// An axis-aligned rectangle: Origin is the minimum corner (top-left in the y-down level) and Size extends
// toward +x and +y. The origin and size are parts of the rectangle: Set rewrites them in place, so a
// reference obtained from TopLeft() or Origin keeps following the rectangle.

#include "foundation/geometry/point.h"
#include "foundation/geometry/size.h"

namespace freerun {

class Vector3f;

class Rectangle {
 public:
  freerun::Size Size;
  Point Origin;

  constexpr Rectangle() = default;
  constexpr Rectangle(float x, float y, float width, float height) : Size(width, height), Origin(x, y) {}

  float MinX() const { return Origin.X; }
  float MaxX() const { return Origin.X + Size.Width; }
  float MidX() const { return Origin.X + Size.Width * 0.5f; }
  float MinY() const { return Origin.Y; }
  float MaxY() const { return Origin.Y + Size.Height; }
  float MidY() const { return Origin.Y + Size.Height * 0.5f; }

  // The origin itself: moving it moves the rectangle.
  Point& TopLeft() { return Origin; }
  const Point& TopLeft() const { return Origin; }
  Point TopRight() const { return {MaxX(), MinY()}; }
  Point BottomLeft() const { return {MinX(), MaxY()}; }
  Point BottomRight() const { return {MaxX(), MaxY()}; }

  void Set(float x, float y, float width, float height) {
    Origin = Point(x, y);
    Size.Set(width, height);
  }
  void Set(const Rectangle& r) { Set(r.Origin.X, r.Origin.Y, r.Size.Width, r.Size.Height); }

  // Inclusive on every edge. The double form compares the float bounds with the double coordinates.
  bool Contains(double x, double y) const { return x >= MinX() && x <= MaxX() && y >= MinY() && y <= MaxY(); }
  bool Contains(const Point& p) const { return p.X >= MinX() && p.X <= MaxX() && p.Y >= MinY() && p.Y <= MaxY(); }
  bool Contains(const Vector3f& v) const;
  // Every bound widened by epsilon.
  bool Contains(const Vector3f& v, float epsilon) const;

  // Rectangles touching along an edge or at a corner intersect.
  bool Intersect(const Rectangle& r) const {
    return !(MaxX() < r.MinX() || r.MaxX() < MinX() || MaxY() < r.MinY() || r.MaxY() < MinY());
  }

  friend bool operator==(const Rectangle& a, const Rectangle& b) { return a.Origin == b.Origin && a.Size == b.Size; }
};

}  // namespace freerun
