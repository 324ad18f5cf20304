/*
 * Keeps the geometry of a four-cornered shape and answers collision queries on it. The corners are
 * the source: SetProperties derives the edges, side lengths and bounding rectangle from them, so
 * code that changes a corner has to refresh those values and tell the grid, as Move and
 * ResetPosition do. Friction handles collision nodes in one call. Ground contact takes two:
 * DetectorAffiliation collects crossings and a type, then Side picks the edge from them.
 */
#include "level/runtime/quad_runner.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "character/model/detector_line.h"
#include "foundation/geometry/math_round.h"
#include "level/runtime/grid.h"

namespace freerun {

namespace {

// The single-precision 0.2 widened to double, as the push-out limit has always used it.
constexpr double kFrictionFactor = static_cast<double>(0.2f);

}  // namespace

QuadRunner::QuadRunner(const Vector3d& p1, const Vector3d& p2, const Vector3d& p3, const Vector3d& p4, bool sticky,
                       int type, std::string name)
    : Runner(static_cast<float>(p1.X), static_cast<float>(p1.Y)),
      NameHash(name.empty() ? 0 : HashCode(name)),
      Type(type),
      Sticky(sticky),
      Point1(p1),
      Point2(p2),
      Point3(p3),
      Point4(p4) {
  // Moved only now, because NameHash above still had to read the parameter.
  Name = std::move(name);
  // Linked at once so that no query can meet an empty edge before the quad is placed.
  LinkEdges();
}

void QuadRunner::LinkEdges() {
  // These are addresses of the quad's own members, so they hold only while the quad stays at its
  // place in memory.
  Edges = {Edge{&Point1, &Point2}, Edge{&Point2, &Point3}, Edge{&Point3, &Point4}, Edge{&Point4, &Point1}};
}

void QuadRunner::SetProperties() {
  LinkEdges();
  XQuad = static_cast<float>(Point1.X);
  YQuad = static_cast<float>(std::min(Point1.Y, Point2.Y));
  // Corners (0, 20), (100, 0), (100, 50), (0, 50) give YQuad 0, WidthQuad 100 and HeightQuad 50,
  // while the left side is 30 high and the right side 50.
  WidthQuad = static_cast<float>(std::fabs(std::max(Point3.X, Point4.X) - std::min(Point1.X, Point2.X)));
  HeightQuad = static_cast<float>(std::fabs(std::max(Point3.Y, Point4.Y) - std::min(Point1.Y, Point2.Y)));
  WidthQuad_T = static_cast<float>(std::fabs(Point2.X - Point1.X));
  WidthQuad_B = static_cast<float>(std::fabs(Point3.X - Point4.X));
  HeightQuad_L = static_cast<float>(std::fabs(Point1.Y - Point4.Y));
  HeightQuad_R = static_cast<float>(std::fabs(Point2.Y - Point3.Y));
  rectangle.Set(XQuad, YQuad, WidthQuad, HeightQuad);
  if (Grid* grid = grid_.Get()) grid->OnMoved(*this);
}

void QuadRunner::InitRunner(const Point& offset) {
  Runner::InitRunner(offset);
  SetProperties();
  // Recorded after the offset is applied, so a reset returns to the placed position and not to the
  // corners given to the constructor.
  DefaultPoints = {Point1, Point2, Point3, Point4};
}

void QuadRunner::Move(const Point& d) {
  Runner::Move(d);
  for (Vector3d* corner : {&Point1, &Point2, &Point3, &Point4}) corner->Add(d);
  XQuad = static_cast<float>(Point1.X);
  YQuad = static_cast<float>(std::min(Point1.Y, Point2.Y));
  rectangle.Set(XQuad, YQuad, WidthQuad, HeightQuad);
  if (Grid* grid = grid_.Get()) grid->OnMoved(*this);
}

void QuadRunner::ResetPosition() {
  Grid* grid = grid_.Get();
  // Taken out before the rectangle changes and put back once SetProperties has derived the
  // restored one.
  if (grid) grid->Remove(this);
  Point1 = DefaultPoints[0];
  Point2 = DefaultPoints[1];
  Point3 = DefaultPoints[2];
  Point4 = DefaultPoints[3];
  Runner::ResetPosition();
  SetProperties();
  if (grid) grid->Add(this);
}

void QuadRunner::Raise(const std::vector<TransformationHandler>& handlers, QuadRunner& quad) {
  // By index: a handler may attach another.
  for (std::size_t i = 0; i < handlers.size(); ++i) handlers[i](quad);
}

void QuadRunner::TransformationStart() {
  // Tested before the base call, so with overlapping transformations only the one that finds a
  // count of 0 raises the event.
  if (ActiveTransformation == 0) Raise(OnTransformationStart, *this);
  Runner::TransformationStart();
}

void QuadRunner::TransformationEnd() {
  const int before = ActiveTransformation;
  Runner::TransformationEnd();
  if (before == 1) Raise(OnTransformationEnd, *this);
}

bool QuadRunner::Hit(double x, double y, bool /*equality*/) const { return rectangle.Contains(x, y); }

void QuadRunner::CrossByEdge(const Vector3d& p1, const Vector3d& p2, std::vector<Cross>& result) const {
  for (int i = 0; i < 4; ++i) {
    if (const auto point = Vector3d::Cross(p1, p2, *Edges[i].Point1, *Edges[i].Point2)) {
      result.push_back(Cross{i, *point});
    }
  }
}

Vector3d QuadRunner::Closest(const Vector3d& v, int side) const {
  const Edge& edge = Edges[static_cast<std::size_t>(side)];
  // The edge counts as an endless line: for a top edge from (0, 0) to (100, 0), the point (150,
  // 30) gives (150, 0), beyond the corner.
  return Vector3d::Closest(v, *edge.Point1, *edge.Point2 - *edge.Point1);
}

int QuadRunner::NearestEdge(const Vector3d& v) const {
  int nearest = 0;
  double best = Vector3d::Distance(v, Closest(v, 0));
  for (int i = 1; i < 4; ++i) {
    const double distance = Vector3d::Distance(v, Closest(v, i));
    if (distance < best) {
      best = distance;
      nearest = i;
    }
  }
  return nearest;
}

// The result refers into `list`, so it is valid only until that list changes; Side takes the index
// from it at once.
const Cross& QuadRunner::MinCross(const std::vector<Cross>& list, const Vector3d& point) {
  const Cross* nearest = &list.front();
  double best = Vector3d::Distance(nearest->Point, point);
  for (std::size_t i = 1; i < list.size(); ++i) {
    const double distance = Vector3d::Distance(list[i].Point, point);
    if (distance <= best) {
      best = distance;
      nearest = &list[i];
    }
  }
  return *nearest;
}

bool QuadRunner::IsCrossIndex(const std::vector<Cross>& list1, const std::vector<Cross>& list2) {
  for (const Cross& a : list1) {
    for (const Cross& b : list2) {
      if (a.Index == b.Index) return true;
    }
  }
  return false;
}

Vector3d QuadRunner::DeltaEdge(const Vector3d& v, int side) const {
  // Accepts Side's answer for no contact, which would otherwise index outside Edges.
  if (side == -1) return Vector3d::Zero();
  return Closest(v, side) - v;
}

Vector3d* QuadRunner::GetCornerByIndex(int index) {
  // The const overload makes the choice; the cast is legitimate because this object is not const
  // here.
  return const_cast<Vector3d*>(std::as_const(*this).GetCornerByIndex(index));
}

const Vector3d* QuadRunner::GetCornerByIndex(int index) const {
  switch (index) {
    case 0:
      return &Point1;
    case 1:
      return &Point2;
    case 2:
      return &Point3;
    case 3:
      return &Point4;
    default:
      return nullptr;
  }
}

Point QuadRunner::GetSize(int sign) const { return {WidthQuad, sign <= 0 ? HeightQuad_R : HeightQuad_L}; }

// On a platform with its top at y = 0, a node going from (40, -10) to (60, 10) crosses at b = (50,
// 0), and its current position projects to a = (60, 0). Depth and slide are both 10, so the limit
// is 2: the node ends at (58, 0) with previous position (50, 0), its motion along the edge slowed
// from 20 to 8.
std::optional<QuadRunner::FrictionResult> QuadRunner::Friction(const Vector3d& pEnd, const Vector3d& pStart,
                                                              std::vector<Cross>& crossList) {
  if (!Hit(pStart, false)) return std::nullopt;
  Vector3d s = pStart;
  s.Z = 0;
  Vector3d e = pEnd;
  e.Z = 0;
  crossList.clear();
  CrossByEdge(pEnd, pStart, crossList);
  const int side = NearestEdge(e);
  // A node that was already inside has no crossing, so the foot of its previous position stands
  // in.
  const Vector3d b = crossList.empty() ? Closest(e, side) : crossList.front().Point;
  const Vector3d a = Closest(s, side);
  const double depth = (a - s).Length();
  const double slide = (a - b).Length();
  const double limit = depth * kFrictionFactor;
  // The limit is never negative, so a zero slide takes b directly and no zero vector is
  // normalized.
  const Vector3d current = slide > limit ? a + (b - a).Normalized() * limit : b;
  return FrictionResult{current, b};
}

void QuadRunner::DetectorAffiliation(DetectorLine& detector, Affiliation& result) {
  result.Clear();
  const Vector3d velocity(Velocity);
  // Side later measures from this shifted segment, so it has to get the same detector.
  detector.End.Start->Add(velocity);
  detector.End.End->Add(velocity);
  const Vector3dLine& start = detector.Start;
  const Vector3dLine& end = detector.End;
  // The first two lists hold crossings of the paths of the detector's two ends between the steps,
  // the third those of the detector itself as it lies now.
  CrossByEdge(*start.End, *end.End, result.CrossList1);
  CrossByEdge(*start.Start, *end.Start, result.CrossList2);
  CrossByEdge(*start.Start, *start.End, result.CrossList3);
  // Rounding to thousandths lets an end resting on the outline count as inside despite small
  // errors: 99.9996 becomes 100 and meets a top edge at 100.
  const bool hit1 = Hit(Math::Round(start.Start->X, 1000.0), Math::Round(start.Start->Y, 1000.0), true);
  const bool hit2 = Hit(Math::Round(start.End->X, 1000.0), Math::Round(start.End->Y, 1000.0), true);
  result.SetType(hit1, hit2);
  if (result.Type <= 0) result.Clear();
}

int QuadRunner::Side(const DetectorLine& detector, const Affiliation& affiliation, int sign) {
  const Vector3dLine& start = detector.Start;
  const Vector3dLine& end = detector.End;
  const Vector3dLine& perpendicular = detector.Perpendicular;
  switch (affiliation.Type) {
    case 1:
      // A shared edge index means that both ends passed through the same edge; it also proves
      // CrossList1 non-empty, as MinCross requires.
      if (IsCrossIndex(affiliation.CrossList1, affiliation.CrossList2)) {
        return MinCross(affiliation.CrossList1, *end.Start).Index;
      }
      break;
    case 2:
      sideCrosses_.clear();
      // The segment from this end to the perpendicular's is tried first; the crossings of the
      // end's path serve only when it meets no edge.
      CrossByEdge(*start.End, *perpendicular.End, sideCrosses_);
      return MinCross(sideCrosses_.empty() ? affiliation.CrossList1 : sideCrosses_, *end.End).Index;
    case 3:
      sideCrosses_.clear();
      CrossByEdge(*start.Start, *perpendicular.Start, sideCrosses_);
      return MinCross(sideCrosses_.empty() ? affiliation.CrossList2 : sideCrosses_, *end.Start).Index;
    case 4:
    case 5:
      break;
    default:
      return -1;
  }
  // Touching without a telling crossing: the side the detector faces.
  switch (detector.Type) {
    case DetectorLine::DetectorType::Vertical:
      // A figure facing right meets the quad's left edge, 3, and one facing left its right edge,
      // 1.
      return sign == 1 ? 3 : 1;
    case DetectorLine::DetectorType::Horizontal:
      return 0;
  }
  return -1;
}

void QuadRunner::SetTempPoint(int frames) {
  // DetectorAffiliation uses this value, so it has to be set before the step's detectors are
  // tested.
  Velocity = TweenPosition.ToVector3f();
  if (frames != 0) SetProperties();
}

}  // namespace freerun
