// Loops set off again from inside their own actions, and work that waits for a later step, in running levels
// (reentry_levels.h builds them): within every bound an Activate runs the loops it sets off at once, nested,
// its own loop included; only a loop entered again from inside its own Choose waits for it, and runs under
// the event it was fired for; a loop's actions that its zone's share of the step cuts off from their check
// run later under that check's event, as far as they would have run within it; and an Activate id is a name.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "reentry_levels.h"
#include "scripted_level_support.h"
#include "triggers/level/trigger_level.h"
#include "triggers/script/trigger_event.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"
#include "value_views.h"

namespace freerun {
namespace {

namespace levels = reentry_levels;

class ReentryTest : public trigger_testing::ScriptedLevelTest {
 protected:
  // Writes `text` as a level of the test content and plays it from its start.
  [[nodiscard]] bool Play(const std::string& text) {
    std::ofstream(std::filesystem::path(ResourceManager::Root()) / "LevelXmls" / "REENTRY.xml") << text;
    log_.Clear();
    return Restart("REENTRY.xml").IsBuilt();
  }
  std::string Text(const std::string& zone, const std::string& name) const {
    return ReadText(*Zone(zone).GetVar("_" + name));
  }
  std::string Logged() const {
    std::string text;
    for (const engine::LogRecord& record : log_.Records()) text += record.text + "\n";
    return text;
  }

  engine::LogCapture log_;
};

TEST_F(ReentryTest, ALoopSetOffAgainFromItsOwnActionsRunsAtOnceNestedAndItsWalksGoOnAsTheyUnwind) {
  ASSERT_TRUE(Play(levels::ALoopSetOffAgainFromItsOwnActions()));
  ASSERT_TRUE(StepUntil([this] { return !StepsOf("enter").empty(); }, 10));
  // Each run's Activate first reaches Echo, whose next run goes on inside it; the run that finds `n` at 3
  // fires nothing, and each walk, as it unwinds, goes on to Far before its run plays "after".
  EXPECT_THAT(Sounds(), ::testing::ElementsAre("enter", "run", "run", "run", "far", "after", "far", "after", "far",
                                               "after", "far", "last"));
  const int entered = StepsOf("enter").front();
  EXPECT_EQ(StepsOf("last"), std::vector<int>{entered}) << "every sound in the step of the Enter";
  EXPECT_EQ(StepsOf("far").size(), 4u);
  EXPECT_EQ(Triggers().Runner().Pending(), 0u);
  EXPECT_EQ(ReadText(Zone("Echo").Script().ModelVar()), "");
  Steps(5);
  EXPECT_EQ(Sounds().size(), 12u);
  EXPECT_EQ(log_.Errors(), 0) << Logged();

  // Walks cut on their way to Far, nested ones included, each go on where they stopped: every run and
  // every walk is heard.
  ASSERT_TRUE(Play(levels::ALoopSetOffAgainFromItsOwnActions(9000)));
  ASSERT_TRUE(StepUntil([this] { return StepsOf("far").size() == 4 && Triggers().Runner().Pending() == 0; }, 60))
      << ::testing::PrintToString(Sounds());
  EXPECT_EQ(StepsOf("run").size(), 3u);
  EXPECT_EQ(StepsOf("after").size(), 3u);
  EXPECT_EQ(StepsOf("last").size(), 1u);
  Steps(5);
  EXPECT_EQ(Sounds().size(), 12u);
}

TEST_F(ReentryTest, ALoopEnteredAgainFromItsOwnChooseRunsOnceItReturnsUnderTheEventItWasFiredFor) {
  ASSERT_TRUE(Play(levels::ALoopEnteredAgainFromItsOwnChoose(false)));
  TriggerRunner& chooser = Zone("Chooser");
  chooser.CheckEvent(TE_Activate("b"), &Model("Runner"));
  EXPECT_EQ(Text("Chooser", "who"), "bRunner");
  EXPECT_EQ(Triggers().Runner().Pending(), 1u) << "the run set off from inside the Choose waits for it";
  // A later event of the zone writes its $ActionID before the waiting run runs.
  chooser.CheckEvent(TE_Activate("x"), nullptr);
  Step();
  EXPECT_EQ(Text("Chooser", "who"), "bRunnerbRunner") << "its own id and figure";
  EXPECT_EQ(ReadInt(*chooser.GetVar("_n")), 2);
  EXPECT_EQ(Triggers().Runner().Pending(), 0u);
  // Afterwards the zone's special variables are as its later event left them.
  EXPECT_EQ(Text("Chooser", "$ActionID"), "x");
  EXPECT_EQ(Text("Chooser", "$Model"), "");

  // Clock sends "reset", "b" and "x" in every step: each step's waiting run has its "b".
  ASSERT_TRUE(Play(levels::ALoopEnteredAgainFromItsOwnChoose(true)));
  Steps(20);
  const std::string who = Text("Chooser", "who");
  EXPECT_GE(who.size(), 30u);
  EXPECT_EQ(who, std::string(who.size(), 'b'));
  EXPECT_EQ(log_.Errors(), 0) << Logged();
}

TEST_F(ReentryTest, ADeepChainOfActivateActionsIsTheNestedWalkAtOnceWhateverItsDepth) {
  // C0's Enter reaches C1, whose loop reaches C2, and so on forty deep: each loop's actions after its Activate
  // come once the walks below it have returned, and the Enter's after them, all in the step of the Enter.
  std::vector<std::string> walk = {"enter"};
  for (int k = 1; k <= 40; ++k) walk.push_back("a" + std::to_string(k));
  for (int k = 40; k >= 1; --k) walk.push_back("b" + std::to_string(k));
  walk.push_back("enter_after");
  const struct {
    const char* name;
    std::string afterActivate;
  } cases[] = {
      {"alone", ""},
      // The runner is killed after the walk: every receiver had it as its figure.
      {"with the runner killed after it", R"(<Kill Model="Runner"/>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Play(levels::ADeepChain(40, c.afterActivate)));
    ASSERT_TRUE(StepUntil([this] { return !StepsOf("enter").empty(); }, 10));
    EXPECT_EQ(Sounds(), walk);
    EXPECT_EQ(StepsOf("enter_after"), StepsOf("enter"));
    EXPECT_EQ(Triggers().Runner().Pending(), 0u);
    EXPECT_EQ(Model("Runner").IsPhysics(), !c.afterActivate.empty());
    EXPECT_EQ(log_.Errors(), 0) << Logged();
  }

  // Loops that set themselves off again, each run one walk deeper: every run at once, each with the runner
  // as its figure, within the zones' shares.
  std::vector<std::string> chain;
  for (int k = 0; k < 40; ++k) chain.push_back("Chain" + std::to_string(k));
  const struct {
    const char* name;
    std::string level;
    std::vector<std::string> zones;
    int runs;
  } loops[] = {
      {"a loop counting to 300", levels::ALoopThatActivatesItselfCountingTo(300), {"Counter"}, 300},
      // Each Activate stops its Choose, which goes on once the walk has returned.
      {"a chain of 40 loops activating from inside a Choose", levels::AChainOfLoopsActivatingFromInsideAChoose(40),
       chain, 40},
  };
  for (const auto& c : loops) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Play(c.level));
    const auto runs = [&] {
      int n = 0;
      for (const std::string& zone : c.zones) n += ReadInt(*Zone(zone).GetVar("_n"));
      return n;
    };
    ASSERT_TRUE(StepUntil([&] { return runs() > 0; }, 10));
    EXPECT_EQ(runs(), c.runs) << "every run in the step of the Enter";
    Steps(3);
    EXPECT_EQ(runs(), c.runs);
    std::string who;
    std::string runners;
    for (const std::string& zone : c.zones) {
      who += Text(zone, "who");
      EXPECT_EQ(Text(zone, "$Model"), "");
    }
    for (int run = 0; run < c.runs; ++run) runners += "Runner";
    EXPECT_EQ(who, runners);
    EXPECT_EQ(Triggers().Runner().Pending(), 0u);
    EXPECT_EQ(log_.Errors(), 0) << Logged();
  }
}

TEST_F(ReentryTest, ADeepChainThatAShareCutsWaitsWholeAndGoesOnInTheSameOrder) {
  // Deep's walk goes 400 deep, five actions a run: its share of a step's actions cuts it about 200 deep, and
  // the whole walk, the actions after each Activate included, goes on in the next steps in the same order,
  // under the Enter's event, with the runner as its figure.
  ASSERT_TRUE(Play(levels::ADeepChainOfOneZone(400)));
  ASSERT_TRUE(StepUntil([this] { return !StepsOf("enter_after").empty(); }, 20));
  std::vector<std::string> walk = {"enter"};
  walk.insert(walk.end(), 400, "a");
  walk.insert(walk.end(), 400, "b");
  walk.push_back("enter_after");
  EXPECT_EQ(Sounds(), walk);
  EXPECT_GT(StepsOf("enter_after").front(), StepsOf("enter").front()) << "the share cut it";
  std::string runners;
  for (int run = 0; run < 400; ++run) runners += "Runner";
  EXPECT_EQ(Text("Deep", "who"), runners);
  EXPECT_EQ(Text("Deep", "$Model"), "");
  EXPECT_EQ(Triggers().Runner().Pending(), 0u);
  EXPECT_EQ(log_.CountAny("Trigger \"Deep\" (REENTRY.xml): its trigger actions ran 1024 times in one step"), 1)
      << Logged();
  EXPECT_EQ(log_.Errors(), 1) << Logged();
}

TEST_F(ReentryTest, ChainsThatReachEachOtherGiveEveryRunAndCheckEveryEvent) {
  // Twenty counters, each counting to 100 by activating its own id: each walk reaches all twenty, so each
  // counter's chain is cut by its share of loop tests while the others' walks reach it. Every event is
  // checked as it comes, and the chains go on over the steps the shares need.
  ASSERT_TRUE(Play(levels::CountersThatReachEachOther(20, 100)));
  const auto runs = [this] {
    int n = 0;
    for (int k = 0; k < 20; ++k) n += ReadInt(*Zone("Counter" + std::to_string(k)).GetVar("_n"));
    return n;
  };
  ASSERT_TRUE(StepUntil([&] { return runs() == 2000; }, 100)) << runs() << " runs\n" << Logged();
  EXPECT_GT(step_, 2) << "over several steps";
  Steps(3);
  for (int k = 0; k < 20; ++k) EXPECT_EQ(ReadInt(*Zone("Counter" + std::to_string(k)).GetVar("_n")), 100) << k;
  EXPECT_EQ(Triggers().Runner().Pending(), 0u);
  EXPECT_FALSE(log_.Contains("are not checked")) << Logged();
}

TEST_F(ReentryTest, ActionsCutOffFromTheirCheckByTheZonesShareRunUnderItsEventAsFarAsTheyWouldWithinIt) {
  // The Enter's rest runs a step late, within the check's event: Ear hears the runner; after the Wait,
  // which reports itself unfinished, the rest runs outside the check.
  ASSERT_TRUE(Play(levels::AnEnterCutOffFromItsCheck()));
  Steps(10);
  EXPECT_EQ(ReadInt(*Zone("Held").GetVar("_n")), 1030);
  EXPECT_EQ(Text("Held", "who"), "Runner|");
  EXPECT_EQ(Text("Ear", "heard"), "Runner") << "the Activate gave its receivers the figure";
  EXPECT_EQ(Text("Held", "$Model"), "");
  EXPECT_TRUE(log_.Contains("Trigger \"Held\" (REENTRY.xml): its trigger actions ran 1024 times in one step"))
      << Logged();
  ASSERT_TRUE(Play(levels::AKillCutOffFromItsCheck()));
  Steps(10);
  EXPECT_TRUE(Model("Runner").IsPhysics()) << "Kill _$Model found its figure";

  // Each of two checks cut off in turn runs with its own key or id and figure, and the zone keeps what the
  // later one left.
  const struct {
    const char* name;
    std::string level;
    std::shared_ptr<TriggerEvent> first;
    std::shared_ptr<TriggerEvent> later;
    const char* who;
    const char* variable;
    const char* after;
  } cases[] = {
      {"keys", levels::AKeyCutOffFromItsCheck(), std::make_shared<TE_Key>("Up"), std::make_shared<TE_Key>("Down"),
       "UpRunnerDownRunner", "$Key", "Down"},
      {"Activate ids", levels::AnActivateCutOffFromItsCheck(), std::make_shared<TE_Activate>("b"),
       std::make_shared<TE_Activate>("x"), "bRunner", "$ActionID", "x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Play(c.level));
    // The later check comes in the next step, when the first one's rest still waits.
    Zone("Held").CheckEvent(*c.first, &Model("Runner"));
    Step();
    Zone("Held").CheckEvent(*c.later, &Model("Runner"));
    Steps(3);
    EXPECT_EQ(Text("Held", "who"), c.who);
    EXPECT_EQ(Text("Held", c.variable), c.after);
    EXPECT_EQ(Text("Held", "$Model"), "");
    EXPECT_EQ(Triggers().Runner().Pending(), 0u);
  }
}

TEST_F(ReentryTest, AnActivateIdIsANameAndOneComputedLongerReachesItsZonesAsTheEmptyId) {
  ASSERT_TRUE(Play(levels::AnActivateIdComputedAtRunTime()));
  Steps(5);
  EXPECT_EQ(ReadInt(*Zone("Ear").GetVar("_heard")), 2) << "both Activate actions reached Ear";
  // An id as long as a name comes whole, a longer one empty.
  const std::string got = Text("Ear", "got");
  EXPECT_EQ(got.size(), 256u);
  EXPECT_EQ(got.find_first_not_of('s'), std::string::npos);
  EXPECT_EQ(Text("Ear", "$ActionID"), "");
  EXPECT_EQ(log_.CountAny("Trigger \"Shouter\" (REENTRY.xml): an Activate id of 65536 bytes is longer than a name "
                          "may be (256); the zones it reaches get the empty id"),
            1)
      << Logged();
}

}  // namespace
}  // namespace freerun
