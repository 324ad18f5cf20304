// What a figure's run adds to the lifetime statistics.

#include <gtest/gtest.h>

#include "character/animation/animation_info.h"
#include "character/controllers/controller_statistics.h"

namespace freerun {
namespace {

// The x steps add up to 1000 and the distance comes out as 10, so a hundred position units make
// one unit of distance. The y value falls by 500 on the way and must leave the result alone.
TEST(RunStatistics, DistanceAddsHorizontalTravelFromZero) {
  ControllerStatistics straight;
  for (int x = 0; x <= 1000; x += 10) straight.SetPosition(Vector3d(x, -x * 0.5, 0), 1);
  EXPECT_FLOAT_EQ(straight.distance(), 10);

  ControllerStatistics lateStart;  // the first step counts 500 - 0
  // The jump from 0 to 500 plus the 100 units walked makes 600, hence 6 and not 1. A figure that
  // starts away from x = 0 has its starting offset counted as travel.
  for (int x = 500; x <= 600; x += 5) lateStart.SetPosition(Vector3d(x, 0, 0), 1);
  EXPECT_FLOAT_EQ(lateStart.distance(), 6);

  ControllerStatistics backAndForth;
  // Steps of 100, 50 and 100 add up to 250, hence 2.5. The step back counts by its size; a signed
  // sum would give 1.5.
  for (double x : {0.0, 100.0, 50.0, 150.0}) backAndForth.SetPosition(Vector3d(x, 0, 0), -1);
  EXPECT_FLOAT_EQ(backAndForth.distance(), 2.5f);
}

TEST(RunStatistics, MovesCountByTheirSubType) {
  // run keeps the SubType it is built with, and the last check finds it counted under 0.
  AnimationInfo jump, longJump, slide, run;
  jump.SubType = longJump.SubType = AnimationInfo::Jumps;
  slide.SubType = AnimationInfo::Slides;
  ControllerStatistics stats;
  // Passing the same object again counts again, so three calls for jump and one for longJump give
  // 4.
  for (int i = 0; i < 3; ++i) stats.SetAnimation(jump);
  stats.SetAnimation(longJump);
  stats.SetAnimation(slide);
  stats.SetAnimation(run);
  EXPECT_EQ(stats.Jumps(), 4);
  EXPECT_EQ(stats.Slides(), 1);
  EXPECT_EQ(stats.GetAnimationCountBySubtype(0), 1);
}

TEST(RunStatistics, EndsAreClassedByHowTheRunEnded) {
  ControllerStatistics fall;
  // One fall raises both the total and the bone-break count, while the hunter count stays put.
  fall.SetGameOver(GameEndType::GE_DEATH);
  EXPECT_EQ(fall.death(), 1);
  EXPECT_EQ(fall.deathBoneBreak(), 1);
  EXPECT_EQ(fall.deathFromHunter(), 0);

  ControllerStatistics caught;
  caught.SetGameOver(GameEndType::GE_MURDER);
  // Murder and arrest count as ends by a hunter. A loss goes into the total alone, which is why 3
  // ends split into 2 and 0.
  caught.SetGameOver(GameEndType::GE_ARREST);
  caught.SetGameOver(GameEndType::GE_LOSS);
  EXPECT_EQ(caught.death(), 3);
  EXPECT_EQ(caught.deathFromHunter(), 2);
  EXPECT_EQ(caught.deathBoneBreak(), 0);
}

TEST(RunStatistics, CountersAndGlassAndReset) {
  ControllerStatistics stats;
  EXPECT_EQ(stats.killedHunter(), 0);
  stats.SetGadget(GadgetType::KillBot);
  stats.SetGadget(GadgetType::KillBot);
  stats.SetBonus();
  stats.SetTrick();
  // Coins add the amount passed in, 5 + 20 = 25, whereas a gadget, bonus or trick call adds one.
  stats.SetCoin(5);
  stats.SetCoin(20);
  for (const char* statistic : {"Glass", "glass", "GLASS", "Glass ", ""}) stats.SetTrigger(statistic);
  EXPECT_EQ(stats.killedHunter(), 2);
  EXPECT_EQ(stats.bonusCollected(), 1);
  EXPECT_EQ(stats.trickCollected(), 1);
  EXPECT_EQ(stats.coinsCollected(), 25);
  EXPECT_EQ(stats.brokenGlass(), 1);  // the name must match exactly

  // Jumps, deaths and distance are still zero here. They are raised first, or the zero checks
  // after Reset would pass without Reset doing anything.
  AnimationInfo jump;
  jump.SubType = AnimationInfo::Jumps;
  stats.SetAnimation(jump);
  stats.SetGameOver(GameEndType::GE_DEATH);
  stats.SetPosition(Vector3d(300, 0, 0), 1);
  stats.Reset();
  EXPECT_EQ(stats.distance(), 0);
  EXPECT_EQ(stats.Jumps(), 0);
  EXPECT_EQ(stats.death(), 0);
  EXPECT_EQ(stats.killedHunter(), 0);
  EXPECT_EQ(stats.coinsCollected() + stats.bonusCollected() + stats.trickCollected() + stats.brokenGlass(), 0);
  // Before the reset the last x was 300. Had Reset kept it, this step would measure 340 and give
  // 3.4 instead of 0.4.
  stats.SetPosition(Vector3d(-40, 0, 0), 1);  // previous x is 0 again
  EXPECT_FLOAT_EQ(stats.distance(), 0.4f);
  stats.SetAnimation(jump);  // counted from zero again
  EXPECT_EQ(stats.Jumps(), 1);
}

}  // namespace
}  // namespace freerun
