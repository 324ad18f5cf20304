// Key-frame and end events: checked once per newly reached key frame, with the move's sounds at a loudness
// that falls off with the distance from the camera.

#include <gtest/gtest.h>

#include "player_test_support.h"

namespace freerun::testing_support {
namespace {

class PlayerEvents : public PlayerTest {
 protected:
  // Steps until the player stops; the names of the sounds played, in order.
  std::vector<std::string> SoundsOfWholeMove() {
    figure().StepUntilStopped(200);
    std::vector<std::string> names;
    for (const RecordedSound& s : level().sounds) names.push_back(s.name);
    return names;
  }
};

TEST_F(PlayerEvents, FrameZeroOfAMoveStartedAtZeroIsNeverAnnounced) {
  ASSERT_TRUE(figure().Start("Events"));
  // "never" sits on frame 0, "step" on frame 2; the OnEnd reaction of frames 5 to 8 starts "Ten" on the way.
  EXPECT_EQ(SoundsOfWholeMove(), std::vector<std::string>{"step"});
}

TEST_F(PlayerEvents, AFrameEventFiresOnTheStepAfterItsFrameIsReached) {
  ASSERT_TRUE(figure().Start("FrameToJump"));
  // Frame 2 is reached after four segments (12 steps).
  for (int step = 0; step < 12; ++step) figure().Step();
  EXPECT_EQ(player().Name(), "FrameToJump");
  figure().Step();
  EXPECT_EQ(player().Name(), "Jump");
}

TEST_F(PlayerEvents, AnEndEventFiresWhenTheCurrentFrameReachesTheIntervalsLastFrame) {
  ASSERT_TRUE(figure().Start("Events"));
  // Frame 8 is reached after ten segments (30 steps); the check of step 31 starts the follow-up.
  for (int step = 0; step < 30; ++step) figure().Step();
  EXPECT_TRUE(figure().started.empty());
  figure().Step();
  EXPECT_EQ(figure().started, std::vector<std::string>{"Ten"});
  EXPECT_EQ(player().Name(), "Ten");
  EXPECT_TRUE(player().IsPlay());
}

TEST_F(PlayerEvents, AnEndEventPastTheMovesLastFrameNeverFires) {
  ASSERT_TRUE(figure().Start("EventsShort"));
  // Frames 0 to 7: eight segments, the last frame reached is 6.
  EXPECT_EQ(figure().StepUntilStopped(200), 25);
  EXPECT_TRUE(figure().started.empty());
}

TEST_F(PlayerEvents, SoundsAreQuieterFarFromTheCameraAndBotsHearThemDifferently) {
  struct Case {
    bool bot;
    float offset;  // |dx| of the centre of mass from the camera, at zoom 1
    float volume;
  } cases[] = {
      {false, 988, 0.2f},  // 1.5 - 988 / 760
      {true, 988, 0.3f},   // a far bot is louder: x 1.5
      {true, 532, 0.8f / 1.1f},
      {true, 836, 0.6f},   // 0.4 x 1.5
      {false, 0, 1.0f},    // 1.5 is clamped to 1
      {false, 2000, 0.0f},
  };
  level().zoom = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE("bot " + std::to_string(c.bot) + " offset " + std::to_string(c.offset));
    level().sounds.clear();
    figure().bot = c.bot;
    level().camera = [this, offset = c.offset] { return figure().At(kCom) - Vector3d(offset, 0); };
    ASSERT_TRUE(figure().Start("Events"));
    figure().StepUntilStopped(13);
    ASSERT_EQ(level().sounds.size(), 1u);
    EXPECT_NEAR(level().sounds[0].volume, c.volume, 1e-5);
  }
}

}  // namespace
}  // namespace freerun::testing_support
