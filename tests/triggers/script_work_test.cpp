// The work of one level step, bounded by what the scripts do (runaway_levels.h builds the levels): each
// zone spends its own share of the step's actions and text, so a zone that does nothing wrong runs its loops
// on time beside one that runs away; when runaway zones spend the step's total, every pending chain still
// advances in turn; and the runaway shapes play 600 steps within their shares, with a text at its bound
// costing nothing more and a log of a few lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

#include "engine/log.h"
#include "foundation/util/name_hash.h"
#include "foundation/resources/resource_manager.h"
#include "runaway_levels.h"
#include "scripted_level_support.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {
namespace {

namespace levels = runaway_levels;
using namespace trigger_limits;

class ScriptWorkTest : public trigger_testing::ScriptedLevelTest {
 protected:
  // Writes `text` as a level of the test content and starts it.
  void Start(const std::string& file, const std::string& text) {
    WriteLevel(file, text);
    ASSERT_TRUE(StartScripted(file).IsBuilt());
  }
  // Writes `text` as a level of the test content and plays it from its start, the watched counts and the
  // log empty: false when it is not built.
  [[nodiscard]] bool Replay(const std::string& file, const std::string& text) {
    most_ = {};
    mostPending_ = 0;
    log_.Clear();
    WriteLevel(file, text);
    return Restart(file).IsBuilt();
  }

  // Steps `count` steps, keeping the most work and pending actions any step saw.
  void StepsWatched(int count) {
    for (int i = 0; i < count; ++i) {
      Step();
      const ZoneStepWork& last = Triggers().Work().LastStep();
      most_.actions = std::max(most_.actions, last.actions);
      most_.textBytes = std::max(most_.textBytes, last.textBytes);
      most_.loopTests = std::max(most_.loopTests, last.loopTests);
      most_.reads = std::max(most_.reads, last.reads);
      mostPending_ = std::max(mostPending_, Triggers().Runner().PendingActions());
    }
  }

  int Count(const std::string& zone, const std::string& name) const {
    return Zone(zone).GetVar("_" + name)->ValueInt();
  }
  std::vector<int> MessageSteps(const std::string& text) const {
    std::vector<int> steps;
    for (const Heard& heard : heard_) {
      if (heard.message.kind == "message" && heard.message.text == text) steps.push_back(heard.step);
    }
    return steps;
  }
  std::string Logged() const {
    std::string text;
    for (const engine::LogRecord& record : log_.Records()) text += record.text + "\n";
    return text;
  }

  ZoneStepWork most_;
  int mostPending_ = 0;

 private:
  static void WriteLevel(const std::string& file, const std::string& text) {
    std::ofstream(std::filesystem::path(ResourceManager::Root()) / "LevelXmls" / file) << text;
  }
};

TEST_F(ScriptWorkTest, AZoneThatDoesNothingWrongRunsItsLoopsOnTimeBesideZonesThatRunAway) {
  // Two hogs keep thousands of waits pending and spend their whole share of every step; Steady's message
  // still comes 5 steps after each of its firings, in every step from the fifth on.
  Start("WORK_HOGS.xml", levels::HogsBesideSteady(2));
  StepsWatched(600);
  ASSERT_EQ(level_->LastEnd(), RunEnd::None);
  EXPECT_EQ(Count("Clock", "ticks"), 600);
  std::vector<int> expected(595);
  std::iota(expected.begin(), expected.end(), 5);
  EXPECT_EQ(MessageSteps("steady"), expected);
  EXPECT_EQ(Count("Steady", "shown"), 595);

  // Each hog holds its own share of the pending actions, and no more.
  for (const char* hog : {"Hog0", "Hog1"}) {
    SCOPED_TRACE(hog);
    EXPECT_LE(Triggers().Runner().PendingActions(Zone(hog)), kZonePendingActions);
    EXPECT_GT(Triggers().Runner().PendingActions(Zone(hog)), kZonePendingActions - 4);
  }
  // Beside the hogs' shares, Clock's and Steady's own few.
  EXPECT_LE(mostPending_, 2 * kZonePendingActions + 32);
  EXPECT_LE(most_.actions, 2 * kZoneStepActions + 32);

  // Each cut was logged once, naming the hog it hit; Steady and Clock were never cut.
  for (const char* hog : {"Trigger \"Hog0\" (WORK_HOGS.xml)", "Trigger \"Hog1\" (WORK_HOGS.xml)"}) {
    SCOPED_TRACE(hog);
    EXPECT_EQ(log_.CountAny(std::string(hog) + ": its trigger actions ran 1024 times in one step"), 1);
    EXPECT_EQ(log_.CountAny(std::string(hog) + ": its trigger actions waiting for later steps would pass 1024"), 1);
  }
  EXPECT_FALSE(log_.Contains("Steady")) << Logged();
  EXPECT_FALSE(log_.Contains("Clock")) << Logged();
  EXPECT_LT(Logged().size(), 4096u) << Logged();
}

TEST_F(ScriptWorkTest, AZonesActivateActionsReachTheirZonesOnTimeBesideAZoneThatBroadcastsWithoutEnd) {
  // Each of Loud's Activate actions tests 201 loops; its share of the step's loop tests stops its
  // broadcast, and Steady's Activate still reaches Echo in every step.
  Start("WORK_LOUD.xml", levels::BroadcastBesideSteady());
  StepsWatched(600);
  EXPECT_EQ(Count("Clock", "ticks"), 600);
  EXPECT_EQ(Count("Echo", "heard"), 600);
  EXPECT_LE(most_.loopTests, kZoneStepLoopTests + 1000) << "Loud's share and Clock's own";
  EXPECT_EQ(log_.CountAny("Trigger \"Loud\" (WORK_LOUD.xml): its Activate actions started 1024 loop tests in one "
                          "step; until the next step its Activate actions reach no zone"),
            1)
      << Logged();
  EXPECT_EQ(log_.Errors(), 1) << Logged();
}

TEST_F(ScriptWorkTest, WhenRunawayZonesSpendTheStepsTotalEveryPendingChainStillAdvances) {
  // Five hogs would spend more than the step's total; each pass goes on where the last one stopped, so
  // the chains of Clock and Steady behind the hogs' still step, if not on time.
  Start("WORK_HOGS.xml", levels::HogsBesideSteady(5));
  StepsWatched(600);
  ASSERT_EQ(level_->LastEnd(), RunEnd::None);
  EXPECT_LE(most_.actions, kStepActions + 10);
  EXPECT_EQ(most_.actions, kStepActions) << "the hogs spent the step's total";
  EXPECT_LE(mostPending_, kPendingActions);
  EXPECT_GT(Count("Clock", "ticks"), 200);
  EXPECT_GT(Count("Steady", "shown"), 100);
  EXPECT_LT(Logged().size(), 4096u) << Logged();
}

TEST_F(ScriptWorkTest, RunawayShapesPlaySixHundredStepsWithinTheirShares) {
  constexpr int kFew = 8192;
  const struct {
    const char* name;
    std::string level;
    // The most actions and text bytes any step may see (Activate ids and the like aside: kFew).
    int actions;
    int textBytes;
    // Clock is no runaway and the step's totals are not reached: it ticks in every step.
    bool clockOnTime;
    // The zones that run away, each of whose cuts is logged once.
    int runaways = 1;
  } cases[] = {
      // A loop of thousands of actions that sets itself off twice.
      {"thousands of actions", levels::ThousandsOfActions(2000), kZoneStepActions + 10, kFew, true},
      // A loop that appends a text to itself and fans out: once the text is at its bound, nothing more.
      {"a text that fans out", levels::TextsThatFanOut(1), kZoneStepActions + 10, kTextLength + kFew, true},
      // Six such zones spend the step's totals.
      {"six texts that fan out", levels::TextsThatFanOut(6), kStepActions, kStepTextBytes + kTextLength + kFew, false,
       6},
      // One Timeout loop of 2000 appends to a text at its bound: the rest past Clock's share waits.
      {"2000 appends to a text at its bound", levels::AppendsToATextAtItsBound(2000), kZoneStepActions, kTextLength,
       true},
      // A Choose runs its children until the zone's share is spent; the rest of one larger than the zone's
      // pending share is dropped.
      {"a Choose of 3000 children",
       levels::Level("",
                     "<Choose Order=\"Straight\">" + levels::Repeat(R"(<AppendValue Name="ticks" Value="0"/>)", 3000) +
                         "</Choose>",
                     {}),
       kZoneStepActions, kFew, true},
      // A Random Choose draws each child among those not drawn yet: a thousand draws a step.
      {"a Random Choose of 3000 children",
       levels::Level("",
                     "<Choose Order=\"Random\">" + levels::Repeat(R"(<AppendValue Name="ticks" Value="0"/>)", 3000) +
                         "</Choose>",
                     {}),
       kZoneStepActions, kFew, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Replay("WORK_SHAPE.xml", c.level));
    StepsWatched(600);
    ASSERT_EQ(level_->LastEnd(), RunEnd::None);
    if (c.clockOnTime) {
      EXPECT_EQ(Count("Clock", "ticks"), 600);
    } else {
      EXPECT_GT(Count("Clock", "ticks"), 100);
    }
    EXPECT_LE(most_.actions, c.actions);
    EXPECT_GT(most_.actions, kZoneStepActions - 10) << "the runaway spent its share";
    EXPECT_LE(most_.textBytes, c.textBytes);
    EXPECT_LE(mostPending_, kPendingActions);
    EXPECT_LE(log_.Errors(), 6 * c.runaways) << Logged();
    EXPECT_LT(Logged().size(), 1024u * static_cast<std::size_t>(c.runaways)) << Logged();
  }
}

TEST_F(ScriptWorkTest, ChecksOfLoopsOfManyEventsAndConditionsStopAtTheZonesShareOfReads) {
  // Busy's loop "busy" tests its conditions once per matching event: events x conditions tests a check.
  // Its share of the step's reads cuts each check; "count", tested before it, still fires, its action
  // waiting for the next step where the share is spent (so does the SetTimer that re-arms a Timeout loop,
  // which then fires every other step), and Clock ticks on time beside Busy.
  const struct {
    const char* name;
    std::string event;
    int events;
    int conditions;
  } cases[] = {
      {"a Timeout loop", "<Timeout/>", 1300, 1300},
      {"an Activate loop", "<Activate/>", 2000, 2000},
      // Busy watches 61 values that change at every read: each sample checks its ValueChange loops.
      {"a ValueChange loop", R"(<ValueChange Value="?Random[0:1000000]"/>)", 60, 2000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Replay("WORK_CHECKS.xml", levels::ManyEventsAndConditions(c.event, c.events, c.conditions)));
    StepsWatched(600);
    ASSERT_EQ(level_->LastEnd(), RunEnd::None);
    EXPECT_EQ(Count("Clock", "ticks"), 600);
    EXPECT_GE(Count("Busy", "checks"), 299);
    EXPECT_EQ(Count("Busy", "n"), 0);
    // Beside Busy's share and what passing it takes (one condition, or one list of events), Clock's few.
    EXPECT_GE(most_.reads, kZoneStepReads);
    EXPECT_LE(most_.reads, kZoneStepReads + c.events + 64);
    EXPECT_EQ(log_.CountAny("Trigger \"Busy\" (WORK_CHECKS.xml): its scripts read 8192 values, events and elements "
                            "in one step; until the next step its actions wait, its checks fire no more loops and "
                            "its Activate actions reach no more zones"),
              1)
        << Logged();
    EXPECT_EQ(log_.Errors(), 1) << Logged();
  }
}

TEST_F(ScriptWorkTest, AValueWhoseReadReadsTooWidelyIsRefusedAsTheLevelLoadsAndTheLevelPlaysOn) {
  // Six levels of 60 operands: one read of the last would read ticks 60^6 times. e0 and e1 are kept (e1
  // reads 3,661 values); e2 is refused, declared as 0, so e3 and e4 are kept again; e5 is refused.
  Start("WORK_WIDE.xml", levels::WideNestedExpressions(6, 60));
  for (const char* refused : {"e2", "e5"}) {
    SCOPED_TRACE(refused);
    EXPECT_EQ(Zone("Clock").GetVar(std::string("_") + refused)->Type(), VariableTypeE::VT_INT);
    // $Active, ticks, x and e0 are declared before e0, e1, ...
    EXPECT_EQ(log_.CountAny(std::string("Trigger \"Clock\": Content error in file \"WORK_WIDE.xml\", element "
                                        "\"Root/Track/Street/Content/Object/Content/Trigger/Content/Init/SetVariable[") +
                            (refused[1] == '2' ? "6" : "9") + "]\", attribute \"Value\": value \"{_e"),
              1)
        << Logged();
  }
  EXPECT_EQ(log_.CountAny("reads too widely (one read of it would read 219661 values, more than 4096)"), 2);
  StepsWatched(600);
  EXPECT_EQ(Count("Clock", "ticks"), 600);
  EXPECT_EQ(Count("Clock", "e1"), 3600 * 600);
  EXPECT_EQ(Count("Clock", "x"), 0) << "set to e5, declared as 0";
  EXPECT_LE(most_.reads, 64);
  EXPECT_LT(Logged().size(), 2048u) << Logged();
}

TEST_F(ScriptWorkTest, ACheckCutMidwayFiresTheLoopsFoundBeforeTheCutAndNeitherTheLoopCutNorThoseAfter) {
  // In every step Clock sets Guarded off: "first" fires, then "costly" tests a Not over an And of conditions
  // that all hold but the last, so it holds; then "last" fires. Past the zone's share of reads, "costly" is
  // cut inside its And: it does not fire, Not notwithstanding, and "last" is not tested; "first" fires,
  // and its action, as the share is spent, runs at the start of the next step.
  const auto level = [](int conditions) {
    const std::string costly = R"(<Loop Name="costly"><Events><Activate/></Events><Conditions>)"
                               R"(<Operator Type="And" Not="true">)" +
                               levels::Repeat(R"(<Equal Value1="_n" Value2="0"/>)", conditions - 1) +
                               R"(<Equal Value1="_n" Value2="1"/></Operator></Conditions>)"
                               R"(<Actions><AppendValue Name="costly" Value="1"/></Actions></Loop>)";
    const auto fires = [](const std::string& name) {
      return "<Loop Name=\"" + name + "\"><Events><Activate/></Events><Actions><AppendValue Name=\"" + name +
             "\" Value=\"1\"/></Actions></Loop>";
    };
    return levels::Level(
        "", levels::Activate("guarded"),
        {levels::Zone("Guarded",
                      R"(<SetVariable Name="n" Value="0"/><SetVariable Name="first" Value="0"/>)"
                      R"(<SetVariable Name="costly" Value="0"/><SetVariable Name="last" Value="0"/>)",
                      fires("first") + costly + fires("last"))});
  };
  const struct {
    const char* name;
    int conditions;
    int first;
    int costly;
    int last;
  } cases[] = {
      // 2,000 comparisons of 3 reads each are within the share.
      {"a test within the share", 2000, 100, 100, 100},
      // 3,000 are not: the cut comes inside the And, in every step.
      {"a test past the share", 3000, 99, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Replay("WORK_GUARD.xml", level(c.conditions)));
    Steps(100);
    EXPECT_EQ(Count("Guarded", "first"), c.first);
    EXPECT_EQ(Count("Guarded", "costly"), c.costly);
    EXPECT_EQ(Count("Guarded", "last"), c.last);
    EXPECT_EQ(log_.Errors(), c.costly == 0 ? 1 : 0) << Logged();
  }
}

TEST_F(ScriptWorkTest, ActionsThatWalkElementSetsSpendTheirZonesReadsOfTheStep) {
  // Walker runs a thousand actions a step, each walking the elements of its element set, or the objects
  // below its own: once the walks spend its share of reads the rest waits; Clock ticks on time.
  const struct {
    const char* name;
    std::string_view element;
    int elements;
    std::string actions;
  } cases[] = {
      // One walk passes the share.
      {"Execute over images", levels::kImage, 9000, levels::Repeat("<Execute/>", 1000)},
      // Props step with the level, so fewer: eighty walks spend the share.
      {"ModelExecute over props", levels::kProp, 100,
       levels::Repeat(R"(<ModelExecute AnimName="Run" AnimFrame="1"/>)", 1000)},
      {"Transform over objects", levels::kEmptyObject, 9000, levels::Repeat(R"(<Transform Name="Missing"/>)", 1000)},
      {"Activate over objects", levels::kEmptyObject, 9000, levels::Repeat(levels::Activate("nobody"), 1000)},
      // A Sync Choose asks its child for its length: the lengths of a thousand Transforms.
      {"the length of a Choose of Transforms over objects", levels::kEmptyObject, 9000,
       R"(<Choose Order="Sync"><Choose Order="Random">)" + levels::Repeat(R"(<Transform Name="Missing"/>)", 1000) +
           "</Choose></Choose>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Replay("WORK_WALKS.xml", levels::WalksOverElements(c.element, c.elements, c.actions)));
    log_.Clear();
    StepsWatched(600);
    ASSERT_EQ(level_->LastEnd(), RunEnd::None);
    EXPECT_EQ(Count("Clock", "ticks"), 600);
    // Beside Walker's share and the one walk that passes it, Clock's few.
    EXPECT_GE(most_.reads, kZoneStepReads);
    EXPECT_LE(most_.reads, kZoneStepReads + c.elements + 64);
    EXPECT_EQ(log_.CountAny("Trigger \"Walker\" (WORK_WALKS.xml): its scripts read 8192 values, events and elements "
                            "in one step"),
              1)
        << Logged();
    EXPECT_LT(Logged().size(), 1024u) << Logged();
  }
}

TEST_F(ScriptWorkTest, TheLevelsTextsHoldAtMostTheirBoundTogetherAndShortTextsAlwaysFit) {
  // What every zone's variables hold past the first kTextAllowance bytes of each.
  const auto held = [this] {
    long long bytes = 0;
    for (const TriggerRunner* zone : Triggers().Triggers()) {
      for (const auto& [key, variable] : zone->Script().Vars()) {
        const std::size_t size = variable->TextBytes();
        if (size > static_cast<std::size_t>(kTextAllowance)) bytes += static_cast<long long>(size) - kTextAllowance;
      }
    }
    return bytes;
  };
  const struct {
    const char* name;
    std::string level;
    // The zones whose writes reached the level's bound, each logging it once.
    int fewestCut;
    int mostCut;
  } cases[] = {
      // A zone copies a text at its bound into 140 variables: 8.75 MiB, were it not for the bound.
      {"texts spread over many variables", levels::TextsOverManyVariables(1, 140), 1, 1},
      // 200 zones keep a text at its bound and the same as their $ActionID: 25 MiB.
      {"long Activate ids", levels::LongActivateIds(200), 1, 200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Replay("WORK_TEXTS.xml", c.level));
    StepsWatched(600);
    ASSERT_EQ(level_->LastEnd(), RunEnd::None);
    EXPECT_EQ(Triggers().TextHeld(), held());
    EXPECT_LE(held(), kLevelTextBytes);
    EXPECT_GT(held(), kLevelTextBytes - kTextLength) << "the bound was reached";
    const int cut = log_.CountAny(
        "the texts of the level's variables would hold more than 8388608 bytes past the first 256 of each; its "
        "writes to texts keep what fits");
    // Unless the level's log budget ran out first.
    if (Triggers().Log().Open()) EXPECT_GE(cut, c.fewestCut) << Logged();
    EXPECT_LE(cut, c.mostCut);
    if (c.mostCut == 1) {
      // A short text fits whatever the others hold.
      EXPECT_EQ(Count("Steady", "shown"), 600);
      EXPECT_EQ(Zone("Steady").GetVar("_who")->ValueString(), "a name of a few dozen bytes, kept whole");
    }
    // A reload gives the texts their declared values back, and their room with it.
    level_->Reload();
    EXPECT_EQ(Triggers().TextHeld(), 0);
    EXPECT_EQ(held(), 0);
  }
}

TEST_F(ScriptWorkTest, AppendingToATextAtItsBoundCostsNothingMore) {
  // Clock's own Timeout loop appends its text to itself 1000 times in every step: the text reaches its
  // bound in the first step, after which the appends run but write nothing.
  Start("WORK_BOUND.xml", levels::AppendsToATextAtItsBound(1000));
  Step();
  EXPECT_EQ(Zone("Clock").GetVar("_t")->ValueString().size(), static_cast<std::size_t>(kTextLength));
  EXPECT_EQ(Triggers().Work().LastStep().textBytes, kTextLength - 2);
  most_ = {};
  StepsWatched(599);
  EXPECT_EQ(Count("Clock", "ticks"), 600);
  EXPECT_EQ(most_.actions, 1002) << "every append ran, in every step";
  EXPECT_EQ(most_.textBytes, 0);
  EXPECT_EQ(Zone("Clock").GetVar("_t")->ValueInt(), NameHash(Zone("Clock").GetVar("_t")->ValueString()));
  EXPECT_EQ(log_.Errors(), 1) << Logged();
  EXPECT_TRUE(log_.Contains("Trigger \"Clock\": the text of variable \"t\" would pass 65536 bytes"));
}

TEST_F(ScriptWorkTest, AZoneThatCopiesLongTextsStopsAtItsShareOfTextAndGoesOnNextStep) {
  // Clock doubles a text to its bound, then copies it into another variable ten times in every step: two
  // copies fill its share of text, and the rest of the list waits for the next step.
  Start("WORK_COPIES.xml",
        levels::Level(R"(<SetVariable Name="t" Value="ab"/><SetVariable Name="u" Value=""/>)",
                      levels::Repeat(R"(<AppendValue Name="t" Value="_t"/>)", 16) +
                          levels::Repeat(R"(<SetVariable Name="u" Value="_t"/>)", 10),
                      {}));
  StepsWatched(100);
  EXPECT_EQ(level_->LastEnd(), RunEnd::None);
  EXPECT_LE(most_.textBytes, kZoneStepTextBytes + kTextLength);
  EXPECT_GE(most_.textBytes, kZoneStepTextBytes);
  EXPECT_EQ(Zone("Clock").GetVar("_u")->ValueString().size(), static_cast<std::size_t>(kTextLength));
  EXPECT_GT(Count("Clock", "ticks"), 5) << "its waiting rests re-arm the timer in later steps";
  EXPECT_EQ(log_.CountAny("Trigger \"Clock\" (WORK_COPIES.xml): its trigger actions wrote 65536 bytes of text"), 1)
      << Logged();
}

}  // namespace
}  // namespace freerun
