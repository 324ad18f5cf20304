#pragma once
// The single-precision 3-D vector of level objects and move data. A value type: in-place methods change
// this vector and return it so calls chain; operators and Clone make new values.

#include <optional>
#include <string>

#include <pugixml.hpp>

#include "foundation/geometry/point.h"

namespace freerun {

class Vector3f {
 public:
  float X = 0;
  float Y = 0;
  float Z = 0;

  constexpr Vector3f() = default;
  constexpr Vector3f(float x, float y, float z) : X(x), Y(y), Z(z) {}

  // From an element's "X" and "Y" attributes (Z 0); no element gives nothing. A missing or malformed
  // attribute throws ContentError "Error : parse X error type" (or Y).
  static std::optional<Vector3f> Create(pugi::xml_node node);

  // Forward is (0, 1, 0), the same as Up: callers depend on it.
  static constexpr Vector3f Right() { return {1, 0, 0}; }
  static constexpr Vector3f Up() { return {0, 1, 0}; }
  static constexpr Vector3f Forward() { return {0, 1, 0}; }
  static constexpr Vector3f Zero() { return {0, 0, 0}; }
  static constexpr Vector3f One() { return {1, 1, 1}; }

  float Length() const;
  float LengthXY() const;

  static float Distance(const Vector3f& v1, const Vector3f& v2);
  float Distance(const Vector3f& v) const;

  Vector3f& Add(float value) { return Add(value, value, value); }
  Vector3f& Add(float x, float y, float z) {
    X += x;
    Y += y;
    Z += z;
    return *this;
  }
  Vector3f& Add(const Vector3f& v) { return Add(v.X, v.Y, v.Z); }
  Vector3f& Add(const Vector3f& v, float multy) { return Add(v.X * multy, v.Y * multy, v.Z * multy); }
  // X and Y only.
  Vector3f& Add(const Point& p) { return Add(p.X, p.Y, 0); }

  Vector3f& Subtract(float value) { return Subtract(value, value, value); }
  Vector3f& Subtract(float x, float y, float z) {
    X -= x;
    Y -= y;
    Z -= z;
    return *this;
  }
  Vector3f& Subtract(const Vector3f& v) { return Subtract(v.X, v.Y, v.Z); }
  Vector3f& Subtract(const Point& p) { return Subtract(p.X, p.Y, 0); }

  Vector3f& Multiply(float factor) { return Multiply(factor, factor, factor); }
  Vector3f& Multiply(float x, float y, float z) {
    X *= x;
    Y *= y;
    Z *= z;
    return *this;
  }

  // New: this x v.
  Vector3f Cross(const Vector3f& v) const;
  // Where segment p1->p2 crosses segment p3->p4 strictly inside both (X and Y only; Z of the result 0).
  // Parallel segments and touching at an end point give nothing.
  static std::optional<Vector3f> Cross(const Vector3f& p1, const Vector3f& p2, const Vector3f& p3,
                                       const Vector3f& p4);

  static Vector3f Middle(const Vector3f& p1, const Vector3f& p2);
  static void Middle(const Vector3f& p1, const Vector3f& p2, Vector3f& result) { result = Middle(p1, p2); }
  // The foot of the perpendicular from point on the unbounded line; a zero direction gives linePoint.
  static Vector3f Closest(const Vector3f& point, const Vector3f& linePoint, const Vector3f& lineDirection);

  void Reset() { *this = Zero(); }
  // Each component becomes MathUtils::Round(c, pow); the static form rounds `vector` itself and returns it.
  static Vector3f& Round(Vector3f& vector, float pow) { return vector.Round(pow); }
  Vector3f& Round(float pow);
  // A zero vector stays zero.
  Vector3f& Normalize();
  // New: (v1 - v2) x Forward, normalized.
  static Vector3f Normal(const Vector3f& v1, const Vector3f& v2);
  // Distance(start, impulse) / Distance(start, end), after setting Z of all three to 0 in place; 0 when
  // start and end coincide, rather than a NaN or infinity.
  static float Factor(Vector3f& impulse, Vector3f& start, Vector3f& end);

  Vector3f Clone() const { return *this; }
  Vector3f& Set(const Vector3f& v) { return *this = v; }
  Vector3f& Set(float x, float y, float z) { return *this = Vector3f(x, y, z); }

  // Each component cut toward zero: 2.7 -> 2, -2.7 -> -2.
  Vector3f& RoundToInt();

  // "X=1 Y=2 Z=3".
  std::string ToString() const;

  friend Vector3f operator+(const Vector3f& v, float s) { return {v.X + s, v.Y + s, v.Z + s}; }
  friend Vector3f operator+(const Vector3f& a, const Vector3f& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
  friend Vector3f operator-(const Vector3f& v, float s) { return {v.X - s, v.Y - s, v.Z - s}; }
  friend Vector3f operator-(const Vector3f& a, const Vector3f& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
  friend Vector3f operator*(const Vector3f& v, float s) { return {v.X * s, v.Y * s, v.Z * s}; }
  // The dot product.
  friend float operator*(const Vector3f& a, const Vector3f& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
  friend bool operator==(const Vector3f& a, const Vector3f& b) = default;
};

}  // namespace freerun
