// Detector events (landings, climbs, running off) and the carry-along by the sticky platform the figure is
// bound to.

#include <gtest/gtest.h>

#include "character/animation/player_detector_event.h"
#include "level/runtime/platform_runner.h"
#include "player_test_support.h"

namespace freerun::testing_support {
namespace {

// Drives the player without collision detection: a test attaches a platform to a detector line,
// hands the matching event to CheckDetectors, sets the platform's TweenPosition and calls
// VelocityQuads to see what is carried. The figure's record in `carried` shows both the carries
// and the zero written when a reaction starts.
class PlayerPlatform : public PlayerTest {
 protected:
  // x and y give the top left corner, with Y pointing down, so Quad(-100, 2, 400, 50) has its top
  // edge at Y 2 and reaches down to Y 52.
  static std::unique_ptr<PlatformRunner> Quad(float x, float y, float w, float h, bool sticky) {
    auto quad = std::make_unique<PlatformRunner>("quad", x, y, w, h, sticky);
    quad->SetProperties();
    return quad;
  }
  DetectorLine& H() { return *figure().Body().DetectorHorizontalLine(); }
  DetectorLine& V() { return *figure().Body().DetectorVerticalLine(); }
  // The horizontal detector (at (16, 0)) comes down on `platform`'s top edge.
  void Land(QuadRunner& platform) {
    // The platform must be attached before the event is sent, because a landing reaction can
    // require the detector to be on one.
    H().SetPlatform(&platform);
    player().CheckDetectors(DetectorEvent{&H(), DetectorEventType::On, 0});
  }

  // The ground's top edge is 2 below the feet.
  std::unique_ptr<PlatformRunner> ground_ = Quad(-100, 2, 400, 50, false);
  // Same geometry as ground_, so tests that swap the two differ only in stickiness.
  std::unique_ptr<PlatformRunner> sticky_ = Quad(-100, 2, 400, 50, true);
};

TEST_F(PlayerPlatform, ALandingSnapsTheDetectorOntoTheEdgeAndStartsTheReaction) {
  ASSERT_TRUE(figure().Start("Air"));
  Land(*ground_);
  EXPECT_EQ(figure().started, std::vector<std::string>{"Land"});
  EXPECT_EQ(player().Name(), "Land");
  EXPECT_TRUE(H().Safe);
  EXPECT_FALSE(V().Safe);
  // Onto the edge line (0, +2), then LandingPositionDetectorH 5 forward; no velocity.
  ExpectNear(figure().At(kDetectorH), Vector3d(21, 2));
  // End equal to Start means the node has no velocity left after the snap.
  ExpectNear(*figure().Node(kDetectorH).End, Vector3d(21, 2));
  // Starting a reaction clears the carry-along of the step.
  ASSERT_FALSE(figure().carried.empty());
  EXPECT_EQ(figure().carried.front(), Vector3d::Zero());
}

TEST_F(PlayerPlatform, TheLandingShiftTakesBackTheFourStepsTheDetectorRunsAhead) {
  figure().SetVelocity(Vector3d(3, 0));
  // The platform's own velocity counts as well as the figure's: 4 x 3.5 is 14, so the 5 forward
  // becomes 9 backward and X goes from 16 to 7.
  figure().velocityQuadCurrent = Vector3d(0.5, 0);
  ASSERT_TRUE(figure().Start("Air"));
  Land(*ground_);
  ASSERT_EQ(player().Name(), "Land");
  // 5 - 4 x (3 + 0.5)
  ExpectNear(figure().At(kDetectorH), Vector3d(16 - 9, 2));
}

TEST_F(PlayerPlatform, DetectorReactionsAreFilteredBySideAndInside) {
  ASSERT_TRUE(figure().Start("Air"));
  H().SetPlatform(ground_.get());
  // Each of the two events breaks one condition only: this one has the platform but the wrong
  // side, the next has side 0 but no platform.
  player().CheckDetectors(DetectorEvent{&H(), DetectorEventType::On, 1});
  EXPECT_EQ(player().Name(), "Air") << "Land accepts the top edge only";
  H().SetPlatform(nullptr);
  player().CheckDetectors(DetectorEvent{&H(), DetectorEventType::On, 0});
  EXPECT_EQ(player().Name(), "Air") << "Land needs the detector on a platform";
  EXPECT_TRUE(figure().started.empty());
}

TEST_F(PlayerPlatform, AClimbClingsToTheTopCornerOnTheFacingSide) {
  struct Case {
    // Side 3 is the left edge and side 1 the right. Facing right, the wall at X 40 is met on its
    // left edge, giving corner X 40; facing left, the wall from -60 to -40 is met on its right
    // edge, giving -40.
    int sign;
    float wallX;
    int side;
    Vector3d corner;
  } cases[] = {{1, 40, 3, {40, -100}}, {-1, -60, 1, {-40, -100}}};
  for (const Case& c : cases) {
    SCOPED_TRACE("sign " + std::to_string(c.sign));
    auto wall = Quad(c.wallX, -100, 20, 100, false);
    // The second argument asks for a turn, so it is true only when the player does not yet face
    // the way the case needs.
    ASSERT_TRUE(figure().Start("Air", c.sign != player().Sign()));
    V().SetPlatform(wall.get());
    player().CheckDetectors(DetectorEvent{&V(), DetectorEventType::On, c.side});
    EXPECT_EQ(player().Name(), "Climb");
    ExpectNear(figure().At(kDetectorV), c.corner);
    ExpectNear(*figure().Node(kDetectorV).End, c.corner);
    EXPECT_TRUE(V().Safe);
    // The wall is destroyed at the end of this pass, so the detector must not go on pointing at
    // it.
    V().SetPlatform(nullptr);
  }
}

TEST_F(PlayerPlatform, StandingOnAStickyPlatformCarriesEverythingAlong) {
  ASSERT_TRUE(figure().Start("Air"));
  Land(*sticky_);
  ASSERT_EQ(player().Name(), "Land");
  figure().Step();
  const Vector3d pivot = figure().At(kPivot);
  const Vector3d previous = *figure().Node(kPivot).End;
  // Frame 3 is a key frame still to be played; it has to move with the body, or the curve would
  // pull the figure back to where it was.
  const Vector3d keyPivot = (*player().Frames().GetFrame(3))[kPivot];
  sticky_->TweenPosition = Vector3d(2, -1, 7);
  player().VelocityQuads();
  // Z of the platform's motion is not carried.
  EXPECT_EQ(figure().At(kPivot), pivot + Vector3d(2, -1));
  // Start and End shift by the same amount, so the carry adds nothing to the node's own velocity.
  EXPECT_EQ(*figure().Node(kPivot).End, previous + Vector3d(2, -1));
  EXPECT_EQ((*player().Frames().GetFrame(3))[kPivot], keyPivot + Vector3d(2, -1));
  EXPECT_EQ(figure().carried.back(), Vector3d(2, -1));
  // Emptied so that the check below sees only what the second call records.
  figure().carried.clear();
  sticky_->TweenPosition = Vector3d::Zero();
  player().VelocityQuads();
  EXPECT_TRUE(figure().carried.empty()) << "a platform at rest gives nothing";
}

TEST_F(PlayerPlatform, TheCarryMovesThePosesStillToComeAsWell) {
  // A twin goes through the same landing but is not given the VelocityQuads call below, so the
  // difference between the two figures is the carry alone. It must stay (2, -1) through all eight
  // steps, not fade as later key frames come into play.
  auto still = NewFigure();
  for (FakeFigure* f : {&figure(), still.get()}) {
    ASSERT_TRUE(f->Start("Air"));
    f->Body().DetectorHorizontalLine()->SetPlatform(sticky_.get());
    f->Player().CheckDetectors(DetectorEvent{f->Body().DetectorHorizontalLine(), DetectorEventType::On, 0});
    ASSERT_EQ(f->Player().Name(), "Land");
    f->Step();
  }
  sticky_->TweenPosition = Vector3d(2, -1);
  player().VelocityQuads();
  for (int step = 0; step < 8; ++step) {
    figure().Step();
    still->Step();
    const Vector3d offset = figure().At(kToe1) - still->At(kToe1);
    EXPECT_NEAR(offset.X, 2, 1e-9) << "step " << step;
    EXPECT_NEAR(offset.Y, -1, 1e-9) << "step " << step;
  }
}

TEST_F(PlayerPlatform, APlatformThatDoesNotCarryLeavesTheBindingAsItWas) {
  ASSERT_TRUE(figure().Start("Air"));
  Land(*ground_);
  ground_->TweenPosition = Vector3d(2, 0);
  player().VelocityQuads();
  EXPECT_TRUE(figure().carried.size() == 1) << "only the reaction's reset, no carry";

  // Now the figure is bound to the sticky platform first and then lands on the plain one. The
  // ground still has its motion (2, 0), so a result of exactly (3, 0) shows that the old binding
  // stays and the ground adds nothing.
  ASSERT_TRUE(figure().Start("Air"));
  Land(*sticky_);
  ASSERT_TRUE(figure().Start("Air"));
  Land(*ground_);
  sticky_->TweenPosition = Vector3d(3, 0);
  player().VelocityQuads();
  EXPECT_EQ(figure().carried.back(), Vector3d(3, 0));
}

TEST_F(PlayerPlatform, AnIntervalCanBindWithoutAReaction) {
  struct Case {
    const char* move;
    bool bound;
  } cases[] = {{"Ride", true}, {"Ten", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    // Without this the binding made by "Ride" would still be there for "Ten" and would carry the
    // figure in the case that expects nothing.
    player().Clear();
    figure().carried.clear();
    ASSERT_TRUE(figure().Start(c.move));
    Land(*sticky_);
    // An unchanged name shows that no reaction started, so a binding can only come from the
    // interval itself.
    EXPECT_EQ(player().Name(), c.move);
    sticky_->TweenPosition = Vector3d(1, 1);
    player().VelocityQuads();
    EXPECT_EQ(!figure().carried.empty(), c.bound);
  }
}

TEST_F(PlayerPlatform, LeavingAPlatformNeverBinds) {
  ASSERT_TRUE(figure().Start("Air"));
  V().SetPlatform(sticky_.get());
  // The detector still points at the sticky platform when the Off event arrives, so it is the kind
  // of event, not a missing platform, that prevents the binding.
  player().CheckDetectors(DetectorEvent{&V(), DetectorEventType::Off, -1});
  EXPECT_EQ(player().Name(), "Fall");
  // Removes the entry written when the reaction started Fall, which would otherwise make the list
  // non-empty.
  figure().carried.clear();
  sticky_->TweenPosition = Vector3d(1, 1);
  player().VelocityQuads();
  EXPECT_TRUE(figure().carried.empty());
}

TEST_F(PlayerPlatform, AnAxisMarkedNoPlatformBoundKeepsTheLastMotion) {
  ASSERT_TRUE(figure().Start("Ride"));
  Land(*sticky_);
  sticky_->TweenPosition = Vector3d(2, 3);
  player().VelocityQuads();
  // Leap holds X at the last carried value, 2, while Y goes on following the platform: a motion of
  // (0, 5) is carried as (2, 5).
  ASSERT_TRUE(figure().Start("Leap"));
  sticky_->TweenPosition = Vector3d(0, 5);
  player().VelocityQuads();
  EXPECT_EQ(figure().carried.back(), Vector3d(2, 5));
  sticky_->TweenPosition = Vector3d::Zero();
  const Vector3d pivot = figure().At(kPivot);
  // Even with the platform at rest the held X of 2 is still applied, whereas a binding with no
  // held axis records nothing here.
  player().VelocityQuads();
  EXPECT_EQ(figure().carried.back(), Vector3d(2, 0));
  EXPECT_EQ(figure().At(kPivot), pivot + Vector3d(2, 0));
}

TEST_F(PlayerPlatform, ClearingThePlayerDropsTheBinding) {
  ASSERT_TRUE(figure().Start("Ride"));
  Land(*sticky_);
  player().Clear();
  figure().carried.clear();
  // The motion is set after Clear, so a binding that survived it would show up as a carry of (2,
  // 3).
  sticky_->TweenPosition = Vector3d(2, 3);
  player().VelocityQuads();
  EXPECT_TRUE(figure().carried.empty());
  EXPECT_EQ(player().Sign(), 1);
  EXPECT_FALSE(player().IsRender());
}

}  // namespace
}  // namespace freerun::testing_support
