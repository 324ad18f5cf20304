#pragma once
// Float and double 2-D points in level units (the level is y-down).

#include <optional>
#include <string>

#include <pugixml.hpp>

namespace freerun {

class Point {
 public:
  float X = 0;
  float Y = 0;

  // A shared (0, 0) that nobody changes.
  static const Point ZeroPoint;

  constexpr Point() = default;
  constexpr Point(float x, float y) : X(x), Y(y) {}

  // From an element's "X" and "Y" attributes (each 0 when missing); no element gives no point. A present
  // attribute that is not a number throws ContentError.
  static std::optional<Point> Create(pugi::xml_node node);

  // In place; each returns this point so calls chain. Doubles passed to Add are narrowed to float first,
  // then added in float.
  Point& Add(const Point& p) { return Add(p.X, p.Y); }
  Point& Add(float x, float y) {
    X += x;
    Y += y;
    return *this;
  }
  Point& Subtract(const Point& p) {
    X -= p.X;
    Y -= p.Y;
    return *this;
  }
  Point& Multiply(float factor) {
    X *= factor;
    Y *= factor;
    return *this;
  }

  void Set(const Point& p) { *this = p; }
  // Each coordinate becomes MathUtils::Round(c, pow).
  void Round(int pow);

  Point Clone() const { return *this; }

  // "[Point: X=1, Y=2]" and "[1 2]".
  std::string ToString() const;
  std::string RangeString() const;

  // Equality where either side may be missing: the same object or equal coordinates; one missing is unequal,
  // two missing are equal.
  static bool Equal(const Point* a, const Point* b) { return a == b || (a && b && *a == *b); }

  friend bool operator==(const Point& a, const Point& b) { return a.X == b.X && a.Y == b.Y; }
  friend Point operator+(const Point& a, const Point& b) { return {a.X + b.X, a.Y + b.Y}; }
  friend Point operator-(const Point& a, const Point& b) { return {a.X - b.X, a.Y - b.Y}; }
};

inline constexpr Point Point::ZeroPoint{0, 0};

class Pointd {
 public:
  double X = 0;
  double Y = 0;

  constexpr Pointd() = default;
  // Also takes floats and ints.
  constexpr Pointd(double x, double y) : X(x), Y(y) {}
  constexpr explicit Pointd(const Point& p) : X(p.X), Y(p.Y) {}
};

}  // namespace freerun
