// What a quad tells a character: the push-out of a collision node, and how a ground detector meets it.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "character/model/detector_line.h"
#include "character/model/model_node.h"
#include "level/runtime/platform_runner.h"

namespace freerun {
namespace {

using DetectorType = DetectorLine::DetectorType;

// A placed platform from (x, y), 100 wide and 50 tall.
std::unique_ptr<PlatformRunner> MakePlatform(float x = 0, float y = 0) {
  auto platform = std::make_unique<PlatformRunner>("p", x, y, 100, 50, false);
  // The offset passed to InitRunner is added to the constructor's coordinates, so a zero offset
  // leaves the quad spanning (x, y) to (x + 100, y + 50). Its edges are numbered clockwise on
  // screen: 0 top, 1 right, 2 bottom, 3 left, with y growing downwards.
  platform->InitRunner({0, 0});
  return platform;
}

// A detector whose segments are set by hand: `previous` and `current` as (start, end) pairs.
struct Detector {
  explicit Detector(DetectorType type) : node(Vector3d{}), line(node, type) {}
  void Segments(Vector3d prevStart, Vector3d prevEnd, Vector3d start, Vector3d end) {
    // The line's End holds the segment of the previous step and its Start the current one. Each
    // segment has its own Start and End, so End.Start is where the line's first end stood one step
    // ago.
    line.End.Set(prevStart, prevEnd);
    line.Start.Set(start, end);
  }
  // The line is constructed from the node, so the node must stay declared first: members are
  // initialized in declaration order.
  ModelNode node;
  DetectorLine line;
};

// --- Friction -------------------------------------------------------------------------------------

TEST(QuadsFriction, StraightFallLandsOnTheCrossingPoint) {
  const auto platform = MakePlatform();
  std::vector<Cross> crosses;
  // The arguments are the previous and the current position. The current point (50, 5) projects
  // onto the top edge at (50, 0), which is also where the path crosses it, so nothing is left to
  // slide and both returned points coincide. The inputs carry Z values, but the expected points
  // have Z 0.
  const auto line = platform->Friction({50, -5, 3}, {50, 5, 4}, crosses);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->Start, Vector3d(50, 0, 0));
  EXPECT_EQ(line->End, Vector3d(50, 0, 0));
  ASSERT_EQ(crosses.size(), 1u);
  EXPECT_EQ(crosses[0].Index, 0);
}

TEST(QuadsFriction, SlideAlongTheEdgeIsLimitedToAFifthOfTheDepth) {
  const auto platform = MakePlatform();
  std::vector<Cross> crosses;
  // 10 deep; the path crosses the top edge at (35, 0), 15 from the projection (50, 0).
  const auto line = platform->Friction({20, -10}, {50, 10}, crosses);
  ASSERT_TRUE(line.has_value());
  // The factor is a float widened to double, slightly off 0.2. Writing the limit as a plain 2
  // would miss by more than EXPECT_DOUBLE_EQ tolerates.
  const double limit = 10 * static_cast<double>(0.2f);
  // Start is the projection (50, 0) moved towards the crossing by at most the limit, which gives
  // about 48. End stays the full crossing point at 35, whatever the limit allows.
  EXPECT_DOUBLE_EQ(line->Start.X, 50 - limit);
  EXPECT_DOUBLE_EQ(line->Start.Y, 0);
  EXPECT_DOUBLE_EQ(line->End.X, 35);
  EXPECT_DOUBLE_EQ(line->End.Y, 0);
}

TEST(QuadsFriction, ShortSlideEndsOnTheCrossingPoint) {
  const auto platform = MakePlatform();
  std::vector<Cross> crosses;
  // Crossing at (49.5, 0), 0.5 from the projection: within the limit of 2.
  const auto line = platform->Friction({49, -10}, {50, 10}, crosses);
  ASSERT_TRUE(line.has_value());
  // The slide of 0.5 fits into the limit, so Start reaches the crossing and equals End.
  EXPECT_DOUBLE_EQ(line->Start.X, 49.5);
  EXPECT_DOUBLE_EQ(line->End.X, 49.5);
  EXPECT_DOUBLE_EQ(line->Start.Y, 0);
}

TEST(QuadsFriction, WithoutACrossingTheNearestEdgeOfThePreviousPositionIsUsed) {
  const auto platform = MakePlatform();
  std::vector<Cross> crosses{{9, {}}};  // stale content is cleared
  // Already inside in the previous step, 5 below the top edge and nearest to it.
  const auto line = platform->Friction({50, 5}, {51, 8}, crosses);
  ASSERT_TRUE(line.has_value());
  // Both positions are inside, so the path crosses no edge, and the list comes back empty rather
  // than with its old entry.
  EXPECT_TRUE(crosses.empty());
  EXPECT_EQ(line->End, Vector3d(50, 0));
  // depth 8, limit 1.6: the slide of 1 from (51, 0) stays within it.
  EXPECT_EQ(line->Start, Vector3d(50, 0));
}

TEST(QuadsFriction, OutsideNothingHappens) {
  const auto platform = MakePlatform();
  std::vector<Cross> crosses{{9, {}}};
  // The current position lies above the top edge, so there is no push-out. The list keeps its old
  // entry in this case, which means a caller has to check the returned value before reading the
  // crossings.
  EXPECT_FALSE(platform->Friction({50, -10}, {50, -1}, crosses).has_value());
  EXPECT_EQ(crosses.size(), 1u);
}

// --- Detector affiliation ----------------------------------------------------------------------------

struct AffiliationCase {
  const char* what;
  DetectorType type;
  // Where the two ends of the detector stood one step ago, then where they stand now.
  Vector3d prevStart, prevEnd, start, end;
  int affiliationType;
  // Expected numbers of crossings: list 1 for the path of the line's end, list 2 for the path of
  // its start, list 3 for the current segment itself. With only the end falling in, its path
  // crosses the top and the segment from (-20, 5) to (10, 5) crosses the left side, giving 1, 0,
  // 1.
  size_t list1, list2, list3;
  // True when at least one current end is on or in the quad. Crossings still decide the type
  // first: ends that fell through the top are inside, yet give type 1 and not 5.
  bool hits;
};

TEST(QuadsDetectorAffiliation, TypeFollowsWhichPathsCross) {
  const auto platform = MakePlatform();
  const AffiliationCase cases[] = {
      {"both ends fall through the top", DetectorType::Horizontal, {40, -5}, {60, -5}, {40, 5}, {60, 5}, 1, 1, 1, 0,
       true},
      {"only the end falls in", DetectorType::Horizontal, {-20, -5}, {10, -5}, {-20, 5}, {10, 5}, 2, 1, 0, 1, true},
      {"only the start falls in", DetectorType::Horizontal, {90, -5}, {120, -5}, {90, 5}, {120, 5}, 3, 0, 1, 1, true},
      {"standing across the left side", DetectorType::Vertical, {-10, 10}, {10, 10}, {-10, 10}, {10, 10}, 4, 0, 0, 1,
       true},
      {"standing inside", DetectorType::Vertical, {40, 10}, {40, 30}, {40, 10}, {40, 30}, 5, 0, 0, 0, true},
      // Ends within 1/2000 of the left side count as on it.
      {"a hair outside rounds onto the side", DetectorType::Vertical, {-0.0004, 10}, {-0.0004, 30}, {-0.0004, 10},
       {-0.0004, 30}, 5, 0, 0, 0, true},
      {"far away", DetectorType::Vertical, {500, 10}, {500, 30}, {500, 10}, {500, 30}, -1, 0, 0, 0, false},
  };
  for (const AffiliationCase& c : cases) {
    SCOPED_TRACE(c.what);
    Detector detector(c.type);
    detector.Segments(c.prevStart, c.prevEnd, c.start, c.end);
    Affiliation result;
    result.CrossList3.push_back({2, {}});  // a previous step's content is cleared first
    // This platform has not moved, so the previous segment is compared as it was set.
    platform->DetectorAffiliation(detector.line, result);
    EXPECT_EQ(result.Type, c.affiliationType);
    EXPECT_EQ(result.CrossList1.size(), c.list1);
    EXPECT_EQ(result.CrossList2.size(), c.list2);
    EXPECT_EQ(result.CrossList3.size(), c.list3);
    EXPECT_EQ(result.Hits, c.hits);
  }
}

TEST(QuadsDetectorAffiliation, ThePreviousSegmentIsShiftedByTheQuadsMovementInPlace) {
  // The platform rises by 10 in this step, onto a detector that did not move.
  const auto platform = MakePlatform(0, 10);
  // The top goes from y 10 to y 0, past a detector resting at y 5.
  platform->UpdatePosition({0, -10});
  platform->SetTempPoint(0);
  Detector detector(DetectorType::Horizontal);
  detector.Segments({40, 5}, {60, 5}, {40, 5}, {60, 5});

  Affiliation result;
  // The platform's move is added to the detector's previous segment: 5 - 10 = -5. The path from y
  // -5 to y 5 then crosses the top at y 0, although the detector itself stood still.
  platform->DetectorAffiliation(detector.line, result);
  EXPECT_EQ(result.Type, 1);  // seen from the platform, the detector came down through its top
  EXPECT_EQ(platform->Side(detector.line, result, 1), 0);
  EXPECT_EQ(*detector.line.End.Start, Vector3d(40, -5));
  EXPECT_EQ(*detector.line.End.End, Vector3d(60, -5));

  // The shift is written into the detector, so a second call adds it again, -5 - 10 = -15. One
  // call for each quad movement is therefore all that a detector's previous segment can take.
  platform->DetectorAffiliation(detector.line, result);
  EXPECT_EQ(*detector.line.End.Start, Vector3d(40, -15));
  EXPECT_EQ(*detector.line.End.End, Vector3d(60, -15));
  // The current segment is left alone by both calls.
  EXPECT_EQ(*detector.line.Start.Start, Vector3d(40, 5));
}

// --- Side ----------------------------------------------------------------------------------------------

struct SideCase {
  const char* what;
  DetectorType type;
  int affiliationType;
  // Crossings on the path of the line's end, then on the path of its start, as DetectorAffiliation
  // fills them.
  std::vector<Cross> list1, list2;
  // The detector's previous segment and its perpendicular feet; the current segment is (40, 5)-(60, 5).
  Vector3d prevStart, prevEnd, perpStart, perpEnd;
  // Facing direction: 1 is right, -1 is left.
  int sign;
  // Expected edge index, or -1 when the type selects no edge.
  int side;
};

TEST(QuadsSide, EdgeFromTheAffiliation) {
  const auto platform = MakePlatform();
  // Fills the points that do not decide a case.
  const Vector3d far{500, 500};
  // Types 1 to 3 choose among crossings: in the first case (100, 20) is about 7 from the previous
  // start (95, 15) and (10, 0) about 86, so edge 1 wins. Types 4 and 5, and type 1 without a
  // shared edge, go by direction: a vertical detector facing right gets the left side 3, one
  // facing left gets the right side 1, and a horizontal one gets the top 0.
  const SideCase cases[] = {
      {"1: shared edge, crossing of list 1 nearest the previous start", DetectorType::Horizontal, 1,
       {{0, {10, 0}}, {1, {100, 20}}}, {{1, {100, 30}}}, {95, 15}, far, far, far, 1, 1},
      {"1: no shared edge, vertical facing right", DetectorType::Vertical, 1, {{0, {10, 0}}}, {{3, {0, 5}}}, far,
       far, far, far, 1, 3},
      {"1: no shared edge, horizontal", DetectorType::Horizontal, 1, {{0, {10, 0}}}, {{3, {0, 5}}}, far, far, far,
       far, -1, 0},
      // Current end (60, 5) to (60, 60) leaves through the bottom.
      {"2: the end's perpendicular crosses", DetectorType::Vertical, 2, {{0, {60, 0}}}, {}, far, {60, 70}, far,
       {60, 60}, 1, 2},
      {"2: no perpendicular crossing, list 1 nearest the previous end", DetectorType::Vertical, 2,
       {{0, {60, 0}}, {1, {100, 5}}}, {}, far, {98, 5}, far, {60, 5}, 1, 1},
      // Current start (40, 5) to (-10, 5) leaves through the left side.
      {"3: the start's perpendicular crosses", DetectorType::Vertical, 3, {}, {{0, {40, 0}}}, {-20, 5}, far,
       {-10, 5}, far, 1, 3},
      {"3: no perpendicular crossing, list 2 nearest the previous start", DetectorType::Vertical, 3, {},
       {{0, {40, 0}}, {2, {40, 50}}}, {40, 49}, far, {40, 5}, far, 1, 2},
      {"4: vertical facing right", DetectorType::Vertical, 4, {}, {}, far, far, far, far, 1, 3},
      {"4: vertical facing left", DetectorType::Vertical, 4, {}, {}, far, far, far, far, -1, 1},
      {"5: vertical facing right", DetectorType::Vertical, 5, {}, {}, far, far, far, far, 1, 3},
      {"5: vertical facing left", DetectorType::Vertical, 5, {}, {}, far, far, far, far, -1, 1},
      {"5: horizontal facing left", DetectorType::Horizontal, 5, {}, {}, far, far, far, far, -1, 0},
      {"4: horizontal facing right", DetectorType::Horizontal, 4, {}, {}, far, far, far, far, 1, 0},
      {"unset", DetectorType::Vertical, -1, {}, {}, far, far, far, far, 1, -1},
      {"unknown", DetectorType::Horizontal, 6, {}, {}, far, far, far, far, 1, -1},
  };
  for (const SideCase& c : cases) {
    SCOPED_TRACE(c.what);
    Detector detector(c.type);
    detector.Segments(c.prevStart, c.prevEnd, {40, 5}, {60, 5});
    // Side tests the path from a current end to its perpendicular foot, so a foot equal to that
    // end gives no crossing and leads to the nearest-crossing choice.
    detector.line.Perpendicular.Set(c.perpStart, c.perpEnd);
    // The record is filled by hand, which lets a case pair a type with crossings that the
    // detector's own segments would not produce.
    Affiliation affiliation;
    affiliation.Type = c.affiliationType;
    affiliation.CrossList1 = c.list1;
    affiliation.CrossList2 = c.list2;
    EXPECT_EQ(platform->Side(detector.line, affiliation, c.sign), c.side);
  }
}

// --- Affiliation record --------------------------------------------------------------------------------

TEST(QuadsAffiliation, SetTypeAndClear) {
  const Cross any{0, {}};
  const struct {
    // Which crossing lists get an entry, and whether each of the detector's two ends hits.
    bool list1, list2, list3, hit1, hit2;
    int type;
  } cases[] = {
      {true, true, true, false, false, 1},   {true, false, true, false, false, 2},
      {false, true, false, false, false, 3}, {false, false, true, false, false, 4},
      {false, false, false, true, false, 5}, {false, false, false, false, true, 5},
      {false, false, false, false, false, -1},
  };
  // Lists 1 and 2 together give 1, list 1 without list 2 gives 2, and list 2 without list 1 gives
  // 3. List 3 alone gives 4, a hit without crossings 5, and nothing at all -1.
  for (const auto& c : cases) {
    Affiliation a;
    a.Clear();
    if (c.list1) a.CrossList1.push_back(any);
    if (c.list2) a.CrossList2.push_back(any);
    if (c.list3) a.CrossList3.push_back(any);
    a.SetType(c.hit1, c.hit2);
    EXPECT_EQ(a.Type, c.type);
    EXPECT_EQ(a.Hits, c.hit1 || c.hit2);
    // A record is reused from step to step, so clearing has to drop both the type and the
    // crossings.
    a.Clear();
    EXPECT_EQ(a.Type, -1);
    EXPECT_TRUE(a.CrossList1.empty() && a.CrossList2.empty() && a.CrossList3.empty());
  }
}

}  // namespace
}  // namespace freerun
