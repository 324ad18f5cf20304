// Binding moves put the pivot on a ballistic path: Velocity per key frame (X in the facing direction), Gravity
// added per key frame, and two Type 2 moves in a row continue one path.

#include <gtest/gtest.h>

#include "player_test_support.h"

namespace freerun::testing_support {
namespace {

class PlayerBallistic : public PlayerTest {
 protected:
  // Back to the rest pose, facing `sign`, after a move that continues no path.
  void RestFacing(int sign) {
    figure().Body().Reset();
    figure().SetVelocity(Vector3d::Zero());
    ASSERT_TRUE(figure().Start("Ten", sign != player().Sign()));
  }
  void ExpectPath(const std::vector<Vector3d>& targets, const std::vector<Vector3d>& velocities) {
    ASSERT_EQ(player().TargetPointOld().size(), static_cast<int>(targets.size()));
    for (std::size_t i = 0; i < targets.size(); ++i) {
      SCOPED_TRACE("key frame " + std::to_string(i));
      ExpectNear(player().TargetPointOld()[static_cast<int>(i)], targets[i]);
      ExpectNear(player().VelocityOld()[static_cast<int>(i)], velocities[i]);
      // Each key frame's pivot lies on the path.
      ExpectNear((*player().Frames().GetFrame(static_cast<int>(i) + 2))[kPivot], targets[i]);
    }
  }
};

TEST_F(PlayerBallistic, AJumpFollowsItsVelocityAndGravityInTheFacingDirection) {
  for (int sign : {1, -1}) {
    SCOPED_TRACE("sign " + std::to_string(sign));
    RestFacing(sign);
    ASSERT_TRUE(figure().Start("Jump"));
    ASSERT_EQ(player().Sign(), sign);
    const double x = 4.0 * sign;
    ExpectPath({{x, -56}, {2 * x, -61}, {3 * x, -65}, {4 * x, -68}, {5 * x, -70}},
               {{x, -5}, {x, -4}, {x, -3}, {x, -2}, {x, -1}});
    // The key frames keep their shape around the pivot.
    const KeyFrames::Frame& first = *player().Frames().GetFrame(2);
    EXPECT_EQ(first[kToe1].Y - first[kPivot].Y, 50);
  }
}

TEST_F(PlayerBallistic, ASecondTypeTwoMoveContinuesThePathFromWhereTheFirstGotTo) {
  ASSERT_TRUE(figure().Start("Jump"));
  for (int step = 0; step < 9; ++step) figure().Step();  // three segments: k = 2
  ASSERT_TRUE(figure().Start("Fall"));
  // From the jump's third target (12, -65) with its velocity (4, -3), Fall's gravity 2 per key frame.
  ExpectPath({{16, -68}, {20, -69}, {24, -68}, {28, -65}, {32, -60}},
             {{4, -1}, {4, 1}, {4, 3}, {4, 5}, {4, 7}});
}

TEST_F(PlayerBallistic, ATypeTwoMoveAfterATypeOneMoveStartsFromItsOwnVelocity) {
  ASSERT_TRUE(figure().Start("Jump"));
  for (int step = 0; step < 9; ++step) figure().Step();
  ASSERT_TRUE(figure().Start("Ten"));
  for (int step = 0; step < 9; ++step) figure().Step();
  const Vector3d pivot = figure().At(kPivot);
  const Vector3d v = pivot - *figure().Node(kPivot).End;
  ASSERT_TRUE(figure().Start("Fall"));
  // The first key frame sits on interrupt frame 1 (h = 1.5), then one step of Fall's own velocity (1, 0).
  const Vector3d start = pivot + v * 1.5;
  ExpectPath({start + Vector3d(1, 0), start + Vector3d(2, 2), start + Vector3d(3, 6), start + Vector3d(4, 12),
              start + Vector3d(5, 20)},
             {{1, 2}, {1, 4}, {1, 6}, {1, 8}, {1, 10}});
}

// A Type 2 move without Binding records no path; the next Type 2 move looks up the recorded path at the
// previous move's progress. Where the recording is shorter, the move starts from its own velocity rather than
// from a stale entry.
TEST_F(PlayerBallistic, AProgressBeyondTheRecordedPathFallsBackToTheMovesOwnVelocity) {
  struct Case {
    int walkSteps;
    bool continuesJump;
  } cases[] = {{9, true}, {24, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("walk steps " + std::to_string(c.walkSteps));
    RestFacing(1);
    ASSERT_TRUE(figure().Start("Jump"));
    ASSERT_TRUE(figure().Start("Walk2"));
    for (int step = 0; step < c.walkSteps; ++step) figure().Step();
    ASSERT_TRUE(figure().Start("Fall"));
    ASSERT_EQ(player().VelocityOld().size(), 5);
    // The jump recorded (4, -3) at index 2; Fall's own velocity is (1, 0) before gravity.
    ExpectNear(player().VelocityOld()[0], c.continuesJump ? Vector3d(4, -1) : Vector3d(1, 2));
  }
}

}  // namespace
}  // namespace freerun::testing_support
