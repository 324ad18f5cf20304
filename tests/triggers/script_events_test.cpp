// A zone's events over time: the timer's step counts, line crossings, keys, Activate ids and watched
// values; the $Active and rag-doll gates; the special variables; and every loop's conditions tested before
// the first action of any of them runs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "trigger_test_support.h"

namespace freerun {
namespace {

using trigger_testing::FakeFigure;
using trigger_testing::FakeWorld;
using trigger_testing::FakeZone;

// Both arguments are pasted in unescaped, so each has to be a well-formed run of elements already.
// An empty init still leaves an Init element, and several loops are passed as one joined string.
std::string Zone(const std::string& init, const std::string& loops) {
  return "<Content><Init>" + init + "</Init>" + loops + "</Content>";
}
// The value is always written as text. A loop reads the variable back by putting an underscore
// before its name, so Declare("n", "60") is what Frames="_n" resolves to.
std::string Declare(const std::string& name, const std::string& value) {
  return "<SetVariable Name=\"" + name + "\" Value=\"" + value + "\"/>";
}
// Tests put this first in their init because a figure's Enter is ignored while $Active is 0. The
// tests of a shut zone declare "0" instead.
const std::string kActive = Declare("$Active", "1");

// GoogleTest builds a new fixture for each test, so variables, step counts and recorded line sides
// don't carry over from one test to the next.
class EventsTest : public ::testing::Test {
 protected:
  EventsTest() : zone(&world), bob(world.Add("Bob")), eve(world.Add("Eve")) {}

  // Members are initialised in the order they are declared: the zone takes the world's address and
  // the two references bind to figures the world hands out, so the world has to stay first. Being
  // destroyed last, it also outlives the zone.
  FakeWorld world;
  FakeZone zone;
  FakeFigure& bob;
  FakeFigure& eve;
};

// --- The timer ------------------------------------------------------------------------------------------

const std::string kTimerLoops =
    "<Loop Name=\"start\"><Events><Enter/></Events><Actions><SetTimer Frames=\"_n\"/></Actions></Loop>"
    "<Loop Name=\"tick\"><Events><Timeout/></Events></Loop>";

// The step that starts the timer already counts as one of its N. With 60, steps 0 to 59 make sixty
// counts and the loop fires at step 59; 1 fires in the starting step itself. Zero and negative
// counts behave like 1 rather than never firing.
TEST_F(EventsTest, ATimerStartedInTheFiguresPassFiresNMinusOneStepsLater) {
  const struct {
    const char* frames;
    int firedAt;
  } cases[] = {{"1", 0}, {"2", 1}, {"60", 59}, {"0", 0}, {"-5", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    // A zone of its own for each case restarts the step numbering at 0 and keeps firings of
    // earlier cases out of the list.
    FakeZone timed(&world);
    timed.Read(Zone(kActive + Declare("n", c.frames), kTimerLoops));
    timed.Step([&] { timed.script.CheckEvent(TE_Enter(), &bob); });
    for (int step = 1; step < 100; ++step) timed.Step();
    // Comparing the whole list checks the step and also that the timer fired just once in the
    // hundred steps, so a timer that rearmed itself would fail here.
    EXPECT_EQ(timed.StepsFired("tick"), std::vector<int>{c.firedAt});
    EXPECT_FALSE(timed.ticking);  // the idle timer left the per-tick list
  }
}

// A timer set from inside its own Timeout loop gets its first count in the next step, not in the
// current one. The first firing is at 59 as usual, then a count of 5 gives 64, 69 and 74, a full
// five steps apart.
TEST_F(EventsTest, ATimerRestartedByItsOwnTimeoutFiresNStepsLater) {
  zone.Read(Zone(kActive + Declare("n", "60"),
                 "<Loop Name=\"start\"><Events><Enter/></Events><Actions><SetTimer Frames=\"_n\"/></Actions></Loop>"
                 "<Loop Name=\"tick\"><Events><Timeout/></Events><Actions><SetTimer Frames=\"5\"/></Actions></Loop>"));
  zone.Step([&] { zone.script.CheckEvent(TE_Enter(), &bob); });
  for (int step = 1; step < 75; ++step) zone.Step();
  EXPECT_EQ(zone.StepsFired("tick"), (std::vector<int>{59, 64, 69, 74}));
  // The last step run, 74, fired the loop and so set the timer again, which is why the zone must
  // still be ticking here, unlike after a timer that ran out for good.
  EXPECT_TRUE(zone.ticking);
}

// The second Enter replaces the remaining count instead of adding to it or starting a second
// timer: set again at step 30, the 60 counts end at 30 + 59 = 89, and nothing fires at the old
// step 59.
TEST_F(EventsTest, StartingARunningTimerRestartsIt) {
  zone.Read(Zone(kActive + Declare("n", "60"), kTimerLoops));
  zone.Step([&] { zone.script.CheckEvent(TE_Enter(), &bob); });
  for (int step = 1; step < 100; ++step) {
    zone.Step([&] {
      if (step == 30) zone.script.CheckEvent(TE_Enter(), &bob);
    });
  }
  EXPECT_EQ(zone.StepsFired("tick"), std::vector<int>{89});
}

TEST_F(EventsTest, TimeoutReachesAnInactiveZoneWithNoFigure) {
  zone.Read(Zone(Declare("$Active", "0") + Declare("n", "3"), kTimerLoops));
  zone.Step([&] {
    zone.script.CheckEvent(TE_Enter(), &bob);  // ignored: the zone is shut
    // Sets the timer directly, since the start loop can't run in a shut zone. Its three counts
    // fall on steps 0, 1 and 2.
    zone.script.SetTimer(3);
  });
  zone.Step();
  zone.Step();
  EXPECT_EQ(zone.StepsFired("tick"), std::vector<int>{2});
  EXPECT_EQ(zone.Fired("start"), 0);
  EXPECT_TRUE(zone.statisticFor.empty());  // $Model named no figure when it ran out
}

// --- Lines ----------------------------------------------------------------------------------------------

TEST_F(EventsTest, AHorizontalLineFiresOnEveryCrossingOfItsHeight) {
  // The zone's corner is (100, 200): the line lies at y 250.
  zone.Read(Zone(kActive, "<Loop Name=\"crossed\"><Events><Line Position=\"50\" Type=\"Horizontal\"/></Events></Loop>"));
  ASSERT_EQ(zone.script.Lines().size(), 1u);
  TriggerLine& line = *zone.script.Lines()[0];
  const struct {
    double y;
    bool fires;
  } samples[] = {{240, false},  // the first sample only records the side
                 {245, false}, {250, true}, {260, false}, {249.9, true}, {249, false}, {-1e12, false}, {1e12, true}};
  // A running total is compared after every sample, so a wrong firing is reported at the position
  // that caused it. The height itself belongs to the upper side: 250 fires coming from 245, 260
  // then stays on that side, and 249.9 fires going back.
  int expected = 0;
  for (const auto& s : samples) {
    bob.MoveNode("COM", 0, s.y);
    Sample(line, bob);
    expected += s.fires;
    EXPECT_EQ(zone.Fired("crossed"), expected) << s.y;
  }
}

// The side is (x past the line) XOR (moving right), and a change of side fires. At 125 moving
// right it is false XOR true = true; at 135 moving right, true XOR true = false, so it fires;
// standing at 135 gives true XOR false = true and fires again without any movement. Going back to
// 125 moving left gives false XOR false = false, the same as at 140 moving right, so that crossing
// is silent.
TEST_F(EventsTest, AVerticalLineSideIsPositionAgainstLineXorMovingRight) {
  // The zone's corner is (100, 200): the line lies at x 130.
  zone.Read(Zone(kActive + Declare("$Node", "NPivot") + Declare("at", "30") + Declare("dir", "Vertical"),
                 "<Loop Name=\"crossed\"><Events><Line Position=\"_at\" Type=\"_dir\"/></Events></Loop>"));
  TriggerLine& line = *zone.script.Lines()[0];
  ASSERT_TRUE(line.IsVertical());
  bob.nodes["NPivot"] = {};
  const struct {
    double x;
    bool fires;
    const char* why;
  } samples[] = {{120, false, "the first sample only records the side"},
                 {125, false, "moving right before the line"},
                 {135, true, "crossing it moving right"},
                 {135, true, "stopping past it"},
                 {140, true, "moving right again past it"},
                 {125, false, "crossing back to the left: moving left before it is the same side"},
                 {125, false, "standing before it"},
                 {128, true, "starting to move right before it"},
                 {128, true, "stopping before it"}};
  int expected = 0;
  for (const auto& s : samples) {
    bob.MoveNode("NPivot", s.x, 0);
    Sample(line, bob);
    expected += s.fires;
    EXPECT_EQ(zone.Fired("crossed"), expected) << s.x << ": " << s.why;
  }
  // The position is read at every sample: moving the line past the still figure is a crossing too.
  bob.MoveNode("NPivot", 128, 0);
  // The line moves to x 140 while the figure stands at 128: not past it and not moving right, so
  // the side stays false as in the last sample. At 20 the line lies at x 120, the figure is past
  // it, and the side turns true.
  zone.Var("at").setValue(40);
  Sample(line, bob);
  EXPECT_EQ(zone.Fired("crossed"), expected);
  zone.Var("at").setValue(20);
  Sample(line, bob);
  EXPECT_EQ(zone.Fired("crossed"), expected + 1);
}

TEST_F(EventsTest, TwoLineEventsInOneZoneFireOnlyTheirOwnLoops) {
  // Vertical lines at x 150 and x 300.
  zone.Read(Zone(kActive, "<Loop Name=\"near\"><Events><Line Position=\"50\" Type=\"Vertical\"/></Events></Loop>"
                          "<Loop Name=\"far\"><Events><Line Position=\"200\" Type=\"Vertical\"/></Events></Loop>"));
  ASSERT_EQ(zone.script.Lines().size(), 2u);
  const auto sample = [&](double x) {
    zone.Step([&] {
      bob.MoveNode("COM", x, 0);
      for (const auto& line : zone.script.Lines()) Sample(*line, bob);
    });
  };
  // Samples run from x 100 in steps of 20, so step k is at 100 + 20k. The line at 150 is first
  // passed at step 3, and the one at 300 is reached exactly at step 10, which counts as past it.
  for (double x = 100; x <= 400; x += 20) sample(x);
  // Moving right all along: each line fires once, on the step its own x is crossed.
  EXPECT_EQ(zone.StepsFired("near"), std::vector<int>{3});  // x 160
  EXPECT_EQ(zone.StepsFired("far"), std::vector<int>{10});  // x 300
}

// Bob is recorded above the line and Eve below it. Were the side shared, Eve's first sample would
// already count as a crossing, and the total after her move to 300 would be 2. The condition on
// $Model keeps Bob's own firings out of the count.
TEST_F(EventsTest, LineSidesArePerFigureAndForgottenOnlyByReset) {
  zone.Read(Zone(kActive, "<Loop Name=\"crossed\"><Events><Line Position=\"50\" Type=\"Horizontal\"/></Events>"
                          "<Conditions><Equal Value1=\"_$Model\" Value2=\"Eve\"/></Conditions></Loop>"));
  TriggerLine& line = *zone.script.Lines()[0];
  bob.MoveNode("COM", 0, 300);
  eve.MoveNode("COM", 0, 100);
  Sample(line, bob);
  Sample(line, eve);
  eve.MoveNode("COM", 0, 300);
  Sample(line, eve);
  EXPECT_EQ(zone.Fired("crossed"), 1);
  // Eve's side stays recorded (she may leave the zone and come back); a reload forgets it.
  zone.script.Reset();
  // This move from 300 to 100 would be a crossing if the old side were still known; after the
  // reset it is a first sample. The same line object is used on, and the zone's count of firings
  // is not cleared by the reset.
  eve.MoveNode("COM", 0, 100);
  Sample(line, eve);
  EXPECT_EQ(zone.Fired("crossed"), 1);
  // A figure without the tested node is not sampled.
  eve.nodes.erase("COM");
  Sample(line, eve);
  EXPECT_EQ(zone.Fired("crossed"), 1);
}

// --- Keys and Activate ------------------------------------------------------------------------------------

TEST_F(EventsTest, KeyLoopsReadTheKeyFromKeyEvenWhenTheirConditionsFail) {
  zone.Read(Zone(kActive,
                 "<Loop Name=\"up\"><Events><KeyPressed/></Events>"
                 "<Conditions><Equal Value1=\"_$Key\" Value2=\"Up\"/></Conditions></Loop>"
                 "<Loop Name=\"any\"><Events><KeyPressed/></Events></Loop>"));
  // "Up" fires both loops and "Down" only the unconditional one. The key has to be in $Key before
  // conditions are tested, or the first loop would compare against the previous key. Unlike
  // $Model, it stays there after the check.
  zone.script.CheckEvent(TE_Key("Up"), &bob);
  zone.script.CheckEvent(TE_Key("Down"), &bob);
  EXPECT_EQ(zone.Fired("up"), 1);
  EXPECT_EQ(zone.Fired("any"), 2);
  EXPECT_EQ(ReadText(zone.Var("$Key")), "Down");
}

TEST_F(EventsTest, ActivateLoopsMatchEveryIdAndPassAShutZone) {
  zone.Read(Zone(Declare("$Active", "0"),
                 "<Loop Name=\"open\"><Events><Activate/></Events>"
                 "<Conditions><Equal Value1=\"_$ActionID\" Value2=\"open\"/></Conditions>"
                 "<Actions><SetVariable Name=\"$Active\" Value=\"1\"/></Actions></Loop>"
                 "<Loop Name=\"enter\"><Events><Enter/></Events></Loop>"));
  zone.script.CheckEvent(TE_Enter(), &bob);
  // The loop's Activate event carries no id, so "close" reaches it as well, and only the condition
  // on $ActionID turns it away. Activation needs no figure, hence the null.
  zone.script.CheckEvent(TE_Activate("close"), nullptr);
  EXPECT_EQ(zone.Fired("open"), 0);
  zone.script.CheckEvent(TE_Activate("open"), nullptr);
  EXPECT_EQ(zone.Fired("open"), 1);
  // The loop opened the zone for later events.
  zone.script.CheckEvent(TE_Enter(), &bob);
  EXPECT_EQ(zone.Fired("enter"), 1);
}

// --- Watched values ---------------------------------------------------------------------------------------

TEST_F(EventsTest, AChangedWatchedValueFiresEveryStepUntilItsBaselineIsDropped) {
  zone.Read(Zone(kActive, "<Loop Name=\"moved\"><Events><ValueChange Value=\"?getModel[Bob].animationName\"/></Events>"
                          "<Conditions><Equal Value1=\"_$Model\" Value2=\"Bob\"/></Conditions></Loop>"));
  bob.move = "Run";
  auto sample = [&] { zone.script.CheckRenderEvent(bob); };
  zone.Step(sample);  // step 0: the baseline
  zone.Step(sample);
  bob.move = "Jump";
  zone.Step(sample);  // 2
  zone.Step(sample);  // 3
  zone.script.ResetRenderEvents();  // Bob left the zone
  zone.Step(sample);  // 4: a new baseline
  zone.Step(sample);
  EXPECT_EQ(zone.StepsFired("moved"), (std::vector<int>{2, 3}));
  EXPECT_EQ(ReadText(zone.Var("$Model")), "");
}

// A changed value is not tied to the loop that watches it. After the name changes, that one value
// fires both loops once. Once the frame changes too, the name still differs from its baseline, so
// two values each fire both loops: 1 + 2 = 3.
TEST_F(EventsTest, EveryChangedValueFiresEveryValueChangeLoop) {
  zone.Read(Zone(kActive,
                 "<Loop Name=\"a\"><Events><ValueChange Value=\"?getModel[Bob].animationName\"/></Events></Loop>"
                 "<Loop Name=\"b\"><Events><ValueChange Value=\"?getModel[Bob].animationFrame\"/></Events></Loop>"));
  zone.script.CheckRenderEvent(bob);
  bob.move = "Run";
  zone.script.CheckRenderEvent(bob);
  EXPECT_EQ(zone.Fired("a"), 1);
  EXPECT_EQ(zone.Fired("b"), 1);
  bob.frame = 4;
  zone.script.CheckRenderEvent(bob);
  EXPECT_EQ(zone.Fired("a"), 3);
  EXPECT_EQ(zone.Fired("b"), 3);
}

// --- Checking -----------------------------------------------------------------------------------------------

TEST_F(EventsTest, AllConditionsAreTestedBeforeAnyActionRuns) {
  zone.Read(Zone(kActive + Declare("x", "0") + Declare("y", "0"),
                 "<Loop Name=\"first\"><Events><Enter/></Events><Conditions><Equal Value1=\"_x\" Value2=\"0\"/></Conditions>"
                 "<Actions><SetVariable Name=\"x\" Value=\"1\"/></Actions></Loop>"
                 "<Loop Name=\"second\"><Events><Enter/></Events><Conditions><Equal Value1=\"_x\" Value2=\"0\"/></Conditions>"
                 "<Actions><AppendValue Name=\"y\" Value=\"1\"/></Actions></Loop>"));
  // Both conditions see x as 0, so the second loop runs although the first one's action sets x to
  // 1. In the next check x is 1 from the start and neither loop passes, which leaves y at 1.
  zone.script.CheckEvent(TE_Enter(), &bob);
  EXPECT_EQ(zone.Fired("first"), 1);
  EXPECT_EQ(zone.Fired("second"), 1);
  zone.script.CheckEvent(TE_Enter(), &bob);
  EXPECT_EQ(zone.Fired("second"), 1);
  EXPECT_EQ(ReadInt(zone.Var("y")), 1);
}

TEST_F(EventsTest, AFigureInRagDollPhysicsRaisesOnlyCollisions) {
  zone.Read(Zone(kActive, "<Loop Name=\"enter\"><Events><Enter/></Events></Loop>"
                          "<Loop Name=\"hit\"><Events><Collision/></Events></Loop>"));
  // The zone is active, so the physics flag alone is what holds back the Enter.
  bob.physics = true;
  zone.script.CheckEvent(TE_Enter(), &bob);
  zone.script.CheckEvent(TE_Collision(), &bob);
  EXPECT_EQ(zone.Fired("enter"), 0);
  EXPECT_EQ(zone.Fired("hit"), 1);
}

TEST_F(EventsTest, ModelNamesTheCheckedFigureOnlyDuringTheCheck) {
  zone.Read(Zone(kActive + Declare("$Model", "Bob") + Declare("$Key", "Up") + Declare("$ActionID", "go"),
                 "<Loop Name=\"bob\"><Events><Enter/></Events>"
                 "<Conditions><Equal Value1=\"_$Model\" Value2=\"Bob\"/></Conditions></Loop>"));
  // A declared $Model keeps its value until the first check ends; $Key and $ActionID start as " ".
  EXPECT_EQ(ReadText(zone.Var("$Model")), "Bob");
  EXPECT_EQ(ReadText(zone.Var("$Key")), " ");
  EXPECT_EQ(ReadText(zone.Var("$ActionID")), " ");
  // $Model becomes Eve for this check, replacing the declared "Bob", so the condition fails.
  // Afterwards it is cleared to empty text rather than put back to its declared value.
  zone.script.CheckEvent(TE_Enter(), &eve);
  EXPECT_EQ(zone.Fired("bob"), 0);
  EXPECT_EQ(ReadText(zone.Var("$Model")), "");
  zone.script.CheckEvent(TE_Enter(), &bob);
  EXPECT_EQ(zone.Fired("bob"), 1);
  EXPECT_EQ(zone.script.CheckedModel(), nullptr);
  // The zone counts its statistic for a figure whose event fired a loop, and only then.
  EXPECT_EQ(zone.statisticFor, std::vector<std::string>{"Bob"});
}

// The timer would fire at step 59 if left running, well inside the steps made after the reset. The
// Exit loop turns x from an integer into text, so the reset has to restore the type as well as the
// value 7.
TEST_F(EventsTest, ResetStopsTheTimerAndRestoresEveryVariable) {
  zone.Read(Zone(kActive + Declare("n", "60") + Declare("x", "7"),
                 kTimerLoops + "<Loop Name=\"write\"><Events><Exit/></Events>"
                               "<Actions><SetVariable Name=\"x\" Value=\"seven\"/></Actions></Loop>"));
  zone.Step([&] {
    zone.script.CheckEvent(TE_Enter(), &bob);
    zone.script.CheckEvent(TE_Exit(), &bob);
  });
  EXPECT_TRUE(zone.Var("x").IsStringVar());
  zone.script.Reset();
  for (int step = 1; step < 100; ++step) zone.Step();
  EXPECT_EQ(zone.Fired("tick"), 0);
  EXPECT_EQ(zone.Var("x").Type(), VariableTypeE::VT_INT);
  EXPECT_EQ(ReadInt(zone.Var("x")), 7);
}

}  // namespace
}  // namespace freerun
