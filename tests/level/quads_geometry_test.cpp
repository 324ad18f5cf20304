// Quad geometry: point tests, edge crossings, nearest edges and the derived box and side lengths.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "level/runtime/platform_runner.h"
#include "level/runtime/trapezoid_runner.h"

namespace freerun {
namespace {

// A placed platform, by default from (0, 0) to (100, 50).
std::unique_ptr<PlatformRunner> MakePlatform(float width = 100, float height = 50) {
  auto platform = std::make_unique<PlatformRunner>("p", 0, 0, width, height, false);
  // Placement with a zero offset keeps the top-left corner at the origin.
  platform->InitRunner({0, 0});
  return platform;
}

// A point with the two answers expected from Hit: `inside` with the equality flag false,
// `insideWithEquality` with it true.
struct HitCase {
  double x, y;
  bool inside, insideWithEquality;
};

TEST(QuadsHit, PlatformUsesItsInclusiveBox) {
  const auto platform = MakePlatform();
  // The two expectations agree in each row: a platform counts its border as inside whether or not
  // equality is asked for.
  const HitCase cases[] = {
      {50, 0, true, true},     // on the top edge
      {50, -1, false, false},  // one unit above it
      {0, 0, true, true},      // corner
      {100, 50, true, true},   // opposite corner
      {50, 25, true, true},
      {100.5, 25, false, false},
      {50, 50.5, false, false},
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    // The coordinate overload is called without equality and the vector overload with it, so both
    // get exercised.
    EXPECT_EQ(platform->Hit(c.x, c.y, false), c.inside);
    EXPECT_EQ(platform->Hit(Vector3d(c.x, c.y), true), c.insideWithEquality);
  }
}

TEST(QuadsHit, TrapezoidTestsAgainstItsSlantedTop) {
  // Left side 50 tall, right side 20: the top edge runs from (0, 0) to (100, 30).
  TrapezoidRunner trapezoid("t", 1, 0, 0, 100, 50, 20, false);
  trapezoid.InitRunner({0, 0});
  // Unlike a platform, a trapezoid counts its border only when equality is asked for. The top lies
  // at y = 0.3 * x, so (50, 15) is exactly on it. Being on an edge's endless line is not enough,
  // as (-10, -3) shows.
  const HitCase cases[] = {
      {50, 40, true, true},
      {95, 25, false, false},  // above the top edge, which lies at y = 28.5 here
      {95, 29, true, true},
      {50, 15, false, true},  // on the top edge
      {50, 50, false, true},  // on the bottom edge
      {0, 25, false, true},   // on the left side
      {0, 0, false, true},    // corner
      {101, 40, false, false},
      {-10, -3, false, false},  // on the top edge's line, outside the quad
      {50, 5, false, false},    // inside the box but above the slant
  };
  for (const HitCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
    EXPECT_EQ(trapezoid.Hit(c.x, c.y, false), c.inside);
    EXPECT_EQ(trapezoid.Hit(Vector3d(c.x, c.y), true), c.insideWithEquality);
  }
}

TEST(QuadsGeometry, PlacementDerivesTheBoxAndSides) {
  TrapezoidRunner trapezoid("t", 2, 10, 5, 100, 50, 20, true);
  // The object's offset is added to the constructor's position: (10, 5) + (100, 200) = (110, 205).
  trapezoid.InitRunner({100, 200});
  EXPECT_EQ(trapezoid.Point1, Vector3d(110, 205));
  // The bottom is level at 205 + 50 = 255, and the right side is 20 tall, so its top corner is at
  // 255 - 20 = 235.
  EXPECT_EQ(trapezoid.Point2, Vector3d(210, 235));
  EXPECT_EQ(trapezoid.Point3, Vector3d(210, 255));
  EXPECT_EQ(trapezoid.Point4, Vector3d(110, 255));
  // The box takes the taller side as its height, so it also covers the empty corner above the
  // slant.
  EXPECT_EQ(trapezoid.rectangle, Rectangle(110, 205, 100, 50));
  // The top width is the horizontal extent, 100, not the slanted length of about 104.
  EXPECT_EQ(trapezoid.WidthQuad_T, 100);
  EXPECT_EQ(trapezoid.WidthQuad_B, 100);
  EXPECT_EQ(trapezoid.HeightQuad_L, 50);
  EXPECT_EQ(trapezoid.HeightQuad_R, 20);
  // A sign of 1 selects the height of the left side; -1 and 0 both select the right side.
  EXPECT_EQ(trapezoid.GetSize(1).Y, 50);
  EXPECT_EQ(trapezoid.GetSize(-1).Y, 20);
  EXPECT_EQ(trapezoid.GetSize(0).Y, 20);
  EXPECT_EQ(trapezoid.GetSize(1).X, 100);
  EXPECT_EQ(trapezoid.Type, 2);
  EXPECT_TRUE(trapezoid.Sticky);
  EXPECT_EQ(trapezoid.TypeClass, RunnerType::Platform);
  EXPECT_EQ(trapezoid.Position(), Vector3f(110, 205, 0));
}

TEST(QuadsGeometry, CornersAreTheQuadsOwnObjects) {
  const auto owned = MakePlatform();
  PlatformRunner& platform = *owned;
  // Addresses are compared, not coordinates: callers get the quad's own corners, and an index
  // outside 0 to 3 gives null.
  EXPECT_EQ(platform.GetCornerByIndex(0), &platform.Point1);
  EXPECT_EQ(platform.GetCornerByIndex(1), &platform.Point2);
  EXPECT_EQ(platform.GetCornerByIndex(2), &platform.Point3);
  EXPECT_EQ(platform.GetCornerByIndex(3), &platform.Point4);
  EXPECT_EQ(platform.GetCornerByIndex(-1), nullptr);
  EXPECT_EQ(platform.GetCornerByIndex(4), nullptr);
  // Corner takes a sign rather than an index: 1 gives the top-left corner, 0 and -1 the top-right
  // one.
  EXPECT_EQ(&platform.Corner(1), &platform.Point1);
  EXPECT_EQ(&platform.Corner(0), &platform.Point2);
  EXPECT_EQ(&platform.Corner(-1), &platform.Point2);
  // Edge i runs from corner i to the next one, and edge 3 closes the loop back to Point1. Because
  // edges point at the corners, they follow when a corner's coordinates change in place.
  const Vector3d* edgeEnds[4][2] = {{&platform.Point1, &platform.Point2},
                                    {&platform.Point2, &platform.Point3},
                                    {&platform.Point3, &platform.Point4},
                                    {&platform.Point4, &platform.Point1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(platform.Edges[i].Point1, edgeEnds[i][0]) << i;
    EXPECT_EQ(platform.Edges[i].Point2, edgeEnds[i][1]) << i;
  }
}

TEST(QuadsGeometry, TextFormAndNameHash) {
  PlatformRunner platform("Ledge", 10.5f, 20, 100, 50, false);
  platform.InitRunner({0, 0});
  // The text is matched exactly: 10.5 keeps its fraction, whole numbers print without one, and no
  // separator stands between y, w and h.
  EXPECT_EQ(platform.ToString(), "[platform:(x=10.5,y=20w=100h=50)]");
  EXPECT_EQ(platform.NameHash, Runner::HashCode("Ledge"));
  EXPECT_EQ(platform.Name, "Ledge");
  EXPECT_EQ(PlatformRunner("", 0, 0, 1, 1, false).NameHash, 0);
}

// A path and the crossings expected from it, each an edge index with a point.
struct CrossCase {
  const char* what;
  Vector3d from, to;
  std::vector<Cross> expected;
};

TEST(QuadsCrossByEdge, CrossingsComeInEdgeOrder) {
  const auto platform = MakePlatform();
  // The order follows the edge index, not the direction of travel, so the upward path still lists
  // the top first. Passing exactly through a corner, ending on an edge or running along it gives
  // no crossing.
  const CrossCase cases[] = {
      {"down through top and bottom", {50, -10}, {50, 60}, {{0, {50, 0}}, {2, {50, 50}}}},
      {"up through bottom and top", {50, 60}, {50, -10}, {{0, {50, 0}}, {2, {50, 50}}}},
      {"right to left", {120, 25}, {-20, 25}, {{1, {100, 25}}, {3, {0, 25}}}},
      {"into the right side", {120, 10}, {90, 10}, {{1, {100, 10}}}},
      {"exactly through a corner", {-10, -10}, {10, 10}, {}},
      {"ending on the top edge", {50, -10}, {50, 0}, {}},
      {"wholly inside", {10, 10}, {90, 40}, {}},
      {"along the top edge", {-10, 0}, {110, 0}, {}},
  };
  for (const CrossCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Cross> result;
    platform->CrossByEdge(c.from, c.to, result);
    // An assertion that stops the test here keeps the loop below from reading past the expected
    // list.
    ASSERT_EQ(result.size(), c.expected.size());
    for (size_t i = 0; i < result.size(); ++i) {
      EXPECT_EQ(result[i].Index, c.expected[i].Index);
      EXPECT_NEAR(result[i].Point.X, c.expected[i].Point.X, 1e-9);
      EXPECT_NEAR(result[i].Point.Y, c.expected[i].Point.Y, 1e-9);
    }
  }
}

TEST(QuadsCrossByEdge, AppendsToWhatTheListHolds) {
  const auto platform = MakePlatform();
  std::vector<Cross> result{{7, {1, 1}}};
  // Nothing is cleared, so one list can collect several paths; a caller that wants only this
  // path's crossings must empty it first.
  platform->CrossByEdge({50, -10}, {50, 10}, result);
  ASSERT_EQ(result.size(), 2u);
  EXPECT_EQ(result[0].Index, 7);
  EXPECT_EQ(result[1].Index, 0);
}

TEST(QuadsEdges, NearestEdgeAndTheOffsetToIt) {
  const auto owned = MakePlatform(100, 100);
  const PlatformRunner& square = *owned;
  // Distances are measured to the endless line through each edge. For (150, -5) they are 5, 50,
  // 105 and 150, so the top wins although the point is beyond its end. On a tie the lower index
  // wins.
  const struct {
    Vector3d v;
    int edge;
  } cases[] = {
      {{50, 50}, 0},    // all four equal: the lowest index
      {{50, 95}, 2},
      {{98, 50}, 1},
      {{1, 50}, 3},
      {{95, 95}, 1},    // right and bottom equal
      {{5, 95}, 2},     // bottom and left equal
      {{150, -5}, 0},   // outside: distance to the edge's line
  };
  for (const auto& c : cases) {
    EXPECT_EQ(square.NearestEdge(c.v), c.edge) << c.v.X << "," << c.v.Y;
  }
  EXPECT_EQ(square.Closest({150, -5}, 0), Vector3d(150, 0));  // beyond the edge, on its line
  EXPECT_EQ(square.Closest({30, 40}, 1), Vector3d(100, 40));
  // The offset leads from the point to its closest point on the edge: (0, 40) - (30, 40) = (-30,
  // 0).
  EXPECT_EQ(square.DeltaEdge({30, 40}, 3), Vector3d(-30, 0));
  // An invalid edge gives a zero offset, the same result as for a point already on the edge.
  EXPECT_EQ(square.DeltaEdge({30, 40}, -1), Vector3d::Zero());
}

TEST(QuadsEdges, MinCrossPrefersTheLaterOnATie) {
  const std::vector<Cross> list{{0, {0, 0}}, {2, {10, 0}}, {3, {20, 0}}};
  // Both are 5 away and the later entry wins, the reverse of the tie rule in NearestEdge.
  EXPECT_EQ(QuadRunner::MinCross(list, {5, 0}).Index, 2);   // 0 and 2 tie
  EXPECT_EQ(QuadRunner::MinCross(list, {1, 0}).Index, 0);
  EXPECT_EQ(QuadRunner::MinCross(list, {15, 0}).Index, 3);  // 2 and 3 tie
  EXPECT_EQ(QuadRunner::MinCross({{1, {4, 4}}}, {100, 100}).Index, 1);
}

TEST(QuadsEdges, IsCrossIndexLooksForASharedEdge) {
  // The points are left at their defaults because only the edge indices are compared.
  const std::vector<Cross> top{{0, {}}}, topAndLeft{{0, {}}, {3, {}}}, right{{1, {}}}, none;
  EXPECT_TRUE(QuadRunner::IsCrossIndex(topAndLeft, top));
  EXPECT_TRUE(QuadRunner::IsCrossIndex(top, topAndLeft));
  EXPECT_FALSE(QuadRunner::IsCrossIndex(top, right));
  // An empty list shares no edge, on whichever side it is passed.
  EXPECT_FALSE(QuadRunner::IsCrossIndex(none, top));
  EXPECT_FALSE(QuadRunner::IsCrossIndex(top, none));
}

}  // namespace
}  // namespace freerun
