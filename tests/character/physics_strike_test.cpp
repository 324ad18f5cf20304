// Strikes: impulse shares by hit position, weight and slow motion; fixed ends; velocity halving.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "character/model/controller_strike.h"
#include "character/model/model_object.h"
#include "model_test_support.h"

namespace freerun {
namespace {

using testing::LoadFixtureModel;

struct StrikeCase {
  const char* line;
  Vector3d point;
  Vector3d impulse;
  float slowModeFrames;
  Vector3d start;  // where the line's start lands
  Vector3d end;    // where the line's end lands
};

// physics.xml (y-down): EFree (0,-100)-(100,-100) weights 1; EHalfPinned (0,-200) fixed - (100,-200)
// weight 2; EPinned both ends fixed at y -300.
const StrikeCase kStrikes[] = {
    // The midpoint gives each end half.
    {"EFree", {50, -100, 0}, {0, -10, 0}, 1, {0, -105, 0}, {100, -105, 0}},
    // Slow motion divides by sqrt(slowModeFrames).
    {"EFree", {50, -100, 0}, {0, -10, 0}, 4, {0, -102.5, 0}, {100, -102.5, 0}},
    // A hit a quarter along pushes the start three times as hard as the end.
    {"EFree", {25, -100, 0}, {8, 0, 0}, 1, {6, -100, 0}, {102, -100, 0}},
    // The hit point's Z plays no part, and moved ends get Z 0.
    {"EFree", {25, -100, 9}, {8, 0, 0}, 1, {6, -100, 0}, {102, -100, 0}},
    // A fixed end takes nothing; the free one its share divided by its weight.
    {"EHalfPinned", {50, -200, 0}, {0, -10, 0}, 1, {0, -200, 0}, {100, -202.5, 0}},
    {"EPinned", {50, -300, 0}, {0, -10, 0}, 1, {0, -300, 0}, {100, -300, 0}},
};

TEST(ControllerStrike, MovesEachFreeEndByItsShare) {
  for (const StrikeCase& c : kStrikes) {
    auto model = LoadFixtureModel({"physics"});
    ASSERT_NE(model, nullptr);
    ControllerStrike strike(*model);
    const ModelLine& line = *model->GetEdge(c.line);
    strike.Striking(line, c.point, c.impulse, c.slowModeFrames);
    const std::string label = std::string(c.line) + " at x " + std::to_string(c.point.X) + " slow " +
                              std::to_string(c.slowModeFrames);
    EXPECT_NEAR(line.Start->Start->X, c.start.X, 1e-12) << label;
    EXPECT_NEAR(line.Start->Start->Y, c.start.Y, 1e-12) << label;
    EXPECT_EQ(line.Start->Start->Z, 0) << label;
    EXPECT_NEAR(line.End->Start->X, c.end.X, 1e-12) << label;
    EXPECT_NEAR(line.End->Start->Y, c.end.Y, 1e-12) << label;
    EXPECT_EQ(line.End->Start->Z, 0) << label;
  }
}

TEST(ControllerStrike, EveryStrikeHalvesTheCollisibleNodesVelocity) {
  auto model = LoadFixtureModel({"physics"});
  ASSERT_NE(model, nullptr);
  ControllerStrike strike(*model);
  ModelNode& freeA = *model->GetNode("NFreeA");  // collisible
  ModelNode& light = *model->GetNode("NLight");  // not collisible
  freeA.PositionEnd(*freeA.Start - Vector3d(8, 4, 0));
  light.PositionEnd(*light.Start - Vector3d(8, 4, 0));

  // A strike on a line with both ends fixed moves nothing but still halves.
  const ModelLine& pinned = *model->GetEdge("EPinned");
  strike.Striking(pinned, Vector3d(50, -300, 0), Vector3d(0, -10, 0), 1);
  EXPECT_EQ(*freeA.Start - *freeA.End, Vector3d(4, 2, 0));
  strike.Striking(pinned, Vector3d(50, -300, 0), Vector3d(0, -10, 0), 1);
  EXPECT_EQ(*freeA.Start - *freeA.End, Vector3d(2, 1, 0));
  EXPECT_EQ(*freeA.Start, Vector3d(0, -100, 0));
  EXPECT_EQ(*light.Start - *light.End, Vector3d(8, 4, 0));
}

TEST(ControllerStrike, DegenerateLinesAndWeightlessEndsGiveNoNaN) {
  auto model = LoadFixtureModel({"degenerate"});
  ASSERT_NE(model, nullptr);
  ControllerStrike strike(*model);
  // Both ends on one spot: the whole impulse goes to the start.
  const ModelLine& point = *model->GetEdge("EPoint");
  strike.Striking(point, Vector3d(5, -5, 0), Vector3d(4, 0, 0), 1);
  EXPECT_EQ(*point.Start->Start, Vector3d(9, -5, 0));
  EXPECT_EQ(*point.End->Start, Vector3d(5, -5, 0));
  // Weightless ends cannot take an impulse.
  const ModelLine& ghost = *model->GetEdge("EGhost");
  strike.Striking(ghost, Vector3d(5, 0, 0), Vector3d(4, 0, 0), 1);
  EXPECT_EQ(*ghost.Start->Start, Vector3d(0, 0, 0));
  EXPECT_EQ(*ghost.End->Start, Vector3d(10, 0, 0));
}

}  // namespace
}  // namespace freerun
