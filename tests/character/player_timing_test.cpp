// How long a move plays: n segments of slowModeFrames x MidFrames + 1 steps, then one more step to notice
// the end; and which file frame the player has reached along the way.

#include <gtest/gtest.h>

#include "player_test_support.h"

namespace freerun::testing_support {
namespace {

class PlayerTiming : public PlayerTest {};

TEST_F(PlayerTiming, TenKeyFramesPlayForSegmentsOfSlowModeTimesMidFramesPlusOne) {
  struct Case {
    const char* move;
    float slowModeFrames;
    int stepsUntilStopped;
  } cases[] = {
      {"Ten", 1, 31},       // 10 segments of 3 steps, stopped on the 31st
      {"Ten", 10, 211},     // in a tutorial area: 21 poses per segment
      {"TenMid1", 1, 21},   // 2 poses per segment
      {"TenMid3", 1.5f, 51},  // (int)(1.5 * 3) + 1 = 5 poses per segment
      {"TenMidHuge", 1, 36011},  // an absurd MidFrames is held to 3600 + 1 poses per segment
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.move) + " at slow " + std::to_string(c.slowModeFrames));
    level().slowModeFrames = c.slowModeFrames;
    ASSERT_TRUE(figure().Start(c.move));
    int steps = 0;
    while (steps < c.stepsUntilStopped - 1) {
      figure().Step();
      ++steps;
      ASSERT_TRUE(player().IsPlay()) << "stopped after " << steps << " steps";
    }
    figure().Step();
    EXPECT_FALSE(player().IsPlay());
  }
}

TEST_F(PlayerTiming, SlowModeStretchesTheSamePath) {
  ASSERT_TRUE(figure().Start("Ten"));
  std::vector<double> normal;
  for (int step = 1; step <= 30; ++step) {
    figure().Step();
    if (step % 3 == 0) normal.push_back(figure().At(kPivot).X);
  }
  figure().Body().Reset();
  figure().SetVelocity(Vector3d::Zero());
  level().slowModeFrames = 10;
  ASSERT_TRUE(figure().Start("Ten"));
  for (int segment = 0; segment < 10; ++segment) {
    for (int i = 0; i < 21; ++i) figure().Step();
    EXPECT_NEAR(figure().At(kPivot).X, normal[static_cast<std::size_t>(segment)], 1e-9) << "segment " << segment;
  }
}

TEST_F(PlayerTiming, CurrentFrameStaysAtTheStartFrameForTwoSegmentsThenFollowsTheSegments) {
  ASSERT_TRUE(figure().Start("Ten", false, 3));
  EXPECT_EQ(player().CurrentFrame(), 3);
  const int expected[] = {3, 3, 4, 5, 6, 7, 8};  // after segments 1 ... 7 of a move started at frame 3
  for (int expectedFrame : expected) {
    for (int i = 0; i < 3; ++i) figure().Step();
    EXPECT_EQ(player().CurrentFrame(), expectedFrame) << "after segment " << player().AnimationFrame();
  }
  // Started at frame 3, the move holds frames 3 to 9: seven segments, stopped on the next step.
  figure().Step();
  EXPECT_FALSE(player().IsPlay());
}

TEST_F(PlayerTiming, AMoveEndsAtTheMidpointOfItsLastTwoKeyFrames) {
  ASSERT_TRUE(figure().Start("Ten"));
  EXPECT_EQ(figure().StepUntilStopped(100), 31);
  // Frames 8 and 9 put the pivot at 80 and 90.
  EXPECT_DOUBLE_EQ(figure().At(kPivot).X, 85);
  EXPECT_DOUBLE_EQ(figure().At(kPivot).Y, -50);
}

}  // namespace
}  // namespace freerun::testing_support
