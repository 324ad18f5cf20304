// A figure moving through trigger zones in a running level: which events its contacts raise on which
// steps, a broken glass counted for the player only, a held reaction played on leaving the zone it waits
// for, keys reaching the zones it is in by order of entry, timers, the $Active gate that only Activate and
// Timeout pass, the rag-doll gate, a zone that stops watching a figure, and two figures in one zone.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "character/animation/animation_reaction.h"
#include "character/controllers/controller_statistics.h"
#include "character/input/key_variables.h"
#include "scripted_level_support.h"
#include "triggers/zone/controller_trigger.h"
#include "triggers/zone/trigger_runner.h"
#include "value_views.h"

namespace freerun {
namespace {

using ::testing::ElementsAre;

class ZoneContactsTest : public trigger_testing::ScriptedLevelTest {
 protected:
  void SetUp() override {
    ScriptedLevelTest::SetUp();
    ASSERT_TRUE(StartScripted("TRIG_CONTACTS.xml").IsBuilt());
  }
  // Runs until the runner's centre of mass passes `x`.
  void RunTo(double x) { ASSERT_TRUE(StepUntil([&] { return ComX("Runner") > x; })) << "the runner never passed " << x; }
};

TEST_F(ZoneContactsTest, WalkingThroughAZoneRaisesEnterCollisionLineAndExitOnTheirSteps) {
  RunTo(1400);
  const int enter = StepReaching(1000);
  ASSERT_GT(enter, 0);
  EXPECT_THAT(StepsOf("walk_enter"), ElementsAre(enter));
  EXPECT_THAT(StepsOf("walk_collision"), ElementsAre(enter));
  // Collision comes right after Enter, within the same step.
  const std::vector<std::string> sounds = Sounds();
  const auto at = std::find(sounds.begin(), sounds.end(), "walk_enter");
  ASSERT_NE(at, sounds.end());
  EXPECT_EQ(*(at + 1), "walk_collision");
  // The line lies at the zone's x + 150. The figure's step tests its lines before its move poses it, so a
  // crossing by the pose of one step is seen in the next.
  EXPECT_THAT(StepsOf("walk_line"), ElementsAre(StepReaching(1150) + 1));
  // The rectangle is inclusive, so the runner leaves once past 1300.
  int exit = -1;
  for (std::size_t i = 0; i < comX_.size(); ++i) {
    if (comX_[i] > 1300) {
      exit = static_cast<int>(i);
      break;
    }
  }
  EXPECT_THAT(StepsOf("walk_exit"), ElementsAre(exit));
  // The watched x is tested in each of the figure's steps while it is inside: from the step after the
  // entering one to the leaving one, whose collision pass comes after its step. The first test only takes
  // the baseline; each later one sees the x changed.
  const std::vector<int> moved = StepsOf("walk_moved");
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(moved.front(), enter + 2);
  EXPECT_EQ(moved.back(), exit);
  EXPECT_EQ(static_cast<int>(moved.size()), exit - enter - 1);
}

TEST_F(ZoneContactsTest, EachFigureRaisesItsOwnEventsWithItsName) {
  ASSERT_TRUE(StepUntil([&] { return ComX("Chaser") > 1400; }));
  EXPECT_EQ(StepsOf("Runner").size(), 1u);
  EXPECT_EQ(StepsOf("Chaser").size(), 1u);
  EXPECT_LT(StepsOf("Runner").front(), StepsOf("Chaser").front());
  // Zones that watch AI 0 never hear of the bot (AI 1).
  EXPECT_EQ(StepsOf("walk_enter").size(), 1u);
}

TEST_F(ZoneContactsTest, AGlassZoneCountsABrokenGlassEachTimeItFiresForThePlayerOnly) {
  ASSERT_TRUE(StepUntil([&] { return ComX("Chaser") > 950; }));
  EXPECT_EQ(ReadInt(*Zone("Pane").GetVar("_entered")), 2) << "its loop fired for both figures";
  EXPECT_EQ(ReadInt(*Zone("Frosted").GetVar("_entered")), 2);
  EXPECT_EQ(Model("Runner").controllerStatistics().brokenGlass(), 1) << "\"glass\" is not \"Glass\"";
  EXPECT_EQ(Model("Chaser").controllerStatistics().brokenGlass(), 0);
}

TEST_F(ZoneContactsTest, LeavingAZonePlaysTheReactionThatWaitedForItsName) {
  RunTo(1200);
  ModelHuman& runner = Model("Runner");
  ASSERT_EQ(runner.AnimationName(), "Run");
  // Held reactions, as the animation player keeps one whose move asks to wait for a zone to be left.
  AnimationReaction elsewhere("Roll", 0);
  elsewhere._triggerNameHash = Zone("Outer").NameHash;
  runner.SetDelayReaction(&elsewhere);
  RunTo(1310);
  EXPECT_EQ(runner.DelayReaction(), &elsewhere) << "leaving Walk plays no reaction waiting for Outer";
  EXPECT_EQ(runner.AnimationName(), "Run");

  level_->Reload();
  RunTo(1200);
  AnimationReaction walk("Roll", 0);
  walk._triggerNameHash = Zone("Walk").NameHash;
  runner.SetDelayReaction(&walk);
  ASSERT_TRUE(StepUntil([&] { return StepsOf("walk_exit").size() == 2; }));
  EXPECT_EQ(runner.DelayReaction(), nullptr);
  EXPECT_EQ(runner.AnimationName(), "Roll") << "played in the step the runner left Walk";
}

TEST_F(ZoneContactsTest, KeysReachTheZonesTheFigureIsInByOrderOfEntry) {
  RunTo(1900);
  level_->KeysVariables(KeyVariables(Key::Right));
  const int pressed = step_;
  Step();
  EXPECT_THAT(StepsOf("outer_key"), ElementsAre(pressed));
  EXPECT_THAT(StepsOf("inner_key"), ElementsAre(pressed));
  std::vector<std::string> keys;
  for (const std::string& sound : Sounds()) {
    if (sound.find("_key") != std::string::npos) keys.push_back(sound);
  }
  EXPECT_THAT(keys, ElementsAre("outer_key", "inner_key"));
  EXPECT_TRUE(StepsOf("aside_key").empty()) << "a zone the figure is not in hears no key";
}

TEST_F(ZoneContactsTest, ATimerStartedOnEnteringFiresItsStepsLater) {
  RunTo(2400);
  const int enter = StepReaching(2200);
  // Started during the figures' pass with 10: the timeout comes 9 steps later, once.
  EXPECT_THAT(StepsOf("timer_tick"), ElementsAre(enter + 9));
  const TriggerRunner* timer = &Zone("Timer");
  const auto& ticking = level_->Location()->Runners().Runners();
  EXPECT_EQ(std::count(ticking.begin(), ticking.end(), timer), 0) << "an idle timer leaves the per-tick list";
}

TEST_F(ZoneContactsTest, AnInactiveZoneHearsOnlyActivateAndActivateReachesTheObjectAndItsDescendants) {
  RunTo(3050);
  EXPECT_TRUE(StepsOf("sleeper_contact").empty()) << "Enter, Collision, Exit and keys do not pass $Active 0";
  const int woken = StepReaching(2600);
  EXPECT_THAT(StepsOf("sleeper_wake"), ElementsAre(woken));
  EXPECT_TRUE(StepsOf("sleeper_other").empty()) << "the loop's condition reads $ActionID";
  // The receivers get the acting zone's figure; the acting zone hears its own Activate; a zone of a child
  // object does too; a zone of another top-level object does not.
  EXPECT_EQ(StepsOf("Runner").size(), 2u);
  EXPECT_THAT(StepsOf("waker_wake"), ElementsAre(woken));
  EXPECT_THAT(StepsOf("child_wake"), ElementsAre(woken));
  EXPECT_TRUE(StepsOf("stranger_wake").empty());
  // The Activate finished at once: the action after it ran in the same step, after every receiver.
  const std::vector<std::string> sounds = Sounds();
  const auto after = std::find(sounds.begin(), sounds.end(), "waker_after");
  const auto child = std::find(sounds.begin(), sounds.end(), "child_wake");
  ASSERT_NE(after, sounds.end());
  EXPECT_LT(child, after);
  EXPECT_THAT(StepsOf("waker_after"), ElementsAre(woken));
}

TEST_F(ZoneContactsTest, AZoneThatStopsWatchingAFigureDropsItWithoutExit) {
  RunTo(3550);
  EXPECT_THAT(StepsOf("fickle_enter"), ElementsAre(StepReaching(3100)));
  EXPECT_TRUE(StepsOf("fickle_exit").empty());
  for (TriggerRunner* zone : static_cast<const ControllerTrigger*>(Model("Runner").ControllerTrigger())->ActiveTriggers()) {
    EXPECT_NE(zone->Name, "Fickle");
  }
}

TEST_F(ZoneContactsTest, ALimpFigureRaisesOnlyCollision) {
  ASSERT_TRUE(StepUntil([&] { return Model("Runner").IsPhysics(); }, 1000));
  Steps(60);
  EXPECT_TRUE(StepsOf("limp_enter").empty());
  EXPECT_EQ(StepsOf("limp_collision").size(), 1u);
}

TEST_F(ZoneContactsTest, AReloadForgetsTheZonesAFigureWasIn) {
  RunTo(1100);
  const auto* contacts = static_cast<const ControllerTrigger*>(Model("Runner").ControllerTrigger());
  ASSERT_FALSE(contacts->ActiveTriggers().empty());
  level_->Reload();
  EXPECT_TRUE(contacts->ActiveTriggers().empty());
  const std::size_t exits = StepsOf("walk_exit").size();
  RunTo(1400);
  // Entered again from the start, with no Exit for the zone left by the reload.
  EXPECT_EQ(StepsOf("walk_enter").size(), 2u);
  EXPECT_EQ(StepsOf("walk_exit").size(), exits + 1);
}

TEST_F(ZoneContactsTest, AZoneComesIntoAndGoesOutOfTheCamerasViewOfItsLayer) {
  const LocationCamera& camera = level_->Camera();
  std::vector<double> cameraX;
  ASSERT_TRUE(StepUntil([&] {
    cameraX.push_back(camera.X());
    return !StepsOf("sign_hide").empty();
  }));
  Step();
  // The start zone made the camera follow the runner.
  EXPECT_EQ(camera.Node().Node, Model("Runner").ModelObject()->CameraNode().Node);
  ASSERT_EQ(StepsOf("sign_show").size(), 1u);
  ASSERT_EQ(StepsOf("sign_hide").size(), 1u);
  // The figures' layer shows kViewWidth / 2 / scale level units either side of the camera point.
  const float scale = camera.Containers().front().ZoomValue;
  const double half = TriggerLevel::kViewWidth / 2 / scale;
  const int shown = StepsOf("sign_show").front();
  const int hidden = StepsOf("sign_hide").front();
  EXPECT_GE(cameraX[static_cast<std::size_t>(shown)] + half, 2000);
  EXPECT_LT(cameraX[static_cast<std::size_t>(shown - 1)] + half, 2000);
  EXPECT_GT(cameraX[static_cast<std::size_t>(hidden)] - half, 2100);
  EXPECT_LE(cameraX[static_cast<std::size_t>(hidden - 1)] - half, 2100);
}

}  // namespace
}  // namespace freerun
