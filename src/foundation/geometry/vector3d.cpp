/*
 * Does the double-precision arithmetic behind vectors, segments and the reusable vector list.
 * Segment crossing, closest point, normalizing and Factor are passed on to the vector_math
 * templates, which the float vector uses as well, so a change there reaches both precisions.
 * Methods that return a reference change their object in place; the ones returning a vector by
 * value build a new one. A line reaches its ends through raw pointers, so writing through it
 * changes vectors that other objects may hold.
 */
#include "foundation/geometry/vector3d.h"

#include <cassert>
#include <cmath>

#include "foundation/geometry/math_round.h"
#include "foundation/geometry/vector_math.h"

namespace freerun {

// The product with Pow is rounded, then divided back: 0.123456789 becomes 1234567.89, then
// 1234568, then 0.1234568.
void Vector3d::SetFloorX(double value) { X = Math::Round(value, Pow); }
void Vector3d::SetFloorY(double value) { Y = Math::Round(value, Pow); }
void Vector3d::SetFloorZ(double value) { Z = Math::Round(value, Pow); }

double Vector3d::Length() const { return std::sqrt(X * X + Y * Y + Z * Z); }

Vector3d Vector3d::Normalized() const { return Clone().Normalize(); }

double Vector3d::Distance(const Vector3d& v1, const Vector3d& v2) { return (v1 - v2).Length(); }

double Vector3d::Distance(const Vector3d& v) const { return (*this - v).Length(); }

Vector3d Vector3d::Cross(const Vector3d& v) const {
  return {Y * v.Z - Z * v.Y, Z * v.X - X * v.Z, X * v.Y - Y * v.X};
}

std::optional<Vector3d> Vector3d::Cross(const Vector3d& v1, const Vector3d& v2, const Vector3d& v3,
                                        const Vector3d& v4) {
  return vector_math::CrossSegments(v1, v2, v3, v4);
}

Vector3d Vector3d::Middle(const Vector3d& v1, const Vector3d& v2) { return v1 + (v2 - v1) * 0.5; }

Vector3d Vector3d::Closest(const Vector3d& point, const Vector3d& linePoint, const Vector3d& lineDirection) {
  return vector_math::Closest(point, linePoint, lineDirection);
}

Vector3d& Vector3d::Round(double pow) {
  X = Math::Round(X, pow);
  Y = Math::Round(Y, pow);
  Z = Math::Round(Z, pow);
  return *this;
}

Vector3d& Vector3d::Normalize() { return vector_math::Normalize(*this); }

// With v1 - v2 = (3, 0, 0) the cross product is (0, 0, 3), normalized to (0, 0, 1). A difference
// along Y alone gives the zero vector.
Vector3d Vector3d::Normal(const Vector3d& v1, const Vector3d& v2) { return (v1 - v2).Cross(Forward()).Normalize(); }

double Vector3d::Factor(Vector3d& impulse, Vector3d& start, Vector3d& end) {
  return vector_math::Factor(impulse, start, end);
}

void Vector3d::Set(const Vector3dStruct& v) { Set(v.X, v.Y, v.Z); }

Vector3f Vector3d::ToVector3f() const {
  return {static_cast<float>(X), static_cast<float>(Y), static_cast<float>(Z)};
}

void Vector3dStruct::SetFloorX(double value) { X = Math::Round(value, Pow); }
void Vector3dStruct::SetFloorY(double value) { Y = Math::Round(value, Pow); }
void Vector3dStruct::SetFloorZ(double value) { Z = Math::Round(value, Pow); }

double Vector3dStruct::Length() const { return std::sqrt(X * X + Y * Y + Z * Z); }

Vector3dStruct Vector3dStruct::Round(const Vector3d& vector, double pow) {
  return Vector3dStruct(vector.Clone().Round(pow));
}

Vector3dLine::Vector3dLine(const Vector3d& start, const Vector3d& end)
    : ownedStart_(std::make_unique<Vector3d>(start)), ownedEnd_(std::make_unique<Vector3d>(end)) {
  Start = ownedStart_.get();
  End = ownedEnd_.get();
}

double Vector3dLine::Distance() const {
  assert(Start && End);
  return Vector3d::Distance(*Start, *End);
}

void Vector3dLine::Set(const Vector3d& start, const Vector3d& end) {
  // Only a null end gets a new vector; otherwise the copy goes into the vector already there, and
  // whoever shares it sees the new position.
  if (!Start) Start = (ownedStart_ = std::make_unique<Vector3d>()).get();
  if (!End) End = (ownedEnd_ = std::make_unique<Vector3d>()).get();
  Start->Set(start);
  End->Set(end);
}

void Vector3dLine::SetZerroOnZ() {
  assert(Start && End);
  Start->Z = 0;
  End->Z = 0;
}

std::optional<Vector3d> Vector3dLine::CrossLine(const Vector3dLine& line1, const Vector3dLine& line2) {
  assert(line1.Start && line1.End && line2.Start && line2.End);
  return Vector3d::Cross(*line1.Start, *line1.End, *line2.Start, *line2.End);
}

bool Vector3dLine::CroosLine(const Point& point1, const Point& point2) const {
  assert(Start && End);
  return vector_math::CrossSegments(Vector3d(point1.X, point1.Y), Vector3d(point2.X, point2.Y), *Start, *End)
      .has_value();
}

void Vector3dList::Add(const Vector3d& vector) {
  // After three adds, Clear and one more add, the pool still holds three vectors and entry 0 is
  // overwritten, so a reference taken to it before Clear now shows the new value.
  if (static_cast<std::size_t>(size_) == pool_.size()) {
    pool_.push_back(std::make_unique<Vector3d>(vector));
  } else {
    pool_[static_cast<std::size_t>(size_)]->Set(vector);
  }
  ++size_;
}

}  // namespace freerun
