/*
 * Feeds a sprite animation with seconds and checks which frame is on show, when a limited run ends
 * and how often that end is reported. Each test builds its sprite with MakeSprite, starts it with
 * SetIsWork(true), then calls Step or lets the engine run frames. The end callback adds to the
 * fixture's ends counter, so a second report would show up as 2.
 */
#include <gtest/gtest.h>

#include "../engine/engine_fixture.h"
#include "character/controllers/model_effect_sprite.h"
#include "engine/log.h"

namespace freerun {
namespace {

class EffectSpriteTest : public engine::testing::EngineTest {
 protected:
  // Iterations of -1 plays without end, while a positive value is the number of loops. The
  // callback captures the fixture, so it must not run after the test is gone.
  EffectSprite& MakeSprite(int frames, float fps, int iterations) {
    EffectSprite& sprite = engine().CreateObject("sprite").AddComponent<EffectSprite>();
    sprite.Init("atlas", frames);
    sprite.FPS = fps;
    sprite.Iterations = iterations;
    sprite.OnIterationsEnd = [this] { ++ends; };
    return sprite;
  }
  int ends = 0;
};

TEST_F(EffectSpriteTest, ALongStepAdvancesSeveralFramesAndCarriesTheRest) {
  EffectSprite& sprite = MakeSprite(8, 10, -1);
  sprite.SetIsWork(true);
  sprite.Step(0.25);  // frames 0 and 1 shown, 0.05 s kept
  EXPECT_EQ(sprite.ShownFrame(), 1);
  sprite.Step(0.04);
  EXPECT_EQ(sprite.ShownFrame(), 1);
  sprite.Step(0.02);
  EXPECT_EQ(sprite.ShownFrame(), 2);
}

// Three frames for 2 loops at 10 FPS need 3 * 2 = 6 steps of 0.1 s, so five steps must leave the
// sprite running.
TEST_F(EffectSpriteTest, LimitedLoopsStopAndReportTheirEndOnce) {
  EffectSprite& sprite = MakeSprite(3, 10, 2);
  sprite.SetIsWork(true);
  for (int i = 0; i < 5; ++i) sprite.Step(0.1);
  EXPECT_TRUE(sprite.IsWork());
  EXPECT_EQ(ends, 0);
  sprite.Step(0.1);  // the sixth frame ends the second loop
  EXPECT_FALSE(sprite.IsWork());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(sprite.IterationsCounter(), 2);
  sprite.Step(1.0);
  EXPECT_EQ(ends, 1);
}

// The four steps show frames 0, 1, 2 and 0 again.
TEST_F(EffectSpriteTest, EndlessSpritesWrapAround) {
  EffectSprite& sprite = MakeSprite(3, 10, -1);
  sprite.SetIsWork(true);
  for (int i = 0; i < 4; ++i) sprite.Step(0.1);
  EXPECT_EQ(sprite.ShownFrame(), 0);
  EXPECT_TRUE(sprite.IsWork());
  EXPECT_EQ(ends, 0);
}

TEST_F(EffectSpriteTest, StartingRewindsToTheFirstFrame) {
  EffectSprite& sprite = MakeSprite(8, 10, -1);
  sprite.SetIsWork(true);
  sprite.Step(0.35);
  ASSERT_EQ(sprite.ShownFrame(), 2);
  sprite.SetIsWork(true);
  EXPECT_EQ(sprite.ShownFrame(), 0);
  sprite.Step(0.05);  // the carried time was dropped too
  EXPECT_EQ(sprite.ShownFrame(), 0);
  sprite.Step(0.06);
  EXPECT_EQ(sprite.ShownFrame(), 0);  // frame 0 shown again, next is 1
  sprite.Step(0.1);
  EXPECT_EQ(sprite.ShownFrame(), 1);
}

TEST_F(EffectSpriteTest, PlaysOnFixedTicksOnlyWhileItsObjectIsActive) {
  // At 60 FPS three engine frames show sprite frames 0, 1 and 2.
  EffectSprite& sprite = MakeSprite(8, 60, -1);
  sprite.SetIsWork(true);
  Frames(3);
  EXPECT_EQ(sprite.ShownFrame(), 2);
  sprite.GetObject().SetActive(false);
  Frames(3);
  EXPECT_EQ(sprite.ShownFrame(), 2);
}

TEST_F(EffectSpriteTest, AnAtlasWithoutFramesIsReportedAndNeverPlays) {
  // The capture has to exist before MakeSprite, because the error is logged while the sprite is
  // set up.
  engine::LogCapture logs;
  EffectSprite& sprite = MakeSprite(0, 10, -1);
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Error create animation"), 1);
  sprite.SetIsWork(true);
  EXPECT_FALSE(sprite.IsWork());
  sprite.Step(1.0);
  EXPECT_EQ(sprite.ShownFrame(), 0);
}

TEST_F(EffectSpriteTest, ARateOfZeroDoesNotAdvance) {
  EffectSprite& sprite = MakeSprite(8, 0, -1);
  sprite.SetIsWork(true);
  sprite.Step(10.0);
  EXPECT_EQ(sprite.ShownFrame(), 0);
}

}  // namespace
}  // namespace freerun
