// Scripts that run away in a running level (tests/data/triggers_play/LevelXmls/TRIG_RUNAWAY.xml): a loop that
// activates itself twice per activation is cut by the loop tests one step may start, logged once per zone
// and run; and a level whose scripts fan out, re-arm themselves and pile up waiting actions plays 600 steps
// with bounded work, bounded pending actions and a log of a few lines.

#include <gtest/gtest.h>

#include <string>

#include "engine/log.h"
#include "scripted_level_support.h"
#include "triggers/script/trigger_event.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {
namespace {

constexpr int kChecks = trigger_limits::kActivateLoopChecksPerStep;

class RunawayScriptsTest : public trigger_testing::ScriptedLevelTest {
 protected:
  void SetUp() override {
    ScriptedLevelTest::SetUp();
    ASSERT_TRUE(StartScripted("TRIG_RUNAWAY.xml").IsBuilt());
  }

  int Count(const std::string& zone, const std::string& name = "n") const {
    return Zone(zone).GetVar("_" + name)->ValueInt();
  }

  engine::LogCapture log_;
};

TEST_F(RunawayScriptsTest, AnActivationThatFansOutIsCutByTheLoopTestsOfOneStep) {
  // Fan has one loop, so each zone its Activate reaches costs one loop test, and each test fires it again.
  Zone("Fan").CheckEvent(TE_Activate("fan"), nullptr);
  EXPECT_EQ(Count("Fan"), 1 + kChecks);
  EXPECT_EQ(Triggers().ActivateLoopChecks(), kChecks);
  EXPECT_EQ(log_.CountAny("Trigger \"Fan\" (TRIG_RUNAWAY.xml): Activate actions started"), 1);
  EXPECT_EQ(log_.CountAny("Trigger \"Fan\" (TRIG_RUNAWAY.xml): Activate actions nest more than"), 1);

  // The next steps have loop tests of their own: Clock sets Fan off again in each, and nothing more is logged
  // for Fan.
  Steps(2);
  const int before = Count("Fan");
  Step();
  EXPECT_GT(Count("Fan") - before, kChecks / 2);
  EXPECT_LE(Count("Fan") - before, kChecks);
  EXPECT_EQ(log_.CountAny("Trigger \"Fan\""), 2);

  // A new run logs its cuts again.
  level_->Reload();
  Step();
  EXPECT_EQ(log_.CountAny("Trigger \"Fan\""), 4);
}

TEST_F(RunawayScriptsTest, ALevelWhoseScriptsRunAwayPlaysSixHundredStepsWithBoundedWorkAndLog) {
  const double startX = ComX("Runner");
  int mostPending = 0;
  for (int step = 0; step < 600; ++step) {
    Step();
    ASSERT_EQ(level_->LastEnd(), RunEnd::None) << "step " << step;
    mostPending = std::max(mostPending, Triggers().Runner().PendingActions());
  }
  EXPECT_EQ(step_, 600);
  // The level played on: the runner ran, and Clock ticked in every step.
  EXPECT_GT(ComX("Runner") - startX, 3000);
  EXPECT_EQ(Count("Clock", "ticks"), 600);

  // Fan went off in each of 200 steps, each bounded by the loop tests of a step.
  EXPECT_GT(Count("Fan"), 200 * (kChecks / 2));
  EXPECT_LE(Count("Fan"), 200 * kChecks);
  // Rearm, once set off, re-armed itself within each pass, up to the pass's bound.
  EXPECT_GT(Count("Rearm"), 100);
  EXPECT_LE(Count("Rearm"), 400 * trigger_limits::kRunnerPassActivations);
  // Pile's waiting actions stay within the runner's bound.
  EXPECT_GT(Count("Pile"), trigger_limits::kRunnerPendingActions);
  EXPECT_LE(mostPending, trigger_limits::kRunnerPendingActions);

  // Each cut was logged once: a few lines.
  std::string written;
  for (const engine::LogRecord& record : log_.Records()) written += record.text + "\n";
  EXPECT_LE(log_.Errors(), 8) << written;
  EXPECT_LT(written.size(), 4096u) << written;
}

}  // namespace
}  // namespace freerun
