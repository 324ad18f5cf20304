// Scripts that run away in a running level (tests/data/triggers_play/LevelXmls/TRIG_RUNAWAY.xml): a loop that
// activates itself twice per activation is cut by its zone's share of the step, logged once per zone and
// run; and a level whose scripts fan out, re-arm themselves and pile up waiting actions plays 600 steps
// with bounded work, bounded pending actions and a log of a few lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "scripted_level_support.h"
#include "triggers/level/trigger_level.h"
#include "triggers/script/trigger_event.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"
#include "value_views.h"

namespace freerun {
namespace {

using namespace trigger_limits;

class RunawayScriptsTest : public trigger_testing::ScriptedLevelTest {
 protected:
  void SetUp() override {
    ScriptedLevelTest::SetUp();
    ASSERT_TRUE(StartScripted("TRIG_RUNAWAY.xml").IsBuilt());
  }

  int Count(const std::string& zone, const std::string& name = "n") const {
    return ReadInt(*Zone(zone).GetVar("_" + name));
  }

  engine::LogCapture log_;
};

TEST_F(RunawayScriptsTest, AnActivationThatFansOutIsCutByItsZonesShareOfTheStep) {
  // Each firing of Fan runs three actions, two of them Activate actions that set it off again: at once and
  // nested, depth first, until the zone's share of the step's actions cuts the fan-out. The walks under way
  // then wait, with the actions after them, as far as the zone's room for pending actions holds them; the
  // deepest, past it, are dropped.
  const std::string kFan = "Trigger \"Fan\" (TRIG_RUNAWAY.xml): ";
  Zone("Fan").CheckEvent(TE_Activate("fan"), nullptr);
  const int fired = Count("Fan");
  EXPECT_GT(fired, kZoneStepActions / 4);
  EXPECT_LE(fired, kZoneStepActions / 2);
  EXPECT_GT(Triggers().Runner().PendingActions(Zone("Fan")), kZonePendingActions / 2) << "the cut walks wait";
  EXPECT_LE(Triggers().Runner().PendingActions(Zone("Fan")), kZonePendingActions);
  EXPECT_EQ(log_.CountAny(kFan + "its trigger actions ran 1024 times in one step"), 1);
  EXPECT_EQ(log_.CountAny(kFan + "its trigger actions waiting for later steps would pass 1024"), 1);

  // The firing, made before the step, spent Fan's share of it.
  Step();
  EXPECT_EQ(Count("Fan"), fired);
  EXPECT_LE(Triggers().Work().LastStep().actions, kZoneStepActions + 4)
      << "beside Fan's, Clock's own: the SetTimer of its Enter, its tick's two and its Activate";
  // In the steps after, the waiting walks and Clock set Fan off again, each step within its share, and
  // nothing more is logged for Fan.
  for (int step = 0; step < 4; ++step) {
    const int before = Count("Fan");
    Step();
    EXPECT_GT(Count("Fan") - before, kZoneStepActions / 8);
    EXPECT_LE(Count("Fan") - before, kZoneStepActions / 2);
    EXPECT_LE(Triggers().Work().LastStep().actions, kZoneStepActions + 4);
    EXPECT_LE(Triggers().Runner().PendingActions(Zone("Fan")), kZonePendingActions);
  }
  EXPECT_EQ(log_.CountAny("Trigger \"Fan\""), 2);

  // A new run logs its cuts again.
  level_->Reload();
  Steps(2);
  EXPECT_EQ(log_.CountAny(kFan + "its trigger actions ran 1024 times in one step"), 2);
  EXPECT_EQ(log_.CountAny(kFan + "its trigger actions waiting for later steps would pass 1024"), 2);
}

TEST_F(RunawayScriptsTest, ALevelWhoseScriptsRunAwayPlaysSixHundredStepsWithBoundedWorkAndLog) {
  const double startX = ComX("Runner");
  int mostActions = 0;
  int mostPending = 0;
  for (int step = 0; step < 600; ++step) {
    Step();
    ASSERT_EQ(level_->LastEnd(), RunEnd::None) << "step " << step;
    mostActions = std::max(mostActions, Triggers().Work().LastStep().actions);
    mostPending = std::max(mostPending, Triggers().Runner().PendingActions());
  }
  EXPECT_EQ(step_, 600);
  // The level played on: the runner ran, and Clock ticked in every step.
  EXPECT_GT(ComX("Runner") - startX, 3000);
  EXPECT_EQ(Count("Clock", "ticks"), 600);

  // Fan, set off in each of the first 200 steps, goes on through the rests of its lists that wait, each
  // step within its share; so does Rearm, once set off, and Pile from its 300th step.
  EXPECT_GT(Count("Fan"), 600 * (kZoneStepActions / 4));
  EXPECT_LE(Count("Fan"), 600 * (kZoneStepActions / 2));
  EXPECT_GT(Count("Rearm"), 100);
  EXPECT_LE(Count("Rearm"), 400 * (kZoneStepActions / 4 + 1));
  EXPECT_GT(Count("Pile"), kZonePendingActions);
  // Three runaway zones spend no more than their shares.
  EXPECT_LE(mostActions, 3 * kZoneStepActions + 8);
  EXPECT_LE(mostPending, 3 * kZonePendingActions);

  // Each cut was logged once: a few lines.
  std::string written;
  for (const engine::LogRecord& record : log_.Records()) written += record.text + "\n";
  EXPECT_LE(log_.Errors(), 10) << written;
  EXPECT_LT(written.size(), 4096u) << written;
}

}  // namespace
}  // namespace freerun
