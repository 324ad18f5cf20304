// Where a move puts the body: blended out of the present motion, placed at the pivot, mirrored for the facing
// and for the stance, and drawn along the curves through the midpoints of the key frames.

#include <gtest/gtest.h>

#include "player_test_support.h"

namespace freerun::testing_support {
namespace {

class PlayerPlacement : public PlayerTest {};

// Pivot X after each of the first nine steps of "Ten" from rest at x 0: still for the first segment (frames 0,
// 1 and 2 all hold the present pose), easing in along the second, then 10 per key frame.
// The curve parameter is single precision, so poses are exact to about 1e-7.
constexpr double kTolerance = 1e-6;
constexpr double kPivotFromRest[] = {0, 0, 0, 5.0 / 9, 20.0 / 9, 5, 25.0 / 3, 35.0 / 3, 15};

TEST_F(PlayerPlacement, FromRestTheFirstSegmentLeavesThePoseWithoutAJump) {
  ASSERT_TRUE(figure().Start("Ten"));
  EXPECT_EQ(player().Sign(), 1);
  EXPECT_FALSE(player().IsMirror());
  for (int step = 0; step < 9; ++step) {
    figure().Step();
    EXPECT_NEAR(figure().At(kPivot).X, kPivotFromRest[step], kTolerance) << "step " << step + 1;
    EXPECT_NEAR(figure().At(kPivot).Y, -50, kTolerance);
  }
  // Every node has moved with the pivot: the recording is the rest pose carried forward.
  EXPECT_NEAR(figure().At(kHeel1).X, 6 + 15, kTolerance);
  EXPECT_NEAR(figure().At(kToe2).X, 4 + 15, kTolerance);
  EXPECT_NEAR(figure().At(kCom).Y, -60, kTolerance);
}

TEST_F(PlayerPlacement, TheMoveIsPlacedWhereTheFigureStands) {
  figure().Body().Position(Vector3d(500, -300), "NPivot");
  ASSERT_TRUE(figure().Start("Ten"));
  for (int step = 0; step < 9; ++step) figure().Step();
  EXPECT_NEAR(figure().At(kPivot).X, 515, kTolerance);
  EXPECT_NEAR(figure().At(kPivot).Y, -300, kTolerance);
  EXPECT_NEAR(figure().At(kToe1).X, 531, kTolerance);
  EXPECT_NEAR(figure().At(kToe1).Y, -250, kTolerance);
}

TEST_F(PlayerPlacement, InterruptFramesExtrapolateThePresentVelocity) {
  figure().SetVelocity(Vector3d(3, -2));
  ASSERT_TRUE(figure().Start("Ten"));
  // Before any segment the previous one counts as one pose long: h = 0.5.
  KeyFrames& frames = player().Frames();
  EXPECT_EQ((*frames.GetFrame(0))[kPivot], Vector3d(-1.5, -49));
  EXPECT_EQ((*frames.GetFrame(1))[kPivot], Vector3d(1.5, -51));
  // The first key frame is aligned on interrupt frame 1.
  EXPECT_EQ((*frames.GetFrame(2))[kPivot], Vector3d(1.5, -51));
  EXPECT_EQ((*frames.GetFrame(2))[kToe1], Vector3d(17.5, -1));
  figure().Step();
  // t = 1/3 on the curve from M1 = p through B = p + v/2 to M2 = p + v/2.
  EXPECT_NEAR(figure().At(kPivot).X, 1.5 * (2.0 / 3 * 2.0 / 3 * 0 + 2 * (1.0 / 3) * (2.0 / 3) + 1.0 / 9), kTolerance);
  EXPECT_EQ(*figure().Node(kPivot).End, Vector3d(0, -50));
}

TEST_F(PlayerPlacement, FacingLeftMirrorsTheRecordingAndKeepsTheStance) {
  ASSERT_TRUE(figure().Start("Ten", true));
  EXPECT_EQ(player().Sign(), -1);
  // Facing left from the rest pose, the right heel (at +6) trails: the recording's leading right heel is
  // played on the left heel.
  EXPECT_TRUE(player().IsMirror());
  for (int step = 0; step < 9; ++step) {
    figure().Step();
    EXPECT_NEAR(figure().At(kPivot).X, -kPivotFromRest[step], kTolerance) << "step " << step + 1;
  }
  EXPECT_NEAR(figure().At(kHeel1).X, 6 - 15, kTolerance);
  EXPECT_NEAR(figure().At(kHeel2).X, -6 - 15, kTolerance);
  EXPECT_NEAR(figure().At(kToe1).X, -4 - 15, kTolerance);
  EXPECT_NEAR(figure().At(kToe2).X, -16 - 15, kTolerance);
  EXPECT_NEAR(figure().At(kDetectorV).X, -10 - 15, kTolerance);
}

TEST_F(PlayerPlacement, AStanceOppositeToTheRecordingSwapsLeftAndRight) {
  // Left heel ahead while facing right.
  figure().Node(kHeel1).Position(Vector3d(-6, 0), Vector3d(-6, 0));
  figure().Node(kHeel2).Position(Vector3d(6, 0), Vector3d(6, 0));
  ASSERT_TRUE(figure().Start("Ten"));
  EXPECT_TRUE(player().IsMirror());
  for (int step = 0; step < 9; ++step) figure().Step();
  EXPECT_NEAR(figure().At(kHeel2).X, 6 + 15, kTolerance);
  EXPECT_NEAR(figure().At(kHeel1).X, -6 + 15, kTolerance);
  EXPECT_NEAR(figure().At(kToe2).X, 16 + 15, kTolerance);
}

TEST_F(PlayerPlacement, AMoveWithoutMirrorKeepsThePreviousDecision) {
  ASSERT_TRUE(figure().Start("Ten", true));
  ASSERT_TRUE(player().IsMirror());
  // Turning back to the right from the same pose: a Mirror move decides anew (no swap needed), one without
  // Mirror keeps the swap.
  ASSERT_TRUE(figure().Start("TenKeepStance", true));
  EXPECT_EQ(player().Sign(), 1);
  EXPECT_TRUE(player().IsMirror());
  ASSERT_TRUE(figure().Start("Ten"));
  EXPECT_FALSE(player().IsMirror());
}

TEST_F(PlayerPlacement, StartingAMoveSetsTheDetectorLengths) {
  ASSERT_TRUE(figure().Start("TenDetectors"));
  EXPECT_EQ(figure().Body().DetectorHorizontalLine()->DeltaValue, Vector3d(4, 0));
  EXPECT_EQ(figure().Body().DetectorVerticalLine()->DeltaValue, Vector3d(0, -3));
}

}  // namespace
}  // namespace freerun::testing_support
