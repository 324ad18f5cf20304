#pragma once
// The four-cornered shape of the level: platforms and trapezoids that figures stand on, run against and
// slide along, and the zones (trigger zones, areas) that only sense presence. It answers the geometric
// questions of the collision pass: is a point inside, where does a segment cross the outline, which edge is
// nearest, how far is a node pushed out, and how a ground detector meets it.
//
// Corners: P1 top-left, P2 top-right, P3 bottom-right, P4 bottom-left (the level is y-down). Edges hold the
// corner objects themselves, so they follow the corners: 0 is P1->P2 (top), 1 P2->P3 (right), 2 P3->P4
// (bottom), 3 P4->P1 (left).

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "character/model/collision.h"
#include "engine/ref.h"
#include "foundation/geometry/rectangle.h"
#include "foundation/geometry/vector3d.h"
#include "level/build/runner.h"
#include "level/runtime/affiliation.h"
#include "level/runtime/quad_set.h"

namespace freerun {

class AreaRunner;
class DetectorLine;
class Grid;
struct GridRecord;

class QuadRunner : public Runner {
 public:
  using TransformationHandler = std::function<void(QuadRunner&)>;

  // The position is (p1.x, p1.y); the corners are kept as given.
  QuadRunner(const Vector3d& p1, const Vector3d& p2, const Vector3d& p3, const Vector3d& p4, bool sticky,
             int type, std::string name);

  std::string_view ClassName() const override { return "QuadRunner"; }
  // The area this quad is, if it is one: asked of every quad a figure meets in every step, where a cast
  // would cost a walk of the class tree.
  virtual AreaRunner* AsArea() { return nullptr; }

  // --- Placement and movement -------------------------------------------------------------------
  // Moves by the owning object's position, derives the geometry and records the default corners.
  void InitRunner(const Point& offset) override;
  // Moves the position and every corner by d; the bounding box follows with its size unchanged.
  void Move(const Point& d) override;
  // Restores the default corners, leaving and re-entering the grid that holds the quad.
  void ResetPosition() override;
  // A quad has no per-step work.
  bool Render() override { return true; }
  // The first running transformation raises OnTransformationStart, the end of the last raises
  // OnTransformationEnd.
  void TransformationStart() override;
  void TransformationEnd() override;

  // --- Point tests -------------------------------------------------------------------------------
  // The bounding rectangle's inclusive test; `equality` matters only for trapezoids.
  virtual bool Hit(double x, double y, bool equality) const;
  bool Hit(const Vector3d& p, bool equality) const { return Hit(p.X, p.Y, equality); }

  // --- Edge and segment queries (on the current corners) -------------------------------------------
  // Appends the crossings of segment p1p2 with the edges, in edge-index order; touching at an end point
  // or running parallel is no crossing. `result` is not cleared.
  void CrossByEdge(const Vector3d& p1, const Vector3d& p2, std::vector<Cross>& result) const;
  // The foot of the perpendicular from v on the line through edge `side` (0..3).
  Vector3d Closest(const Vector3d& v, int side) const;
  // The edge whose line is nearest to v; the lower index on equal distances.
  int NearestEdge(const Vector3d& v) const;
  // The crossing of a non-empty list nearest to `point`; the later one on equal distances.
  static const Cross& MinCross(const std::vector<Cross>& list, const Vector3d& point);
  // Some crossing of list1 has the edge index of some crossing of list2.
  static bool IsCrossIndex(const std::vector<Cross>& list1, const std::vector<Cross>& list2);
  // The offset from v to the line of edge `side`; zero for side -1.
  Vector3d DeltaEdge(const Vector3d& v, int side) const;
  // P1 for a positive sign, otherwise P2.
  Vector3d& Corner(int sign) { return sign > 0 ? Point1 : Point2; }
  const Vector3d& Corner(int sign) const { return sign > 0 ? Point1 : Point2; }
  // P1..P4 for 0..3; nothing for other values.
  Vector3d* GetCornerByIndex(int index);
  const Vector3d* GetCornerByIndex(int index) const;
  // (WidthQuad, the right side's height for sign <= 0, else the left side's).
  Point GetSize(int sign) const;

  // --- Character contacts ------------------------------------------------------------------------
  // The push-out of a collision node with current position pStart and previous position pEnd: nothing
  // when pStart is outside; otherwise the line (new current, new previous), both on the line of the edge
  // nearest the previous position, the slide along it at most 0.2 of the depth. Fills crossList.
  // A value pair rather than a Vector3dLine, so the push-out allocates nothing on the collision pass.
  struct FrictionResult {
    Vector3d Start;  ///< the node's new current position
    Vector3d End;    ///< the node's new previous position
  };
  std::optional<FrictionResult> Friction(const Vector3d& pEnd, const Vector3d& pStart, std::vector<Cross>& crossList);
  // Fills `result` for a ground detector. Shifts the detector's previous segment by Velocity in place,
  // so that it is seen relative to the moving quad.
  void DetectorAffiliation(DetectorLine& detector, Affiliation& result);
  // The edge index the detector touches, or -1; `sign` is the figure's facing (+1 right, -1 left).
  int Side(const DetectorLine& detector, const Affiliation& affiliation, int sign);
  // Velocity := the movement of this step; a non-zero frame count also refreshes the derived geometry.
  void SetTempPoint(int frames);
  // The quad keeps no temporary corners, so there is nothing to restore.
  void RecoveryPoints() {}

  // Edges, bounding box and side lengths from the current corners.
  void SetProperties();

  // --- Fields ------------------------------------------------------------------------------------
  // Hash of Name (Runner::HashCode); 0 when the name is empty.
  int NameHash = 0;
  // Slope kind: 0 for platforms, the element's type for trapezoids, 1 for areas.
  int Type = 0;
  float XQuad = 0;
  float YQuad = 0;
  float WidthQuad = 0;
  float HeightQuad = 0;
  // A figure standing on it is carried along by its movement.
  bool Sticky = false;
  float HeightQuad_L = 0;
  float HeightQuad_R = 0;
  float WidthQuad_T = 0;
  float WidthQuad_B = 0;
  std::array<Edge, 4> Edges;
  Vector3d Point1;
  Vector3d Point2;
  Vector3d Point3;
  Vector3d Point4;
  // The corners when placed; a reset restores them.
  std::array<Vector3d, 4> DefaultPoints;
  // The displacement during the current step.
  Vector3f Velocity;
  // The bounding rectangle, rewritten in place for the quad's whole life (by SetProperties and Move only,
  // which tell the grid, so that it finds a moving quad where it is).
  Rectangle rectangle;
  std::vector<TransformationHandler> OnTransformationStart;
  std::vector<TransformationHandler> OnTransformationEnd;

 private:
  friend class Grid;

  void LinkEdges();
  static void Raise(const std::vector<TransformationHandler>& handlers, QuadRunner& quad);

  // The grid that holds the quad and its record there (set by the grid when it first sees the quad; the
  // record is the grid's, so it is used only while the grid lives).
  engine::Ref<Grid> grid_;
  GridRecord* gridRecord_ = nullptr;
  // Reused by Side.
  std::vector<Cross> sideCrosses_;
};

}  // namespace freerun
