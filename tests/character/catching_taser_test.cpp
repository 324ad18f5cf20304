/*
 * Steps a ControllerCatching against figures and checks when a charge starts, is dropped or ends
 * in a catch, and what the fake level hears of it. Each Render call is one step for one target,
 * and countdowns are kept per target: the first step in reach sets the countdown, later ones lower
 * it, and the step after it stands at 1 makes the catch. The fixture puts a hunter at the origin
 * and a player at x 100, and tests move, disable or add figures around them. The level's records
 * pile up through a test, so an expected list covers everything since its start.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "catching_test_support.h"

namespace freerun {
namespace {

using testing_support::FiguresTest;

// The raw pointers stay good when a test adds figures, because the base holds each figure through
// its own unique_ptr. The controller, a member of this derived class, is destroyed before the
// figures it was built on.
class CatchingTest : public FiguresTest {
 protected:
  void SetUp() override {
    // Must run first: it loads the moves that Figure hands to each new body.
    FiguresTest::SetUp();
    hunter = &Figure("Hunter", false, {"Player", "Runner"});
    player = &Figure("Player", true, {}, 100, 0);
    catching = std::make_unique<ControllerCatching>(*hunter, &level);
  }
  void Steps(int count, ModelHuman& target) {
    for (int i = 0; i < count; ++i) catching->Render(target);
  }
  // The whole sound log of one completed catch, compared exactly, so a repeated charge or a wrong
  // order fails too.
  const std::vector<std::string> ChargeThenDischarge{"enemy_charge", "enemy_discharge"};

  ModelHuman* hunter = nullptr;
  ModelHuman* player = nullptr;
  std::unique_ptr<ControllerCatching> catching;
};

TEST_F(CatchingTest, AHunterThatStaysInReachCatchesThePlayerOnThe19thStep) {
  // The moves file's default taser time of 0.3 s is 18 steps.
  catching->Render(*player);
  ASSERT_NE(catching->Countdown(*player), nullptr);
  EXPECT_EQ(*catching->Countdown(*player), 18);
  EXPECT_TRUE(catching->IsPlay());
  EXPECT_TRUE(Effects(*hunter).IsTaserEffectActive());
  // The first step only set the countdown to 18; 17 more bring it to 1, with nothing yet reported
  // but the charge sound.
  Steps(17, *player);
  EXPECT_EQ(*catching->Countdown(*player), 1);
  EXPECT_FALSE(player->IsPhysics());
  EXPECT_TRUE(level.murders.empty());
  EXPECT_EQ(level.sounds, std::vector<std::string>{"enemy_charge"});

  catching->Render(*player);  // the 19th step
  EXPECT_TRUE(player->IsPhysics());
  EXPECT_EQ(level.murders, std::vector<ModelHuman*>{player});
  EXPECT_EQ(level.vibrations, 1);
  EXPECT_TRUE(level.wins.empty());
  EXPECT_EQ(level.sounds, ChargeThenDischarge);
  EXPECT_FALSE(catching->IsPlay());
  EXPECT_FALSE(Effects(*hunter).IsTaserEffectActive());
  EXPECT_TRUE(Effects(*hunter).TaserExplosionEffect()->GetObject().ActiveSelf());
  EXPECT_EQ(Effects(*player).ParalyzeEffects().size(), 6u);

  // The limp target leaves catching condition on the next pass and is dropped.
  catching->Render(*player);
  EXPECT_EQ(catching->Countdown(*player), nullptr);
  EXPECT_EQ(level.murders.size(), 1u);
}

// After 18 steps the countdown stands at 1, so the move to x 400 comes one step before the catch.
// Coming back starts again from 18, not 1, and sounds a second charge.
TEST_F(CatchingTest, LeavingReachOnThe19thStepStopsTheTaserAndTheCountdownStartsAgain) {
  Steps(18, *player);
  PlaceCom(*player, 400, 0);
  catching->Render(*player);
  EXPECT_FALSE(player->IsPhysics());
  EXPECT_EQ(catching->Countdown(*player), nullptr);
  EXPECT_FALSE(catching->IsPlay());
  EXPECT_FALSE(Effects(*hunter).IsTaserEffectActive());

  PlaceCom(*player, 100, 0);
  catching->Render(*player);
  EXPECT_EQ(*catching->Countdown(*player), 18);
  EXPECT_EQ(level.sounds, (std::vector<std::string>{"enemy_charge", "enemy_charge"}));
  EXPECT_TRUE(level.murders.empty());
}

// The expected values fit dx² + (heightFactor · dy)² < 250², with the edge itself outside. For
// (150, 100) at factor 2, 150² + 200² is exactly 250², so it is out of reach; at (150, 99) the sum
// is 61704 against 62500, so it is in.
TEST_F(CatchingTest, TheReachIsAnEllipse) {
  struct Case {
    double dx, dy;
    float heightFactor;
    bool inReach;
  };
  const Case cases[] = {
      {200, 0, 2, true},    {-200, 0, 2, true},  {0, 150, 2, false},   {0, -124, 2, true},
      {0, 125, 2, false},   {249.9, 0, 2, true}, {250, 0, 2, false},   {0, 150, 1, true},
      {150, 100, 2, false}, {150, 99, 2, true},
  };
  for (const Case& c : cases) {
    const CatchingSettings settings{250, 0.3f, c.heightFactor};
    ControllerCatching reach(*hunter, &level, &settings);
    PlaceCom(*player, c.dx, c.dy);
    EXPECT_EQ(reach.IsActive(*player), c.inReach) << c.dx << ", " << c.dy << " × " << c.heightFactor;
  }
}

TEST_F(CatchingTest, AFigureTheListDoesNotNameIsNeverCharged) {
  ModelHuman& bystander = Figure("Bystander", true, {}, 10, 0);
  ModelHuman& picky = Figure("Picky", false, {"Someone"});
  ControllerCatching pickyCatching(picky, &level);
  // 40 steps are more than twice the 19 a catch takes, and both pairs stand well within reach, so
  // only the name lists can hold the charge back.
  for (int i = 0; i < 40; ++i) {
    catching->Render(bystander);
    pickyCatching.Render(*player);
  }
  EXPECT_EQ(catching->Countdown(bystander), nullptr);
  EXPECT_EQ(pickyCatching.Countdown(*player), nullptr);
  EXPECT_TRUE(level.sounds.empty());
  EXPECT_FALSE(bystander.IsPhysics());
}

TEST_F(CatchingTest, NoChargeWhileEitherIsOutOfPlay) {
  struct Case {
    const char* what;
    std::function<void(ModelHuman& catcher, ModelHuman& target)> apply;
  };
  const Case cases[] = {
      {"catcher in a locked interval",
       [](ModelHuman& catcher, ModelHuman&) {
         catcher.PlayAnimation("LockedRun", false, -1);
         ASSERT_TRUE(catcher.LockInterval());
       }},
      {"target limp", [](ModelHuman&, ModelHuman& target) { target.StartPhysics(); }},
      {"catcher limp", [](ModelHuman& catcher, ModelHuman&) { catcher.StartPhysics(); }},
      {"target disabled", [](ModelHuman&, ModelHuman& target) { target.SetIsEnabled(false); }},
      {"target not yet appeared", [](ModelHuman&, ModelHuman& target) { target.SetIsDelayEnd(false); }},
      {"catcher disabled", [](ModelHuman& catcher, ModelHuman&) { catcher.SetIsEnabled(false); }},
  };
  for (const Case& c : cases) {
    // New figures for each case, since a state such as limp or disabled would otherwise carry over
    // into the next one.
    ModelHuman& catcher = Figure(std::string("Catcher ") + c.what, false, {"Target"});
    ModelHuman& target = Figure("Target", false, {}, 50, 0);
    c.apply(catcher, target);
    // Placed after the state is applied, so that distance cannot be what prevents the charge.
    PlaceCom(catcher, 0, 0);
    PlaceCom(target, 50, 0);
    ControllerCatching taser(catcher, &level);
    for (int i = 0; i < 30; ++i) taser.Render(target);
    EXPECT_EQ(taser.Countdown(target), nullptr) << c.what;
    EXPECT_FALSE(taser.IsPlay()) << c.what;
  }
  EXPECT_TRUE(level.sounds.empty());
  EXPECT_TRUE(level.murders.empty());
}

// With no time to count, the countdown is set to 0 and the next step takes it to -1, after which
// it is set again. It never steps down from 1, so no catch follows, and the charge sounds just
// once in 106 steps.
TEST_F(CatchingTest, ATimeOfZeroNeverCatches) {
  const CatchingSettings instant{250, 0, 1};
  ControllerCatching taser(*hunter, &level, &instant);
  std::vector<int> countdowns;
  for (int i = 0; i < 6; ++i) {
    taser.Render(*player);
    countdowns.push_back(*taser.Countdown(*player));
  }
  EXPECT_EQ(countdowns, (std::vector<int>{0, -1, 0, -1, 0, -1}));
  for (int i = 0; i < 100; ++i) taser.Render(*player);
  EXPECT_FALSE(player->IsPhysics());
  EXPECT_TRUE(level.murders.empty());
  EXPECT_EQ(level.sounds, std::vector<std::string>{"enemy_charge"});
}

TEST_F(CatchingTest, InHunterModeCatchingAnotherFigureWinsForTheCatcherAfterOneSecond) {
  ModelHuman& runner = Figure("Runner", false, {}, 60, 0);
  // The only difference in setup from the classic-mode test below; here the catch is reported as a
  // win for the hunter, not as a murder.
  level.hunterMode = true;
  Steps(19, runner);
  EXPECT_TRUE(runner.IsPhysics());
  ASSERT_EQ(level.wins.size(), 1u);
  EXPECT_EQ(level.wins[0].first, hunter);
  EXPECT_FLOAT_EQ(level.wins[0].second, 1.0f);
  EXPECT_TRUE(level.murders.empty());
  EXPECT_EQ(level.vibrations, 0);
  EXPECT_EQ(level.sounds, ChargeThenDischarge);
}

// The runner is built with isSelf false, unlike the player, whose catch in the first test brings a
// murder and a vibration.
TEST_F(CatchingTest, InClassicModeABotCatchingABotOnlyMakesItLimp) {
  ModelHuman& runner = Figure("Runner", false, {}, 60, 0);
  Steps(19, runner);
  EXPECT_TRUE(runner.IsPhysics());
  EXPECT_TRUE(level.wins.empty());
  EXPECT_TRUE(level.murders.empty());
  EXPECT_EQ(level.vibrations, 0);
  EXPECT_EQ(level.sounds, ChargeThenDischarge);
}

TEST_F(CatchingTest, LosingOneTargetStopsTheTaserWhileAnotherStillCounts) {
  ModelHuman& runner = Figure("Runner", false, {}, 60, 0);
  catching->Render(*player);
  catching->Render(runner);
  PlaceCom(runner, 900, 0);
  catching->Render(*player);
  // This step finds the runner out of reach and stops the taser, although the player was charged
  // just before and keeps its 17.
  catching->Render(runner);
  EXPECT_FALSE(catching->IsPlay());
  EXPECT_EQ(*catching->Countdown(*player), 17);
  // With the two steps above this makes 19 for the player, so the stopped taser cost it no time.
  Steps(17, *player);
  EXPECT_TRUE(player->IsPhysics());
}

TEST_F(CatchingTest, AResetStopsTheTaserButKeepsTheCountdowns) {
  Steps(5, *player);
  catching->Reset();
  EXPECT_FALSE(catching->IsPlay());
  EXPECT_FALSE(Effects(*hunter).IsTaserEffectActive());
  ASSERT_NE(catching->Countdown(*player), nullptr);
  // The first of the five steps set 18 and the other four lowered it to 14; Reset leaves that
  // number alone.
  EXPECT_EQ(*catching->Countdown(*player), 14);
}

}  // namespace
}  // namespace freerun
