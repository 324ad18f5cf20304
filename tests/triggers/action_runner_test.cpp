// The action runner over chains of actions in a running level (tests/data/triggers_play/LevelXmls/TRIG_RUNNER.xml):
// a chain fired during a pass steps in that pass, a chain that keeps re-arming itself stops at its zone's
// share of the step and goes on in the next, each zone's pending actions are bounded, a Sync Choose
// re-activates a child that runs its own children one after another, and a transformation started by a zone
// carries a prop.

#include <gtest/gtest.h>

#include "character/model/model_primitive.h"
#include "engine/log.h"
#include "level/build/elements.h"
#include "level/build/object_runner.h"
#include "level/build/primitive_runner.h"
#include "scripted_level_support.h"
#include "triggers/script/trigger_event.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"
#include "value_views.h"

namespace freerun {
namespace {

class ActionRunnerTest : public trigger_testing::ScriptedLevelTest {
 protected:
  void SetUp() override {
    ScriptedLevelTest::SetUp();
    ASSERT_TRUE(StartScripted("TRIG_RUNNER.xml").IsBuilt());
  }

  // Checks an Activate event `id` on the zone, between steps.
  void Fire(const std::string& zone, const std::string& id) { Zone(zone).CheckEvent(TE_Activate(id), nullptr); }
  Variable& Var(const std::string& zone, const std::string& name) const { return *Zone(zone).GetVar("_" + name); }
  std::string Log() const { return ReadText(Var("Script", "log")); }
  TriggerActionsRenderer& Runner() const { return Triggers().Runner(); }

  engine::LogCapture log_;
};

TEST_F(ActionRunnerTest, AChainThatReArmsItselfStepsWithinThePassUntilItsZonesShareIsSpent) {
  constexpr int kShare = trigger_limits::kZoneStepActions;
  const std::string kCut = "Trigger \"Rearm\" (TRIG_RUNNER.xml): its trigger actions ran " + std::to_string(kShare) +
                           " times in one step";
  Var("Rearm", "n").setValue(0);
  Fire("Rearm", "rearm");
  ASSERT_EQ(ReadInt(Var("Rearm", "n")), 1);
  // The firing ran its AppendValue and its Wait. In the pass each chain's Wait and Activate run, and the
  // loop the Activate fires runs its AppendValue and Wait again, whose new chain the same pass visits: four
  // actions a round, until the zone's share of the step is spent.
  Step();
  EXPECT_EQ(ReadInt(Var("Rearm", "n")), 1 + (kShare - 2) / 4);
  EXPECT_EQ(Triggers().Work().LastStep().actions, kShare);
  EXPECT_EQ(Runner().Pending(), 1u) << "the rest of the list the share cut short waits";
  EXPECT_EQ(log_.CountAny(kCut + "; its work waits for the next step and goes on there"), 1);

  // It goes on in every later step, within the share, and the cut is logged once.
  int before = ReadInt(Var("Rearm", "n"));
  for (int step = 0; step < 4; ++step) {
    Step();
    EXPECT_LE(Triggers().Work().LastStep().actions, kShare);
    EXPECT_LE(ReadInt(Var("Rearm", "n")) - before, kShare / 4 + 1);
    before = ReadInt(Var("Rearm", "n"));
  }
  EXPECT_GT(ReadInt(Var("Rearm", "n")), 1 + 3 * (kShare / 4));
  EXPECT_EQ(Runner().Pending(), 1u);
  EXPECT_EQ(log_.CountAny(kCut), 1);

  // A reload drops the chain and lets the cut be logged again.
  level_->Reload();
  EXPECT_EQ(Runner().Pending(), 0u);
  Fire("Rearm", "rearm");
  Step();
  EXPECT_EQ(log_.CountAny(kCut), 2);
}

TEST_F(ActionRunnerTest, AZonesPendingActionsAreBoundedAndOnlyItsOwnListsAreDroppedPastThem) {
  // Every firing of "pile" leaves its Wait and the action after it pending; "pile_choose" leaves a Choose
  // of two children, three actions. Fired a hundred between steps, the piles never spend the zone's share
  // of a step's actions (each pending Wait is one action of every step).
  constexpr int kCap = trigger_limits::kZonePendingActions;
  constexpr int kPiles = (kCap - 4) / 2;
  for (int fired = 0; fired < kPiles; ++fired) {
    Fire("Pile", "pile");
    if (fired % 100 == 99) Step();
  }
  Step();
  EXPECT_EQ(Runner().PendingActions(Zone("Pile")), 2 * kPiles);
  Fire("Pile", "pile_choose");
  EXPECT_EQ(Runner().PendingActions(Zone("Pile")), 2 * kPiles + 3);
  EXPECT_EQ(log_.Errors(), 0);

  // One action is left, a pile needs two.
  const std::size_t chains = Runner().Pending();
  for (int firing = 0; firing < 10; ++firing) Fire("Pile", "pile");
  EXPECT_EQ(Runner().Pending(), chains);
  EXPECT_EQ(Runner().PendingActions(Zone("Pile")), 2 * kPiles + 3);
  EXPECT_EQ(log_.CountAny("Trigger \"Pile\" (TRIG_RUNNER.xml): its trigger actions waiting for later steps would "
                          "pass " + std::to_string(kCap) + "; the unfinished rest of this loop"),
            1)
      << "the cut is logged once";
  // The actions before the unfinished one still ran.
  EXPECT_EQ(ReadInt(Var("Pile", "n")), kPiles + 10);

  // Another zone's lists are kept and run as ever.
  Fire("Script", "sync_mixed");
  EXPECT_EQ(Runner().PendingActions(Zone("Script")), 7) << "the Sync Choose of six actions and the action after it";
  Steps(3);
  EXPECT_EQ(Log(), "abz");
  EXPECT_EQ(log_.Errors(), 1);

  // A reload empties the runner.
  level_->Reload();
  EXPECT_EQ(Runner().PendingActions(), 0);
  EXPECT_EQ(Runner().PendingActions(Zone("Pile")), 0);
  Fire("Pile", "pile");
  EXPECT_EQ(Runner().Pending(), 1u);
}

TEST_F(ActionRunnerTest, ASyncChooseActivatesItsStraightChildEveryStepAndLastsItsLongestChild) {
  // The Straight child lasts 2 steps, the Wait 3: the Sync lasts 3; the Wait is not activated again.
  Fire("Script", "sync_mixed");
  EXPECT_EQ(Log(), "a");
  Step();
  EXPECT_EQ(Log(), "ab") << "the Straight child's Wait 2 was activated twice in the firing step";
  Step();
  EXPECT_EQ(Log(), "ab");
  Step();
  EXPECT_EQ(Log(), "abz");
  EXPECT_EQ(Runner().Pending(), 0u);
}

TEST_F(ActionRunnerTest, ATransformationStartedByAZoneCarriesAPropOfADescendantObjectStepByStep) {
  PrimitiveRunner& crate = *level_->Location()->Sets().Primitives.at(0);
  const auto pivot = [&crate] { return *crate.Model()->Position("NPivot", true); };
  const Vector3d start = pivot();
  Fire("Script", "carry");
  EXPECT_EQ(pivot(), start) << "the transformation moves its objects in the steps that follow";
  for (int step = 1; step <= 6; ++step) {
    SCOPED_TRACE(step);
    Step();
    const int moved = std::min(step, 4);
    EXPECT_NEAR(pivot().X - start.X, 25.0 * moved, 1e-9);
    EXPECT_NEAR(pivot().Y - start.Y, -10.0 * moved, 1e-9);
    EXPECT_EQ(crate.Position().X, start.X + 25.0 * moved);
  }
  EXPECT_FALSE(crate.IsStrike());
  EXPECT_EQ(Log(), "c");

  // Fired again, it starts again from where the prop stands.
  Fire("Script", "carry");
  Steps(4);
  EXPECT_NEAR(pivot().X - start.X, 200, 1e-9);
  EXPECT_NEAR(pivot().Y - start.Y, -80, 1e-9);
}

}  // namespace
}  // namespace freerun
