#pragma once
// Double-precision geometry of the character simulation and the level: Vector3d (a 3-D point or vector),
// Vector3dStruct (its twin whose mutators return nothing), Vector3dLine (a segment between two shared
// vectors, the base of a skeleton node) and Vector3dList (a list that reuses its vectors).
// The simulation is planar in practice: segment operations ignore Z.

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "foundation/geometry/point.h"
#include "foundation/geometry/vector3f.h"

namespace freerun {

class Vector3dStruct;

class Vector3d {
 public:
  // The multiplier of the Floor setters: seven decimal places.
  static constexpr double Pow = 10000000.0;

  double X = 0;
  double Y = 0;
  double Z = 0;

  constexpr Vector3d() = default;
  // Also takes floats and ints.
  constexpr Vector3d(double x, double y, double z = 0) : X(x), Y(y), Z(z) {}
  // Widening, so every operation taking a Vector3d also takes a Vector3f.
  constexpr Vector3d(const Vector3f& v) : X(v.X), Y(v.Y), Z(v.Z) {}

  // Reading returns the field as stored; writing stores the value rounded to seven decimal places,
  // floor(v * Pow + 0.5) / Pow.
  double FloorX() const { return X; }
  double FloorY() const { return Y; }
  double FloorZ() const { return Z; }
  void SetFloorX(double value);
  void SetFloorY(double value);
  void SetFloorZ(double value);

  // Forward is (0, 1, 0), the same as Up: callers depend on it.
  static constexpr Vector3d Right() { return {1, 0, 0}; }
  static constexpr Vector3d Up() { return {0, 1, 0}; }
  static constexpr Vector3d Forward() { return {0, 1, 0}; }
  static constexpr Vector3d Zero() { return {0, 0, 0}; }
  static constexpr Vector3d One() { return {1, 1, 1}; }

  double Length() const;
  // New: this scaled to length 1; a zero vector gives a zero vector.
  Vector3d Normalized() const;

  static double Distance(const Vector3d& v1, const Vector3d& v2);
  double Distance(const Vector3d& v) const;

  // In place; each returns this vector so calls chain.
  Vector3d& Add(double value) { return Add(value, value, value); }
  Vector3d& Add(double x, double y, double z) {
    X += x;
    Y += y;
    Z += z;
    return *this;
  }
  Vector3d& Add(const Vector3d& v) { return Add(v.X, v.Y, v.Z); }
  // this + v * multy.
  Vector3d& Add(const Vector3d& v, double multy) { return Add(v.X * multy, v.Y * multy, v.Z * multy); }
  // X and Y only.
  Vector3d& Add(const Point& p) { return Add(p.X, p.Y, 0); }
  Vector3d& Add(const Pointd& p) { return Add(p.X, p.Y, 0); }

  Vector3d& Subtract(double value) { return Subtract(value, value, value); }
  Vector3d& Subtract(double x, double y, double z) {
    X -= x;
    Y -= y;
    Z -= z;
    return *this;
  }
  Vector3d& Subtract(const Vector3d& v) { return Subtract(v.X, v.Y, v.Z); }
  Vector3d& Subtract(const Point& p) { return Subtract(p.X, p.Y, 0); }
  Vector3d& Subtract(const Pointd& p) { return Subtract(p.X, p.Y, 0); }

  Vector3d& Multiply(double factor) { return Multiply(factor, factor, factor); }
  Vector3d& Multiply(double x, double y, double z) {
    X *= x;
    Y *= y;
    Z *= z;
    return *this;
  }

  // New: this x v.
  Vector3d Cross(const Vector3d& v) const;
  // Where segment v1->v2 crosses segment v3->v4 strictly inside both (X and Y only; Z of the result 0).
  // Parallel or degenerate segments, and segments touching at an end point, give nothing.
  static std::optional<Vector3d> Cross(const Vector3d& v1, const Vector3d& v2, const Vector3d& v3,
                                       const Vector3d& v4);

  static Vector3d Middle(const Vector3d& v1, const Vector3d& v2);
  static void Middle(const Vector3d& v1, const Vector3d& v2, Vector3d& result) { result = Middle(v1, v2); }
  // The foot of the perpendicular from point on the unbounded line; a zero direction gives linePoint.
  static Vector3d Closest(const Vector3d& point, const Vector3d& linePoint, const Vector3d& lineDirection);

  void Reset() { *this = Zero(); }
  // Each component becomes Math::Round(c, pow); the static form rounds `vector` itself and returns it.
  static Vector3d& Round(Vector3d& vector, double pow) { return vector.Round(pow); }
  Vector3d& Round(double pow);
  // A zero vector stays zero.
  Vector3d& Normalize();
  // New: (v1 - v2) x Forward, normalized.
  static Vector3d Normal(const Vector3d& v1, const Vector3d& v2);
  // Distance(start, impulse) / Distance(start, end), after setting Z of all three to 0 in place (a shared
  // node position passed here is changed); 0 when start and end coincide, rather than a NaN or infinity.
  static double Factor(Vector3d& impulse, Vector3d& start, Vector3d& end);

  Vector3d Clone() const { return *this; }
  Vector3d& Set(const Vector3d& v) { return *this = v; }
  Vector3d& Set(double x, double y, double z) { return *this = Vector3d(x, y, z); }
  void Set(const Vector3dStruct& v);

  // Narrowing to float.
  Vector3f ToVector3f() const;

  friend Vector3d operator+(const Vector3d& v, double s) { return {v.X + s, v.Y + s, v.Z + s}; }
  friend Vector3d operator+(const Vector3d& a, const Vector3d& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
  friend Vector3d operator-(const Vector3d& v, double s) { return {v.X - s, v.Y - s, v.Z - s}; }
  friend Vector3d operator-(const Vector3d& a, const Vector3d& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
  friend Vector3d operator*(const Vector3d& v, double s) { return {v.X * s, v.Y * s, v.Z * s}; }
  // The dot product.
  friend double operator*(const Vector3d& a, const Vector3d& b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
  friend bool operator==(const Vector3d& a, const Vector3d& b) = default;
};

// The value twin of Vector3d for intermediate results: every mutator changes the value and returns nothing.
class Vector3dStruct {
 public:
  static constexpr double Pow = Vector3d::Pow;

  double X = 0;
  double Y = 0;
  double Z = 0;

  constexpr Vector3dStruct() = default;
  // Also takes floats.
  constexpr Vector3dStruct(double x, double y, double z = 0) : X(x), Y(y), Z(z) {}
  constexpr explicit Vector3dStruct(const Vector3d& v) : X(v.X), Y(v.Y), Z(v.Z) {}

  double FloorX() const { return X; }
  double FloorY() const { return Y; }
  double FloorZ() const { return Z; }
  void SetFloorX(double value);
  void SetFloorY(double value);
  void SetFloorZ(double value);

  double Length() const;

  void Add(double value) { Add(value, value, value); }
  void Add(double x, double y, double z) {
    X += x;
    Y += y;
    Z += z;
  }
  void Add(const Vector3d& v) { Add(v.X, v.Y, v.Z); }
  void Add(const Vector3d& v, double multy) { Add(v.X * multy, v.Y * multy, v.Z * multy); }
  void Add(const Vector3dStruct& v) { Add(v.X, v.Y, v.Z); }
  void Add(const Point& p) { Add(p.X, p.Y, 0); }
  void Add(const Pointd& p) { Add(p.X, p.Y, 0); }

  void Subtract(const Vector3d& v) { Add(-v.X, -v.Y, -v.Z); }
  void Subtract(const Vector3dStruct& v) { Add(-v.X, -v.Y, -v.Z); }

  void Multiply(double factor) {
    X *= factor;
    Y *= factor;
    Z *= factor;
  }

  static Vector3dStruct Middle(const Vector3d& v1, const Vector3d& v2) {
    return Vector3dStruct(Vector3d::Middle(v1, v2));
  }
  static Vector3dStruct Closest(const Vector3d& point, const Vector3d& linePoint, const Vector3d& lineDirection) {
    return Vector3dStruct(Vector3d::Closest(point, linePoint, lineDirection));
  }
  // The rounded components of `vector`, which itself is left unchanged.
  static Vector3dStruct Round(const Vector3d& vector, double pow);

  void Set(const Vector3d& v) { *this = Vector3dStruct(v); }

  // The dot product.
  friend double operator*(const Vector3dStruct& a, const Vector3dStruct& b) {
    return a.X * b.X + a.Y * b.Y + a.Z * b.Z;
  }
  friend bool operator==(const Vector3dStruct& a, const Vector3dStruct& b) = default;
};

// Drawing colour of a segment, four floats in 0..1.
struct LineColor {
  float R = 0;
  float G = 0;
  float B = 0;
  float A = 1;
};

// A segment between two vectors that may be shared with other objects (a skeleton node's ends are the
// skeleton's joint positions).
// Ownership: the two-point constructor and Set on an empty line make vectors that the line owns and
// frees; anything assigned to Start or End afterwards belongs to the caller and must outlive its use here.
// Reassigning Start or End never frees anything before the line itself goes.
class Vector3dLine {
 public:
  Vector3d* Start = nullptr;
  Vector3d* End = nullptr;
  // Drawing width.
  double Stroke = 1;
  LineColor Color;

  // Start and End stay empty until assigned.
  Vector3dLine() = default;
  // Start and End are new owned copies of the two points.
  Vector3dLine(const Vector3d& start, const Vector3d& end);
  virtual ~Vector3dLine() = default;
  // Moving keeps the owned vectors where they are, so Start and End stay valid.
  Vector3dLine(Vector3dLine&&) = default;
  Vector3dLine& operator=(Vector3dLine&&) = default;

  // Distance between Start and End; both must be set.
  double Distance() const;
  // Copies the two points into the existing Start and End (an empty end gets an owned vector).
  void Set(const Vector3d& start, const Vector3d& end);
  void SetZerroOnZ();

  static std::optional<Vector3d> CrossLine(const Vector3dLine& line1, const Vector3dLine& line2);
  // True when segment point1->point2 crosses this segment strictly inside both (X and Y only).
  bool CroosLine(const Point& point1, const Point& point2) const;

 private:
  std::unique_ptr<Vector3d> ownedStart_;
  std::unique_ptr<Vector3d> ownedEnd_;
};

// A list of vectors that keeps every vector it has made, so clearing and refilling it each step allocates
// only while it grows past its largest size so far. The list copies what it is given and never keeps the
// caller's vector.
class Vector3dList {
 public:
  // Entries in use.
  int size() const { return size_; }

  void Add(const Vector3d& vector);
  // The pooled vector itself. The index is checked against the pool, not against size(): an index at or
  // above size() but inside the pool gives a stale vector; outside the pool throws std::out_of_range.
  Vector3d& operator[](int index) { return *pool_.at(static_cast<std::size_t>(index)); }
  const Vector3d& operator[](int index) const { return *pool_.at(static_cast<std::size_t>(index)); }
  // Marks every entry unused and keeps the vectors for reuse.
  void Clear() { size_ = 0; }
  // Vectors made so far.
  int PoolSize() const { return static_cast<int>(pool_.size()); }

 private:
  // Each vector lives in its own allocation so references handed out stay valid while the pool grows.
  std::vector<std::unique_ptr<Vector3d>> pool_;
  int size_ = 0;
};

}  // namespace freerun
