/*
 * Drives coroutine sequences frame by frame and checks when they run, what their waits respond to
 * and when they are destroyed. StartSequence runs a body up to its first wait, and each Frame()
 * then resumes those whose wait is over. Most bodies note their progress in the shared steps list,
 * so its order shows the order of execution, while a counted resource held by a coroutine shows
 * whether its frame is still alive. Coroutine lambdas are kept in named variables because their
 * bodies reach captures through the lambda object, which must outlive the running sequence.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine_fixture.h"

namespace freerun::engine {
namespace {

class Sequences : public testing::EngineTest {
 protected:
  // Set up after the base fixture, which must have an engine ready by then.
  Object& host = engine().CreateObject("host");
  std::vector<std::string> steps;
};

// The coroutine keeps only a reference to the list, so the list must outlive it. "end" takes a
// frame of its own: with a count of 3, the start gives step 0 and the third frame gives "end".
Sequence Counter(std::vector<std::string>& steps, int count) {
  for (int i = 0; i < count; ++i) {
    steps.push_back("step " + std::to_string(i));
    co_await NextFrame{};
  }
  steps.push_back("end");
}

TEST_F(Sequences, FirstStepRunsInsideStartLaterOnesOncePerFrame) {
  SequenceHandle h = StartSequence(host, Counter(steps, 3));
  EXPECT_EQ(steps, (std::vector<std::string>{"step 0"}));
  EXPECT_TRUE(h.IsRunning());
  Frame();
  EXPECT_EQ(steps.size(), 2u);
  Frame();
  Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"step 0", "step 1", "step 2", "end"}));
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(engine().Sequences().RunningCount(), 0u);
}

TEST_F(Sequences, StartedFromAnotherSequenceWaitsForTheNextFrameToo) {
  auto outer = [&]() -> Sequence {
    co_await NextFrame{};
    StartSequence(host, Counter(steps, 2));
    steps.push_back("outer done");
  };
  StartSequence(host, outer());
  Frame();
  // The inner sequence took its first step inside StartSequence, but the frame that started it
  // must not resume it as well, or "step 1" would be here.
  EXPECT_EQ(steps, (std::vector<std::string>{"step 0", "outer done"}));
  Frame();
  EXPECT_EQ(steps.size(), 3u);
}

Sequence WaitThenNote(std::vector<std::string>& steps, double seconds) {
  co_await WaitSeconds(seconds);
  steps.push_back("scaled");
}

Sequence WaitRealThenNote(std::vector<std::string>& steps, double seconds) {
  co_await WaitRealSeconds(seconds);
  steps.push_back("real");
}

TEST_F(Sequences, WaitSecondsFollowsTheTimeScaleWaitRealSecondsDoesNot) {
  engine().Time().SetTimeScale(0.5);
  StartSequence(host, WaitThenNote(steps, 1.0));
  StartSequence(host, WaitRealThenNote(steps, 1.0));
  Frames(4, 0.25);  // 1 s real, 0.5 s scaled
  EXPECT_EQ(steps, (std::vector<std::string>{"real"}));
  // Scaled time is now 7 x 0.125 = 0.875 s, still short of 1 s.
  Frames(3, 0.25);
  EXPECT_EQ(steps, (std::vector<std::string>{"real"}));
  Frame(0.25);  // scaled time reaches 1 s
  EXPECT_EQ(steps, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Sequences, ZeroWaitsStillYieldAFrame) {
  StartSequence(host, WaitThenNote(steps, 0));
  // Even a wait of zero suspends, so nothing is noted within StartSequence.
  EXPECT_TRUE(steps.empty());
  Frame();
  EXPECT_EQ(steps.size(), 1u);
}

TEST_F(Sequences, WaitUntilAndEndOfFrameAndAwaitingAHandle) {
  bool flag = false;
  engine().Hooks().onDraw = [&] { steps.push_back("draw"); };
  auto waiter = [&]() -> Sequence {
    co_await WaitUntil([&] { return flag; });
    steps.push_back("flag");
    co_await EndOfFrame{};
    steps.push_back("end of frame");
  };
  SequenceHandle h = StartSequence(host, waiter());
  auto follower = [&](SequenceHandle other) -> Sequence {
    co_await other;
    steps.push_back("after waiter");
  };
  StartSequence(host, follower(h));
  Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"draw"}));
  flag = true;
  Frame();
  // EndOfFrame resumes after the drawing of the same frame, hence the second "draw" before it.
  EXPECT_EQ(steps, (std::vector<std::string>{"draw", "flag", "draw", "end of frame"}));
  Frame();
  // The waiter ended after that frame's drawing, so its follower goes on in the next frame, ahead
  // of the drawing.
  EXPECT_EQ(steps, (std::vector<std::string>{"draw", "flag", "draw", "end of frame", "after waiter", "draw"}));
}

TEST_F(Sequences, AwaitingASequenceRunsItNestedAndResumesWhenItEnds) {
  auto parent = [&]() -> Sequence {
    steps.push_back("parent begins");
    // Awaiting the sequence directly costs no extra frame: its first step runs during the start,
    // and the parent resumes in the frame in which it ends.
    co_await Counter(steps, 2);
    steps.push_back("parent resumes");
  };
  SequenceHandle h = StartSequence(host, parent());
  EXPECT_EQ(steps, (std::vector<std::string>{"parent begins", "step 0"}));
  Frame();
  Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"parent begins", "step 0", "step 1", "end", "parent resumes"}));
  EXPECT_FALSE(h.IsRunning());
}

// Holds a resource whose destruction shows that the coroutine frame was destroyed.
Sequence Forever(std::shared_ptr<int> resource) {
  for (;;) {
    ++*resource;
    co_await NextFrame{};
  }
}

TEST_F(Sequences, StopAndHostDestructionDestroyTheCoroutineFrames) {
  auto a = std::make_shared<int>(0);
  auto b = std::make_shared<int>(0);
  auto c = std::make_shared<int>(0);
  SequenceHandle ha = StartSequence(host, Forever(a));
  Object& other = engine().CreateObject("other");
  SequenceHandle hb = StartSequence(other, Forever(b));
  // The resource sits in the inner frame, so destroying the outer sequence must destroy the nested
  // one too.
  auto nestedHost = [&]() -> Sequence { co_await Forever(c); };
  StartSequence(other, nestedHost());
  Frame();
  EXPECT_EQ(*a, 2);

  ha.Stop();
  EXPECT_FALSE(ha.IsRunning());
  EXPECT_EQ(a.use_count(), 1);
  other.Destroy();
  EXPECT_TRUE(hb.IsRunning());  // until the end of the frame
  Frame();
  EXPECT_FALSE(hb.IsRunning());
  EXPECT_EQ(b.use_count(), 1);
  EXPECT_EQ(c.use_count(), 1);
  EXPECT_EQ(engine().Sequences().RunningCount(), 0u);
}

class Host : public Component {};

TEST_F(Sequences, DeactivatingTheHostStopsItsSequencesAndAnInactiveHostStartsNone) {
  auto a = std::make_shared<int>(0);
  SequenceHandle h = StartSequence(host.AddComponent<Host>(), Forever(a));
  host.SetActive(false);
  // No frame runs in between: deactivating stops the sequence at once.
  EXPECT_FALSE(h.IsRunning());
  EXPECT_EQ(a.use_count(), 1);

  LogCapture log;
  SequenceHandle none = StartSequence(host, Counter(steps, 1));
  EXPECT_FALSE(none.IsRunning());
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(log.Errors(), 1);
}

TEST_F(Sequences, ASequenceMayDestroyItsOwnHost) {
  auto selfDestruct = [&]() -> Sequence {
    co_await NextFrame{};
    // The body is still executing when its host goes, so its own frame must last until it next
    // suspends; after that it is never resumed.
    host.DestroyImmediate();
    steps.push_back(host.Name());  // the host's memory lasts until the frame ends
    co_await NextFrame{};
    steps.push_back("never");
  };
  SequenceHandle h = StartSequence(host, selfDestruct());
  Frame();
  Frame();
  EXPECT_EQ(steps, (std::vector<std::string>{"host"}));
  EXPECT_FALSE(h.IsRunning());
}

TEST_F(Sequences, AnExceptionIsLoggedAndEndsOnlyThatSequence) {
  LogCapture log;
  auto thrower = []() -> Sequence {
    // Waiting first makes the exception come out during Frame() and not inside StartSequence.
    co_await NextFrame{};
    throw std::runtime_error("boom");
  };
  SequenceHandle bad = StartSequence(host, thrower());
  SequenceHandle good = StartSequence(host, Counter(steps, 3));
  Frame();
  EXPECT_FALSE(bad.IsRunning());
  EXPECT_TRUE(good.IsRunning());
  EXPECT_EQ(log.Count(LogLevel::Exception, "boom"), 1);
}

TEST(SequenceTeardown, EngineDestructionDestroysRunningFrames) {
  auto resource = std::make_shared<int>(0);
  {
    // The inner block destroys the engine while the sequence is still waiting, before the count is
    // checked.
    Engine engine(std::make_unique<ManualClock>());
    Object& o = engine.CreatePersistentObject("o");
    StartSequence(o, Forever(resource));
  }
  EXPECT_EQ(resource.use_count(), 1);
}

}  // namespace
}  // namespace freerun::engine
