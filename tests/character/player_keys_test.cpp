// Keys: the held key is tried every step against the current intervals' key events, for as long as it
// lives, and a key that starts a reaction is used up at once.

#include <gtest/gtest.h>

#include "player_test_support.h"

namespace freerun::testing_support {
namespace {

// "Keyed" has its key events in frames 6 to 8: frame 6 is reached after 24 steps, so the check of step 25 is
// the first to see them.
class PlayerKeys : public PlayerTest {
 protected:
  void StartKeyedUntilItsKeysAreCurrent(bool reverse = false) {
    ASSERT_TRUE(figure().Start("Keyed", reverse));
    for (int step = 0; step < 24; ++step) figure().Step();
  }
};

TEST_F(PlayerKeys, AKeyIsTriedForTwentyOneStepsAfterItArrives) {
  struct Case {
    int pressedBeforeStep;
    bool jumps;
  } cases[] = {{5, true}, {4, false}, {25, true}, {1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE("pressed before step " + std::to_string(c.pressedBeforeStep));
    figure().started.clear();
    figure().HeldKeys().Reset();
    ASSERT_TRUE(figure().Start("Keyed"));
    for (int step = 1; step <= 25; ++step) {
      if (step == c.pressedBeforeStep) figure().Press(Key::Up);
      figure().Step();
      if (step < 25) {
        ASSERT_EQ(player().Name(), "Keyed") << "step " << step;
      }
    }
    EXPECT_EQ(player().Name(), c.jumps ? "Jump" : "Keyed");
    if (c.jumps) {
      EXPECT_FALSE(figure().HeldKeys().KeyVariables()) << "the key that started the jump is used up";
    }
  }
}

TEST_F(PlayerKeys, AKeyWithoutAMatchingEventStaysHeld) {
  StartKeyedUntilItsKeysAreCurrent();
  figure().Press(Key::Left);
  figure().Step();
  EXPECT_EQ(player().Name(), "Keyed");
  ASSERT_TRUE(figure().HeldKeys().KeyVariables());
  EXPECT_EQ(figure().HeldKeys().KeyVariables()->Key(), Key::Left);
}

TEST_F(PlayerKeys, FacingLeftThePressedLeftAnswersARightEvent) {
  StartKeyedUntilItsKeysAreCurrent(true);
  figure().Press(Key::Right);
  figure().Step();
  EXPECT_EQ(player().Name(), "Keyed");
  figure().Press(Key::Left);
  figure().Step();
  EXPECT_EQ(player().Name(), "Ten");
  EXPECT_EQ(player().Sign(), -1);
}

TEST_F(PlayerKeys, NoKeyIsTriedWhileAReactionWaitsForTheFigureToLeaveAZone) {
  AnimationReaction waiting("Ten", 0);
  figure().delayReaction = &waiting;
  StartKeyedUntilItsKeysAreCurrent();
  figure().Press(Key::Up);
  figure().Step();
  EXPECT_EQ(player().Name(), "Keyed");
  EXPECT_TRUE(figure().HeldKeys().KeyVariables());
}

TEST_F(PlayerKeys, NodesNamedByTheReactionStartOnTheFirstKeyPose) {
  StartKeyedUntilItsKeysAreCurrent();
  const Vector3d toe = figure().At(kToe1);
  figure().Press(Key::Down);
  figure().Step();
  ASSERT_EQ(player().Name(), "TenDetectors");
  KeyFrames& frames = player().Frames();
  const Vector3d firstToe = (*frames.GetFrame(2))[kToe1];
  EXPECT_EQ((*frames.GetFrame(0))[kToe1], firstToe);
  EXPECT_EQ((*frames.GetFrame(1))[kToe1], firstToe);
  EXPECT_NE(firstToe, toe);
  // Other nodes still blend out of their motion.
  EXPECT_NE((*frames.GetFrame(0))[kHeel1], (*frames.GetFrame(2))[kHeel1]);
}

}  // namespace
}  // namespace freerun::testing_support
