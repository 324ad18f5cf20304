/*
 * Tests the static Routiner front, which keeps its callbacks on a host component in the engine, on
 * an object named "_routine". Adding a callback, starting a sequence or calling instance() creates
 * the host when there is none, while RemoveUpdate does not. Each frame the host runs its update
 * callbacks in the order they were added, logs those that throw and puts off list changes until
 * the next frame. Clear or the end of the engine takes away the host with its callbacks and
 * sequences, and the next use starts with an empty one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "../engine/engine_fixture.h"
#include "engine/log.h"
#include "foundation/runtime/routiner.h"

namespace freerun {
namespace {

using engine::LogCapture;
using engine::LogLevel;

class RoutinerTest : public engine::testing::EngineTest {
 protected:
  std::vector<std::string> calls;
};

TEST_F(RoutinerTest, AFailingCallbackIsLoggedEveryFrameAndTheLaterOnesStillRun) {
  LogCapture log;
  Routiner::AddUpdate([&] { calls.push_back("a"); });
  Routiner::AddUpdate([] { throw std::runtime_error("broken routine"); });
  Routiner::AddUpdate([&] { calls.push_back("c"); });
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "c", "a", "c"}));
  // One record for each of the two frames: a callback that throws stays registered and is tried
  // again.
  EXPECT_EQ(log.Count(LogLevel::Exception, "broken routine"), 2);
}

TEST_F(RoutinerTest, ChangesMadeByARunningCallbackCountFromTheNextFrame) {
  Action self;
  // self is declared first so that the lambda can refer to the Action that holds it. RemoveUpdate
  // compares callbacks by identity, so it needs self or a copy of it, not a new Action made from
  // the same code.
  self = Action([&] {
    calls.push_back("self");
    Routiner::RemoveUpdate(self);
    Routiner::AddUpdate([&] { calls.push_back("added"); });
  });
  Routiner::AddUpdate(self);
  Routiner::AddUpdate([&] { calls.push_back("other"); });
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "other"}));
  Frame();
  // The second frame runs "other" before "added", since additions go to the end of the list.
  // "self" is gone, so nothing more is added.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "other", "other", "added"}));
}

TEST_F(RoutinerTest, DuplicatesRunTwiceAndARemoveTakesOutOne) {
  int count = 0;
  Action tick([&] { ++count; });
  Routiner::AddUpdate(tick);
  Routiner::AddUpdate(tick);
  Frame();
  Routiner::RemoveUpdate(tick);
  Frame();
  // Two runs in the first frame and one in the second make 3.
  EXPECT_EQ(count, 3);
}

TEST_F(RoutinerTest, TheSecondTickRunsAfterMoreThanASecondAndNeverTwiceInAFrame) {
  std::vector<double> runs;
  Routiner::instance().AddSecondTick([&] { runs.push_back(engine().Time().UnscaledTime()); });
  // Steps of 0.25 are exact in binary, so the sums hit 1.0 and 7.25 precisely and the strict
  // comparison can be tested at its limit.
  Frames(4, 0.25);  // 1.0 s: not yet more than a second
  EXPECT_TRUE(runs.empty());
  Frame(0.25);  // 1.25 s
  Frame(5.0);   // 6.25 s: one run however long the frame
  Frames(4, 0.25);  // 7.25 s: not more than 1 s after 6.25
  Frame(0.25);
  // The wait restarts from the time of the last run: after 6.25 the next run needs more than 7.25,
  // which the frame at 7.5 is the first to reach.
  EXPECT_EQ(runs, (std::vector<double>{1.25, 6.25, 7.5}));
}

TEST_F(RoutinerTest, RemoveBeforeFirstUseMakesNoHost) {
  Routiner::RemoveUpdate(Action([] {}));
  EXPECT_FALSE(Routiner::HasInstance());
  EXPECT_EQ(engine().Find("_routine"), nullptr);
}

TEST_F(RoutinerTest, TheHostSurvivesSceneLoadsAndClearDestroysItAtOnce) {
  engine().Scenes().RegisterScene("Scenes/UI", [](engine::Scene&) {});
  RoutinerBehaviour& host = Routiner::instance();
  engine().Scenes().LoadScene("Scenes/UI");
  Frame();
  // Comparing addresses shows that the same host lived through the load, not that a new one was
  // made on demand.
  EXPECT_EQ(&Routiner::instance(), &host);
  EXPECT_TRUE(host.GetObject().GetScene().IsPersistent());

  LogCapture log;
  int count = 0;
  Routiner::AddUpdate([&] { ++count; });
  Routiner::Clear();
  // Looked up with no frame in between, so the host is already gone when Clear returns.
  EXPECT_EQ(engine().Find("_routine"), nullptr);
  EXPECT_TRUE(log.Contains("Routiner Clear"));
  EXPECT_TRUE(log.Contains("Routiner OnDestory"));
  Frame();
  EXPECT_EQ(count, 0);
  Routiner::instance();  // a fresh host, with empty lists
  EXPECT_NE(engine().Find("_routine"), nullptr);
  Frame();
  EXPECT_EQ(count, 0);
}

// Holds the list by reference across the wait, so the list must outlive the sequence. The
// fixture's member does.
engine::Sequence TwoSteps(std::vector<std::string>& calls) {
  calls.push_back("first");
  co_await engine::NextFrame{};
  calls.push_back("second");
}

TEST_F(RoutinerTest, GoRunsASequenceOnTheHostThatStopsWithIt) {
  engine::SequenceHandle h = Routiner::Go(TwoSteps(calls));
  // The part before the first wait has run by the time Go returns, without a frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
  Routiner::Clear();
  EXPECT_FALSE(h.IsRunning());
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

// Makes its own engines, one after the other, instead of using the fixture's. The first must be
// gone before the second is created.
TEST(RoutinerAcrossEngines, ANewEngineGetsANewHost) {
  int count = 0;
  {
    engine::Engine first(std::make_unique<engine::ManualClock>());
    Routiner::AddUpdate([&] { ++count; });
  }
  EXPECT_FALSE(Routiner::HasInstance());
  engine::Engine second(std::make_unique<engine::ManualClock>());
  second.RunFrame();
  EXPECT_EQ(count, 0);
  // The callback registered with the first engine is lost with it, and running a frame alone does
  // not create a host.
  EXPECT_EQ(second.Find("_routine"), nullptr);
}

}  // namespace
}  // namespace freerun
