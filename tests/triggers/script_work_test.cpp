// The work of one level step, bounded by what the scripts do (runaway_levels.h builds the levels): each
// zone spends its own share of the step's actions and text, so a zone that does nothing wrong runs its loops
// on time beside one that runs away; when runaway zones spend the step's total, every pending chain still
// advances in turn; and the runaway shapes play 600 steps within their shares, with a text at its bound
// costing nothing more and a log of a few lines.

#include <gmock/gmock.h>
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
#include "level/build/visual_runner.h"
#include "level/play/location.h"
#include "reentry_levels.h"
#include "runaway_levels.h"
#include "scripted_level_support.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"
#include "triggers/zone/controller_trigger.h"
#include "triggers/zone/trigger_runner.h"
#include "value_views.h"
#include "waiting_work_levels.h"

namespace freerun {
namespace {

namespace levels = runaway_levels;
namespace waiting = waiting_work_levels;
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
    return ReadInt(*Zone(zone).GetVar("_" + name));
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

  // Each cut was logged once, naming the hog it hit. A hog's actions meet its share, or first the part of
  // the step the action runner's pass may spend (two shares, which the hogs, Steady and Clock share). The
  // zones take turns only once that part is at stake: the first time the hogs spend it between them, the
  // pass cannot hold Steady's Wait, which comes after their chains, and it goes on in its turn at the end of
  // that step, on time; that once names Steady. Clock was never cut.
  for (const char* hog : {"Trigger \"Hog0\" (WORK_HOGS.xml)", "Trigger \"Hog1\" (WORK_HOGS.xml)"}) {
    SCOPED_TRACE(hog);
    EXPECT_EQ(log_.CountAny(std::string(hog) + ": its trigger actions ran 1024 times in one step") +
                  log_.CountAny(std::string(hog) + ": the level's trigger actions ran 2048 times in one step"),
              1);
    EXPECT_EQ(log_.CountAny(std::string(hog) + ": its trigger actions waiting for later steps would pass 1024"), 1);
  }
  EXPECT_EQ(log_.CountAny("Trigger \"Steady\""),
            log_.CountAny("Trigger \"Steady\" (WORK_HOGS.xml): the level's trigger actions ran 2048 times in one step, "
                          "in the pass of the actions under way; its work waits for its turn and goes on there"))
      << Logged();
  EXPECT_LE(log_.CountAny("Trigger \"Steady\""), 1) << Logged();
  EXPECT_FALSE(log_.Contains("Clock")) << Logged();
  EXPECT_LT(Logged().size(), 4096u) << Logged();
}

TEST_F(ScriptWorkTest, AZonesActivateActionsReachTheirZonesOnTimeBesideAZoneThatBroadcastsWithoutEnd) {
  // Each of Loud's Activate actions tests 201 loops; its share of the step's loop tests stops its
  // broadcast until the next step, and Steady's Activate still reaches Echo in every step.
  Start("WORK_LOUD.xml", levels::BroadcastBesideSteady());
  StepsWatched(600);
  EXPECT_EQ(Count("Clock", "ticks"), 600);
  EXPECT_EQ(Count("Echo", "heard"), 600);
  EXPECT_LE(most_.loopTests, kZoneStepLoopTests + 1000) << "Loud's share and Clock's own";
  EXPECT_EQ(log_.CountAny("Trigger \"Loud\" (WORK_LOUD.xml): its Activate actions would start more than 1024 loop "
                          "tests in one step; its work waits for the next step and goes on there"),
            1)
      << Logged();
  // Clock sets Loud off faster than its broadcasts end: each of its events is checked as it comes, and the
  // broadcasts it sets off pile up to the bound on Loud's pending actions.
  EXPECT_EQ(log_.CountAny("Trigger \"Loud\" (WORK_LOUD.xml): its trigger actions waiting for later steps would "
                          "pass 1024"),
            1);
  EXPECT_EQ(log_.Errors(), 2) << Logged();
}

TEST_F(ScriptWorkTest, RunawayZonesTakeTurnsAtTheStepsTotal) {
  // Five hogs would spend more than the step's total: they take turns at it, the whole of it spent in every
  // step; Clock and Steady, which do nothing wrong, run on time beside them.
  Start("WORK_HOGS.xml", levels::HogsBesideSteady(5));
  Steps(10);
  for (int step = 10; step < 600; ++step) StepsWatched(1);
  ASSERT_EQ(level_->LastEnd(), RunEnd::None);
  EXPECT_EQ(most_.actions, kStepActions) << "the hogs spend what the others leave";
  EXPECT_LE(mostPending_, kPendingActions);
  EXPECT_GE(Count("Clock", "ticks"), 595);
  EXPECT_EQ(Count("Steady", "shown"), 595);
  // The hogs set each other off, nested; each one's work is paid by its own credit wherever it comes, so
  // the first ones set off take no more than the last.
  std::vector<int> runs;
  for (int hog = 0; hog < 5; ++hog) runs.push_back(Count("Hog" + std::to_string(hog), "n"));
  EXPECT_GT(*std::min_element(runs.begin(), runs.end()), 1000) << "every hog had its turns";
  EXPECT_GE(2 * *std::min_element(runs.begin(), runs.end()), *std::max_element(runs.begin(), runs.end()))
      << testing::PrintToString(runs);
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

TEST_F(ScriptWorkTest, ChecksOfLoopsOfManyEventsAndConditionsGoOnAcrossStepsWithinTheZonesShareOfReads) {
  // Busy's loop "busy" tests its conditions once per matching event: events x conditions tests a check,
  // all of which hold but the last. Its share of the step's reads cuts each check, which goes on where it
  // stopped in the steps after; only then do the loops it found fire ("count", which counts the checks that
  // ended). Events come faster than Busy checks them, so its waiting checks reach their bound, and Clock
  // ticks on time beside Busy.
  const struct {
    const char* name;
    std::string event;
    int events;
    int conditions;
    // The checks that end in 600 steps, at least.
    int ended;
  } cases[] = {
      // 3.4 million reads a check of a Timeout event.
      {"a Timeout loop", "<Timeout/>", 1300, 1300, 1},
      // 2,000 events of 2,000 conditions: 8 million reads, more than 600 steps of the share.
      {"an Activate loop", "<Activate/>", 2000, 2000, 0},
      // Busy watches 61 values that change at every read: each sample checks its ValueChange loops, 240,000
      // reads a check.
      {"a ValueChange loop", R"(<ValueChange Value="?Random[0:1000000]"/>)", 60, 2000, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Replay("WORK_CHECKS.xml", levels::ManyEventsAndConditions(c.event, c.events, c.conditions)));
    StepsWatched(600);
    ASSERT_EQ(level_->LastEnd(), RunEnd::None);
    EXPECT_EQ(Count("Clock", "ticks"), 600);
    EXPECT_GE(Count("Busy", "checks"), c.ended);
    EXPECT_EQ(Count("Busy", "n"), 0) << "the last condition never held";
    // Busy's share, and Clock's few.
    EXPECT_GE(most_.reads, kZoneStepReads - 2 * c.conditions);
    EXPECT_LE(most_.reads, kZoneStepReads + 64);
    EXPECT_EQ(log_.CountAny("Trigger \"Busy\" (WORK_CHECKS.xml): its scripts would read more than 8192 values, loops, "
                            "events and elements in one step; its work waits for the next step and goes on there"),
              1)
        << Logged();
    EXPECT_LE(log_.Errors(), 2) << Logged();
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

TEST_F(ScriptWorkTest, AnActionWhoseValuesWouldReadMoreThanAShareInOneActivationIsLeftOutAtLoad) {
  // An action runs whole or waits, so one whose values read more than a zone's share of a step could never
  // run: a Camera reading a value of 4,033 reads three times is left out as the zone is read, one reading
  // it twice is kept, and the loop keeps its other actions.
  const std::string camera3 = R"(<Camera Follow="_wide" Zoom="_wide" Smoothness="_wide"/>)";
  const std::string camera2 = R"(<Camera Zoom="_wide" Smoothness="_wide"/>)";
  ASSERT_TRUE(Replay("WORK_WIDE_ACTION.xml",
                     levels::Level("", "",
                                   {levels::Zone("Wide", R"(<SetVariable Name="a" Value="1"/>)" +
                                                             levels::WideValue("wide", "_a"),
                                                 levels::OnActivate("wide", camera3 + camera2 + "<Wait Frames=\"1\"/>"))})));
  EXPECT_EQ(Zone("Wide").LoopActions(0).size(), 2u);
  EXPECT_EQ(log_.CountAny("Trigger \"Wide\": the action Camera (WORK_WIDE_ACTION.xml, "), 1) << Logged();
  EXPECT_EQ(log_.CountAny("would read 12099 values in one activation, more than a zone reads in a step (8192); it "
                          "is left out"),
            1)
      << Logged();
}

TEST_F(ScriptWorkTest, ACheckThatACutStopsKeepsItsEventAndGoesOnWhereItStoppedInALaterStep) {
  // In every step Clock sets Guarded off: "first" fires, then "costly" tests a Not over an And of
  // comparisons of a value of 32 reads that all hold but the last, so it holds; then "last" fires. Past the
  // zone's share of reads, "costly" is cut inside its And: the check waits with its event and goes on inside
  // the And in the next step, and only once every loop is tested do the three fire, so no event is lost and
  // "first" never runs before "costly" is tested.
  const auto level = [](int conditions) {
    const std::string costly = R"(<Loop Name="costly"><Events><Activate/></Events><Conditions>)"
                               R"(<Operator Type="And" Not="true">)" +
                               levels::Repeat(R"(<Equal Value1="_wide" Value2="0"/>)", conditions - 1) +
                               R"(<Equal Value1="_wide" Value2="1"/></Operator></Conditions>)"
                               R"(<Actions><AppendValue Name="costly" Value="1"/></Actions></Loop>)";
    std::string wide = "_n";
    for (int i = 1; i < 31; ++i) wide += "+_n";
    const auto fires = [](const std::string& name) {
      return "<Loop Name=\"" + name + "\"><Events><Activate/></Events><Actions><AppendValue Name=\"" + name +
             "\" Value=\"1\"/></Actions></Loop>";
    };
    return levels::Level(
        "", levels::Activate("guarded"),
        {levels::Zone("Guarded",
                      R"(<SetVariable Name="n" Value="0"/><SetVariable Name="first" Value="0"/>)"
                      R"(<SetVariable Name="costly" Value="0"/><SetVariable Name="last" Value="0"/>)"
                      "<SetVariable Name=\"wide\" Value=\"{" + wide + "}\"/>",
                      fires("first") + costly + fires("last"))});
  };
  const struct {
    const char* name;
    int conditions;
    // The checks that end in the 100 steps, at least.
    int ended;
  } cases[] = {
      // 200 comparisons of 33 reads each are within the share: each check ends in its step.
      {"a test within the share", 200, 100},
      // 400 are not: each check takes two steps, and the rest of Clock's events wait behind them.
      {"a test past the share", 400, 49},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Replay("WORK_GUARD.xml", level(c.conditions)));
    for (int step = 0; step < 100; ++step) {
      Step();
      ASSERT_EQ(Count("Guarded", "costly"), Count("Guarded", "first")) << "step " << step;
      ASSERT_EQ(Count("Guarded", "last"), Count("Guarded", "first")) << "step " << step;
    }
    const int ended = Count("Guarded", "first");
    EXPECT_GE(ended, c.ended);
    // Every event of Clock's was checked or waits to be.
    EXPECT_EQ(ended + static_cast<int>(Zone("Guarded").Script().WaitingChecks()), 100);
    EXPECT_LE(log_.Errors(), 1) << Logged();
  }
}

TEST_F(ScriptWorkTest, ActionsThatWalkElementSetsSpendTheirZonesReadsOfTheStep) {
  // Walker runs a thousand actions a step, each walking the elements of its element set, or the objects
  // below its own: once the walks spend its share of reads the rest waits, the walk cut midway going on
  // where it stopped in the next step; Clock ticks on time.
  const struct {
    const char* name;
    std::string_view element;
    int elements;
    std::string actions;
  } cases[] = {
      // One walk is longer than the share.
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
    StepsWatched(200);
    ASSERT_EQ(level_->LastEnd(), RunEnd::None);
    EXPECT_EQ(Count("Clock", "ticks"), 200);
    // Walker's share, and Clock's few.
    EXPECT_GE(most_.reads, kZoneStepReads - 64);
    EXPECT_LE(most_.reads, kZoneStepReads + 64);
    EXPECT_EQ(log_.CountAny("Trigger \"Walker\" (WORK_WALKS.xml): its scripts would read more than 8192 values, "
                            "loops, events and elements in one step"),
              1)
        << Logged();
    EXPECT_FALSE(log_.Contains("Clock")) << Logged();
    EXPECT_LT(Logged().size(), 1024u) << Logged();
  }
}

TEST_F(ScriptWorkTest, ATransformPaysItsZoneForTheRunnersItsRunStarts) {
  // Walker's timer runs Transform "Sweep" in every step on an object of 2,000 images. The first run starts
  // the transformation, each image a read of Walker's; every later one, which comes before it has ended,
  // starts it again where the images stand, for a few reads whatever the images.
  const std::string swept =
      R"(<Object><Properties><Dynamic><Transformation Name="Sweep"><Move><MoveInterval FramesToMove="1">)"
      R"(<P X="0"/><P X="1"/></MoveInterval></Move></Transformation></Dynamic></Properties><Content>)" +
      levels::Repeat(levels::kImage, 2000) + "</Content></Object>";
  ASSERT_TRUE(Replay("WORK_SWEPT.xml", levels::WalksOverElements(swept, 1, R"(<Transform Name="Sweep"/>)")));
  std::vector<int> reads;
  for (int step = 0; step < 20; ++step) {
    Step();
    reads.push_back(Zone("Walker").StepWork().reads);
  }
  EXPECT_GE(reads.front(), 2000);
  EXPECT_LE(reads.front(), 2100);
  EXPECT_LE(*std::max_element(reads.begin() + 1, reads.end()), 20);
  EXPECT_EQ(Count("Clock", "ticks"), 20);
  EXPECT_EQ(log_.Errors(), 0) << Logged();
}

TEST_F(ScriptWorkTest, ARunTheZoneCannotPayInItsStepStartsWholeOnceItIsPaid) {
  // Walker's first tick walks the images of its own element set (Execute), a read each, and then runs
  // Transform "Sweep" on an object of 2,000 more, moving them one unit a step for ever. After a walk of
  // 1,000 the run fits Walker's reads of the step; after one of 7,000 it is paid in the next step and
  // starts there, all its images together.
  const std::string swept =
      R"(<Object><Properties><Dynamic><Transformation Name="Sweep"><Move Cycle="-1"><MoveInterval )"
      R"(FramesToMove="1"><P X="0"/><P X="1"/></MoveInterval></Move></Transformation></Dynamic></Properties>)"
      "<Content>" + levels::Repeat(levels::kImage, 2000) + "</Content></Object>";
  std::vector<float> moved;
  for (int walked : {1000, 7000}) {
    SCOPED_TRACE(walked);
    ASSERT_TRUE(Replay("WORK_PAID.xml", levels::WalksOverElements(levels::Repeat(levels::kImage, walked) + swept, 1,
                                                                   R"(<Execute/><Transform Name="Sweep"/>)")));
    const std::vector<VisualRunner*>& images = level_->Location()->Sets().Visuals;
    const float start = images.back()->Position().X;
    StepsWatched(20);
    EXPECT_LE(most_.reads, kZoneStepReads + 64);
    moved.push_back(images.back()->Position().X - start);
    EXPECT_EQ(images[walked]->Position().X - start, moved.back()) << "the run's first image";
    EXPECT_EQ(Count("Clock", "ticks"), 20);
  }
  EXPECT_EQ(moved[1], moved[0] - 1);
}

TEST_F(ScriptWorkTest, TheMeterSeesTheLoopsAChecksWalksAndTheLengthsAChooseAsks) {
  // Loops without events and the lengths of a Sync Choose's children cost their zone's reads: a check of
  // thousands of loops and the asking of thousands of lengths go on across steps, the zone's reads within
  // its share in every step.
  const struct {
    const char* name;
    std::string level;
    const char* zone;
    const char* counted;
    // How often the zone's loop fires in 600 steps.
    int fewest;
    int most;
  } cases[] = {
      // Each step 8 watched values change, and each check walks 4,001 loops (about the most a zone may
      // hold): two checks fit in a step's share, so about 1,200 checks end in 600 steps, where 4,800 are
      // raised.
      {"4,000 loops without events beside 8 value changes", levels::EmptyLoopsBesideValueChanges(4000, 8),
       "Watcher", "checks", 1000, 1300},
      // Asking the Straight child's length reads 400 Waits of 4,033 reads each, about 200 steps of the
      // share; Clock sets Asker off in every step, and only some of its checks find room.
      {"a Sync Choose asking the length of 400 Waits", levels::SyncAskingLengths(400), "Asker", "fired", 1, 400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Replay("WORK_METER.xml", c.level));
    for (int step = 0; step < 600; ++step) {
      StepsWatched(1);
      ASSERT_LE(Zone(c.zone).StepWork().reads, kZoneStepReads) << "step " << step;
    }
    ASSERT_EQ(level_->LastEnd(), RunEnd::None);
    EXPECT_EQ(Count("Clock", "ticks"), 600);
    EXPECT_GE(Count(c.zone, c.counted), c.fewest);
    EXPECT_LE(Count(c.zone, c.counted), c.most);
    EXPECT_LE(most_.reads, kZoneStepReads + 64) << "the zone's share and Clock's few";
    EXPECT_LE(Zone(c.zone).Script().WaitingChecks(), static_cast<std::size_t>(kZoneWaitingChecks));
    EXPECT_LT(Logged().size(), 1024u) << Logged();
  }
}

TEST_F(ScriptWorkTest, AContactItsZoneCannotPayWaitsAndThePassThroughTheZoneIsStillHeard) {
  // Gate stands on the runner's way. While its whole share of each step is spent before the step, the runner
  // runs into Gate and out again: Gate never passes its share, and once its share is whole again it hears
  // the pass, Enter then Exit, though the rectangles no longer meet.
  const std::string gate =
      levels::Zone("Gate", R"(<SetVariable Name="entered" Value="0"/><SetVariable Name="left" Value="0"/>)",
                   R"(<Loop Name="in"><Events><Enter/></Events><Actions><AppendValue Name="entered" Value="1"/>)"
                   R"(</Actions></Loop><Loop Name="out"><Events><Exit/></Events><Actions>)"
                   R"(<AppendValue Name="left" Value="1"/></Actions></Loop>)",
                   R"(X="1000" Y="0" Width="100" Height="600")");
  ASSERT_TRUE(Replay("WORK_GATE.xml", levels::Level("", "", {gate})));
  TriggerRunner& zone = Zone("Gate");
  for (int step = 0; ComX("Runner") < 1400; ++step) {
    ASSERT_LT(step, 2000) << "the runner never passed Gate";
    ASSERT_TRUE(Triggers().Work().SpendReads(zone, kZoneStepReads));
    Step();
    ASSERT_LE(zone.StepWork().reads, kZoneStepReads) << "step " << step;
  }
  EXPECT_EQ(Count("Gate", "entered"), 0);
  EXPECT_EQ(Count("Gate", "left"), 0);
  Steps(2);
  EXPECT_EQ(Count("Gate", "entered"), 1);
  EXPECT_EQ(Count("Gate", "left"), 1);
}

TEST_F(ScriptWorkTest, AZoneThatDoesNothingWrongRunsOnTimeBesideAnyNumberOfRunawayZones) {
  // Each runaway zone holds more and more pending Waits whose every step reads 4,033 values. Innocent,
  // entered by the runner, waits 5 steps and shows its message: in the same step as with no runaway zone,
  // however many there are; and no zone passes its share in any step.
  ASSERT_TRUE(Replay("WORK_INNOCENT.xml", levels::HeavyWaitersBesideInnocent(0)));
  ASSERT_TRUE(StepUntil([this] { return !MessageSteps("innocent").empty(); }, 600));
  const int alone = MessageSteps("innocent").front();
  for (int runaways : {3, 4, 16}) {
    SCOPED_TRACE(runaways);
    ASSERT_TRUE(Replay("WORK_INNOCENT.xml", levels::HeavyWaitersBesideInnocent(runaways)));
    for (int step = 0; step <= alone; ++step) {
      StepsWatched(1);
      for (const TriggerRunner* zone : Triggers().Triggers()) {
        const ZoneStepWork& work = zone->StepWork();
        ASSERT_LE(work.reads, kZoneStepReads) << zone->Name << " in step " << step;
        ASSERT_LE(work.actions, kZoneStepActions) << zone->Name << " in step " << step;
      }
      ASSERT_LE(Triggers().Work().LastStep().reads, kStepReads);
    }
    EXPECT_EQ(MessageSteps("innocent"), std::vector<int>{alone});
    EXPECT_GT(most_.reads, 2 * kZoneStepReads) << "the runaways spent their turns";
    EXPECT_FALSE(log_.Contains("Innocent")) << Logged();
  }
}

TEST_F(ScriptWorkTest, AZoneOverItsOwnShareChangesTheOrderOfNoOtherZone) {
  // H's Enter runs 1,100 actions, more than its share of a step: their rest and H's sounds ("h_...") come a
  // step late. Every other zone plays each step's sounds in the same order as in the level where H's Enter
  // runs 1,000 actions and meets no bound: the order in which their chains came, in every step.
  const struct {
    const char* name;
    std::string (*level)(int actions);
    std::vector<std::string> order;
  } cases[] = {
      {"five zones", waiting::TickersBesideOneOverItsShare, {"t2", "r", "t1"}},
      {"ninety-nine zones, one of 40 actions a step",
       [](int actions) { return waiting::TickersAndABusyZoneBesideOneOverItsShare(actions, 99); },
       {"t2", "b", "r", "t1", "tb"}},
      {"a chain fired into a zone that had its chain in the pass",
       waiting::AChainFiredIntoAServedZoneBesideOneOverItsShare, {"t2", "t1", "z1_late"}},
  };
  // Steps past H's Enter, within what the services record.
  constexpr int kSteps = 180;
  // The sounds of each step but H's, and the step of H's Enter.
  const auto play = [this](const std::string& level, int& entered) {
    std::vector<std::vector<std::string>> steps(kSteps);
    if (!Replay("WORK_ORDER.xml", level)) return steps;
    Steps(kSteps);
    EXPECT_EQ(services_.messagesLeftOut, 0u);
    for (const Heard& heard : heard_) {
      if (heard.message.kind != "sound") continue;
      if (heard.message.text.rfind("h_", 0) == 0) continue;
      steps[static_cast<std::size_t>(heard.step)].push_back(heard.message.text);
    }
    entered = StepsOf("h_done").empty() ? -1 : StepsOf("h_done").front();
    return steps;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int underEntered = -1;
    const auto under = play(c.level(1000), underEntered);
    ASSERT_GT(underEntered, 100) << "H's Enter ran within the run";
    EXPECT_EQ(log_.Errors(), 0) << Logged();
    int overEntered = -1;
    const auto over = play(c.level(1100), overEntered);
    EXPECT_EQ(overEntered, underEntered + 1) << "H's own work goes on in the next step";
    EXPECT_EQ(log_.CountAny("Trigger \"H\" (WORK_ORDER.xml): its trigger actions ran 1024 times in one step"), 1)
        << Logged();
    EXPECT_EQ(log_.Errors(), 1) << Logged();
    // The first step whose order is not the one their chains came in, if any.
    int step = 1;
    while (step < kSteps && under[static_cast<std::size_t>(step)] == c.order &&
           over[static_cast<std::size_t>(step)] == c.order) {
      ++step;
    }
    if (step < kSteps) {
      const auto at = static_cast<std::size_t>(step);
      EXPECT_EQ(under[at], c.order) << "step " << step;
      EXPECT_EQ(over[at], c.order) << "step " << step << ", H entered in step " << underEntered;
    }
  }
  // In the step after H's Enter, H's rest comes first, as it waited in the pass before, and its timer at
  // the end of the step.
  ASSERT_TRUE(Replay("WORK_ORDER.xml", waiting::AChainFiredIntoAServedZoneBesideOneOverItsShare(1100)));
  ASSERT_TRUE(StepUntil([this] { return !StepsOf("h_done").empty(); }, kSteps));
  std::vector<std::string> last;
  for (const Heard& heard : heard_) {
    if (heard.step == step_ - 1 && heard.message.kind == "sound") last.push_back(heard.message.text);
  }
  EXPECT_THAT(last, ::testing::ElementsAre("h_done", "t2", "t1", "z1_late", "h_timeout"));
}

TEST_F(ScriptWorkTest, AZoneThatDoesLittleRunsOnTimeBesideZonesThatSpendTheStepWithoutPassingTheirShares) {
  // Door, entered by the runner, waits 5 steps and shows its message. Beside it, zones that each stay
  // within their shares but together spend the step's total before any figure moves; or zones whose texts
  // reach the level's bound and whose appends spend the step's text. The zones take turns at the step's
  // total, the first round of every step with room for every zone, so Door's contact, check and Wait run
  // as they would alone.
  ASSERT_TRUE(Replay("WORK_DOOR.xml", waiting::NearShareSpendersBesideDoor(0)));
  ASSERT_TRUE(StepUntil([this] { return !MessageSteps("door").empty(); }, 1200));
  const int alone = MessageSteps("door").front();
  const struct {
    const char* name;
    std::string level;
  } cases[] = {
      {"four zones just below their shares and a filler", waiting::NearShareSpendersBesideDoor(4)},
      {"fifteen zones at a quarter of their shares and a filler", waiting::QuarterShareSpendersBesideDoor(15)},
      {"three hundred zones doubling their texts", waiting::DoublingTextsBesideDoor(300)},
      {"a thousand zones doubling their texts", waiting::DoublingTextsBesideDoor(1000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Replay("WORK_DOOR.xml", c.level));
    StepsWatched(alone + 3);
    EXPECT_EQ(MessageSteps("door"), std::vector<int>{alone});
    EXPECT_EQ(Count("Door", "shown"), 1);
    EXPECT_LE(most_.reads, kStepReads);
    EXPECT_LE(most_.textBytes, kStepTextBytes);
    EXPECT_FALSE(log_.Contains("\"Door\"")) << Logged();
  }
}

TEST_F(ScriptWorkTest, AZoneThatDoesLittleRunsWithinAFewStepsOfItsTimeAloneAtTheMostZonesALevelMayHold) {
  // A thousand zones, among which zones that keep the step's total (or the level's pending room) spent,
  // their work first in every step. Door's unfinished rest is three actions; its Enter check writes a name
  // of 256 bytes; the Switch's Activate tests three loops of the lamp. Each is more than a thousandth of
  // what the step or the level holds, and each runs within a few steps of its time alone.
  const struct {
    const char* name;
    std::string alone;
    std::string beside;
    // Done when the lamp is lit, else when Door shows its message.
    bool lamp;
    // What the others reach.
    const char* spent;
  } cases[] = {
      {"a rest of three actions beside zones that fill the level's pending room", waiting::HoldersBesideDoor(0, 0),
       waiting::HoldersBesideDoor(16, 1000), false, "the level's trigger actions waiting for later steps would pass"},
      {"a check of a long name beside zones that spend the step's text",
       waiting::CopiersBesideDoorOfARunnerOfALongName(0, 0), waiting::CopiersBesideDoorOfARunnerOfALongName(5, 1000),
       false, "the level's scripts would handle more than"},
      {"an Activate of three loop tests beside zones that spend the step's loop tests",
       waiting::BroadcastsBesideALamp(0, 0), waiting::BroadcastsBesideALamp(6, 1000), true,
       "the level's Activate actions would start more than"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The step it is done in, -1 when not within `limit` steps.
    const auto doneIn = [&](int limit) {
      for (int step = 0; step < limit; ++step) {
        StepsWatched(1);
        if (c.lamp ? Count("Lamp", "lit") > 0 : !MessageSteps("door").empty()) return step;
      }
      return -1;
    };
    ASSERT_TRUE(Replay("WORK_CROWD.xml", c.alone));
    const int alone = doneIn(600);
    ASSERT_GE(alone, 0);
    ASSERT_TRUE(Replay("WORK_CROWD.xml", c.beside));
    ASSERT_EQ(Triggers().Triggers().size(), 1000u);
    const int beside = doneIn(alone + 4);
    EXPECT_GE(beside, alone);
    EXPECT_LE(beside, alone + 3) << "-1: not within " << alone + 4 << " steps";
    EXPECT_TRUE(log_.Contains(c.spent)) << Logged();
    EXPECT_FALSE(log_.Contains("\"Door\"") || log_.Contains("\"Switch\"")) << Logged();
  }
}

TEST_F(ScriptWorkTest, AnActivationGivesEveryReceiverItsFigureHoweverManyStepsItsWalkTakes) {
  // Walker's Activate, set off by the runner's Enter, reaches two zones of 600 loops each before Ear: its
  // loop tests run out and the walk goes on in the next step, when no check of Walker names the runner any
  // more.
  ASSERT_TRUE(Replay("WORK_WALKER.xml", waiting::AnActivationCutOnItsWay(600)));
  StepsWatched(10);
  EXPECT_TRUE(log_.Contains("Trigger \"Walker\" (WORK_WALKER.xml): its Activate actions would start more than"))
      << Logged();
  EXPECT_EQ(Count("Ear", "heard"), 1) << "the walk reached Ear with the runner as its figure";
  EXPECT_EQ(Count("After", "heard"), 0) << "Walker's own check emptied its $Model before the walk reached After";
}

TEST_F(ScriptWorkTest, ALineCrossedWhileItsZonesReadsAreSpentIsHeardLateNotLost) {
  // Liner's own Waits spend its reads in every step until about step 300, long after the runner crossed its
  // line at x 800; the first sample its line was due to take was before the line.
  ASSERT_TRUE(Replay("WORK_LINER.xml", waiting::ALineCrossedWhileItsZonesReadsAreSpent(200)));
  StepsWatched(150);
  EXPECT_GT(ComX("Runner"), 900) << "the runner crossed the line while Liner's reads were spent";
  EXPECT_EQ(Count("Liner", "crossed"), 0);
  StepsWatched(300);
  EXPECT_EQ(Count("Liner", "crossed"), 1);
}

TEST_F(ScriptWorkTest, AFigureThatAZonesEnterSendsAwayIsNotInsideThatZone) {
  // Sender's Enter respawns the runner far along the roof: the runner left the zone, which must not hear
  // its keys or an Exit from there.
  ASSERT_TRUE(Replay("WORK_SENDER.xml", waiting::AnEnterThatSendsTheRunnerAway()));
  StepsWatched(3);
  ASSERT_EQ(Count("Sender", "entered"), 1);
  ASSERT_GT(ComX("Runner"), 10000);
  const auto* contacts = static_cast<const ControllerTrigger*>(Model("Runner").ControllerTrigger());
  EXPECT_TRUE(std::find(contacts->ActiveTriggers().begin(), contacts->ActiveTriggers().end(), &Zone("Sender")) ==
              contacts->ActiveTriggers().end());
  Model("Runner").ReportKeyToTriggers("Up");
  StepsWatched(30);
  EXPECT_EQ(Count("Sender", "keys"), 0);
  EXPECT_EQ(Count("Sender", "exited"), 0);
  EXPECT_EQ(Count("Sender", "entered"), 1);
}

TEST_F(ScriptWorkTest, TheEnginesOwnReadsOfAZonesValuesAreWorkOfThatZone) {
  // Each offer of a zone reads its $AI and $Node, each check of an event other than Timeout and Activate
  // its $Active; declared as values of thousands of reads, they are paid for by their zone's share like
  // any other read.
  const std::string wide = waiting::ValueOfReads("wide", "_a", 63);
  const std::string watcher = levels::Zone(
      "Watcher",
      R"(<SetVariable Name="a" Value="1"/>)" + wide +
          R"(<SetVariable Name="$Node" Value="?Random[_wide:0]"/><SetVariable Name="n" Value="0"/>)",
      R"(<Loop Name="enter"><Events><Enter/></Events><Actions><AppendValue Name="n" Value="1"/></Actions></Loop>)",
      levels::kOverTheRoof);
  // Gated's $Active reads wide, so it is declared after it, in place of the one every zone declares first.
  const std::string gated = waiting::WithActive(
      levels::Zone("Gated", R"(<SetVariable Name="a" Value="0"/>)" + wide + R"(<SetVariable Name="seen" Value="0"/>)",
                   R"(<Loop Name="watch"><Events><ValueChange Value="?Random[0:1000000]"/></Events><Actions>)"
                   R"(<AppendValue Name="seen" Value="1"/></Actions></Loop>)",
                   levels::kOverTheRoof),
      "{_wide*0+1}");
  ASSERT_TRUE(Replay("WORK_ENGINE_READS.xml", levels::Level("", "", {watcher, gated})));
  for (int step = 0; step < 20; ++step) {
    StepsWatched(1);
    if (step < 2) continue;
    EXPECT_GE(Zone("Watcher").StepWork().reads, 4035) << "its offer read $Node in step " << step;
    EXPECT_GE(Zone("Gated").StepWork().reads, 4035) << "its check read $Active in step " << step;
  }
  EXPECT_GT(Count("Gated", "seen"), 15);
  EXPECT_EQ(Count("Watcher", "n"), 0) << "a $Node that names no node: the runner is never inside";
}

TEST_F(ScriptWorkTest, AnActivateThatACutStopsReachesTheRestOfItsZonesInTheNextStep) {
  // In every step Walker's Activate walks 9,000 objects before the one that holds Ear: more than its share
  // of reads, so each walk stops where they run out and goes on in the next step, and Ear hears each.
  ASSERT_TRUE(Replay("WORK_EAR.xml",
                     levels::WalksOverElements(levels::Repeat(levels::kEmptyObject, 9000) +
                                                   levels::Object(levels::Zone(
                                                       "Ear", R"(<SetVariable Name="heard" Value="0"/>)",
                                                       R"(<Loop Name="hear"><Events><Activate/></Events><Actions>)"
                                                       R"(<AppendValue Name="heard" Value="1"/></Actions></Loop>)")),
                                               1, levels::Activate("ear"))));
  StepsWatched(100);
  EXPECT_GE(Count("Ear", "heard"), 80);
  EXPECT_LE(most_.reads, kZoneStepReads + 64);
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
    if (Triggers().Log().Open()) {
      EXPECT_GE(cut, c.fewestCut) << Logged();
    }
    EXPECT_LE(cut, c.mostCut);
    if (c.mostCut == 1) {
      // A short text fits whatever the others hold.
      EXPECT_EQ(Count("Steady", "shown"), 600);
      EXPECT_EQ(ReadText(*Zone("Steady").GetVar("_who")), "a name of a few dozen bytes, kept whole");
    }
    // A reload gives the texts their declared values back, and their room with it.
    level_->Reload();
    EXPECT_EQ(Triggers().TextHeld(), 0);
    EXPECT_EQ(held(), 0);
  }

  // Declared texts are the level's texts from the start, and after every reload.
  std::vector<std::string> zones;
  for (int z = 0; z < 3; ++z) {
    zones.push_back(levels::Zone("Declares" + std::to_string(z),
                                 "<SetVariable Name=\"t\" Value=\"" + std::string(60000, 'd') + "\"/>" +
                                     R"(<SetVariable Name="u" Value=""/>)",
                                 levels::OnEnter(R"(<SetVariable Name="u" Value="_t"/>)"
                                                 R"(<SetVariable Name="t" Value="x"/>)"),
                                 levels::kOverTheRoof));
  }
  ASSERT_TRUE(Replay("WORK_TEXTS.xml", levels::Level("", "", zones)));
  EXPECT_EQ(Triggers().TextHeld(), 3 * (60000 - kTextAllowance));
  Steps(5);
  EXPECT_EQ(Triggers().TextHeld(), held());
  level_->Reload();
  EXPECT_EQ(Triggers().TextHeld(), 3 * (60000 - kTextAllowance));
  EXPECT_EQ(Triggers().TextHeld(), held());
}

TEST_F(ScriptWorkTest, TheTablesOfTheStepsWorkByZoneAreMadeForTheZonesTheLevelHolds) {
  // Clock and Door alone hold a few hundred bytes of tables; a thousand zones hold a thousand times as much.
  ASSERT_TRUE(Replay("WORK_TABLES.xml", waiting::HoldersBesideDoor(0, 0)));
  ASSERT_EQ(Triggers().Triggers().size(), 2u);
  const std::size_t few = Triggers().TableBytes();
  ASSERT_TRUE(Replay("WORK_TABLES.xml", waiting::HoldersBesideDoor(0, 1000)));
  ASSERT_EQ(Triggers().Triggers().size(), 1000u);
  const std::size_t many = Triggers().TableBytes();
  EXPECT_LT(few, 2048u);
  EXPECT_GT(many, 400 * few);
  // The level plays as before with them.
  StepsWatched(300);
  EXPECT_EQ(MessageSteps("door").size(), 1u);
}

TEST_F(ScriptWorkTest, AppendingToATextAtItsBoundCostsNothingMore) {
  // Clock's own Timeout loop appends its text to itself 1000 times in every step. The last doubling does not
  // fit what is left of its share of text in the first step and waits for the next; after it the text is at
  // its bound, and the appends run but write nothing.
  Start("WORK_BOUND.xml", levels::AppendsToATextAtItsBound(1000));
  Steps(2);
  EXPECT_EQ(ReadText(*Zone("Clock").GetVar("_t")).size(), static_cast<std::size_t>(kTextLength));
  most_ = {};
  StepsWatched(598);
  EXPECT_GE(Count("Clock", "ticks"), 590);
  EXPECT_GE(most_.actions, 1000) << "the appends ran, in every step";
  EXPECT_EQ(most_.textBytes, 0);
  EXPECT_EQ(ReadInt(*Zone("Clock").GetVar("_t")), NameHash(ReadText(*Zone("Clock").GetVar("_t"))));
  EXPECT_EQ(log_.CountAny("Trigger \"Clock\": the text of variable \"t\" would pass 65536 bytes"), 1) << Logged();
  EXPECT_LE(log_.Errors(), 3) << Logged();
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
  EXPECT_EQ(ReadText(*Zone("Clock").GetVar("_u")).size(), static_cast<std::size_t>(kTextLength));
  EXPECT_GT(Count("Clock", "ticks"), 5) << "its waiting rests re-arm the timer in later steps";
  EXPECT_EQ(log_.CountAny("Trigger \"Clock\" (WORK_COPIES.xml): its scripts would handle more than 65536 bytes of "
                          "text in one step"),
            1)
      << Logged();
}

TEST_F(ScriptWorkTest, AfterTheStepThatNeededTurnsEveryChainKeepsThePlaceItCameIn) {
  // Z1 and Z2 tick in every step, each with one chain for the run, and Z2 pings R. At Z2's sixtieth ping two
  // hogs reached inside Z2's walk run 1,100 actions each: each meets its own share, and together they spend
  // the part of the step the action runner's pass may spend, so that step needs turns. It may play its
  // sounds in another order, but no sound of it is lost or left to a later step, and every other step plays
  // as in the level where the hogs run 1,000 actions each and meet no bound.
  const struct {
    const char* name;
    bool z2First;
    bool withR;
    bool third;
    bool secondOfZ1;
  } cases[] = {
      {"Z1 first", false, true, false, false},
      {"Z2 first", true, true, false, false},
      {"without R", true, false, false, false},
      {"with a third zone entered later", true, true, true, false},
      // Z1's second chain came after Z2's: turns by zone would play it beside Z1's first.
      {"with a second chain of Z1", false, true, false, true},
  };
  constexpr int kSteps = 250;
  // The sounds of each step, and the first step in which a bound was met (-1: none).
  int crowded = -1;
  const auto play = [&](const waiting::TickersAndHogs& shape) {
    std::vector<std::vector<std::string>> steps(kSteps);
    crowded = -1;
    if (!Replay("WORK_ORDER.xml", waiting::HogsReachedInsideATickersWalk(shape))) return steps;
    for (int step = 0; step < kSteps; ++step) {
      Step();
      if (crowded < 0 && Triggers().BoundsMet() > 0) crowded = step;
    }
    EXPECT_EQ(services_.messagesLeftOut, 0u);
    for (const Heard& heard : heard_) {
      if (heard.message.kind == "sound") steps[static_cast<std::size_t>(heard.step)].push_back(heard.message.text);
    }
    return steps;
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    waiting::TickersAndHogs shape{1000, c.z2First, c.withR, c.third, c.secondOfZ1};
    const auto under = play(shape);
    EXPECT_EQ(log_.Errors(), 0) << Logged();
    shape.actions = 1100;
    const auto over = play(shape);
    ASSERT_TRUE(log_.Contains("the level's trigger actions ran 2048 times in one step")) << Logged();
    // The step that needed turns (the hogs' sixtieth ping) may play its sounds in another order.
    ASSERT_GT(crowded, 50);
    for (int step = 0; step < kSteps; ++step) {
      const auto at = static_cast<std::size_t>(step);
      if (step != crowded) {
        EXPECT_EQ(over[at], under[at]) << "step " << step << ", the hogs' in " << crowded;
        continue;
      }
      std::vector<std::string> sorted = over[at];
      std::vector<std::string> expected = under[at];
      std::sort(sorted.begin(), sorted.end());
      std::sort(expected.begin(), expected.end());
      EXPECT_EQ(sorted, expected) << "the sounds of the hogs' step " << step << ", in any order";
    }
    if (c.third) {
      EXPECT_NE(std::find(under[kSteps - 1].begin(), under[kSteps - 1].end(), "t3"), under[kSteps - 1].end())
          << "Z3 ticks by the end";
    }
  }
}

TEST_F(ScriptWorkTest, AReloadPlaysAsAFreshLevel) {
  // What each step plays: its sounds in order, each zone's count `n` (where it declares one) and the runner's
  // place.
  const auto report = [this](int steps) {
    std::vector<std::string> played(static_cast<std::size_t>(steps));
    heard_.clear();
    step_ = 0;
    for (int step = 0; step < steps; ++step) {
      Step();
      std::string& line = played[static_cast<std::size_t>(step)];
      for (const Heard& heard : heard_) {
        if (heard.step == step && heard.message.kind == "sound") line += heard.message.text + " ";
      }
      for (const TriggerRunner* zone : Triggers().Triggers()) {
        if (const Variable* n = zone->GetVar("_n")) line += zone->Name + "=" + std::to_string(ReadInt(*n)) + " ";
      }
      line += std::to_string(ComX("Runner"));
    }
    return played;
  };
  const struct {
    const char* name;
    std::string level;
  } cases[] = {
      // Twenty zones whose work needs more than the action runner's pass may spend: they finish in turns.
      {"zones that take turns", waiting::ZonesThatTakeTurnsOnceEntered(20, 160)},
      // Twenty counters that reach each other, their runs over several steps.
      {"counters that reach each other", reentry_levels::CountersThatReachEachOther(20, 100)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Replay("WORK_RELOAD.xml", c.level));
    const std::vector<std::string> fresh = report(20);
    for (int reload = 1; reload <= 2; ++reload) {
      SCOPED_TRACE(reload);
      level_->Reload();
      const std::vector<std::string> again = report(20);
      for (std::size_t step = 0; step < fresh.size(); ++step) EXPECT_EQ(again[step], fresh[step]) << "step " << step;
    }
  }
}

}  // namespace
}  // namespace freerun
