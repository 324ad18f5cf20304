#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame_loop.h"
#include "engine_fixture.h"

namespace freerun::engine {
namespace {

TEST(FixedTimestep, TurnsFrameLengthsIntoWholeTicks) {
  struct Case {
    const char* what;
    double frame;
    int frames;
    int expectedTicks;
  };
  const Case cases[] = {
      {"1/30 s frames give two ticks each", 1.0 / 30, 30, 60},
      {"1/60 s frames give one tick each", 1.0 / 60, 600, 600},
      {"1/120 s frames give a tick every other frame", 1.0 / 120, 120, 60},
      {"0.01 s frames accumulate to 3 ticks per 5 frames", 0.01, 500, 300},
      {"1/144 s frames", 1.0 / 144, 144 * 5, 300},
  };
  for (const Case& c : cases) {
    FixedTimestep step;
    int total = 0;
    for (int i = 0; i < c.frames; ++i) total += step.Advance(c.frame);
    EXPECT_EQ(total, c.expectedTicks) << c.what;
  }
}

TEST(FixedTimestep, EachFrameRunsTheTicksThatAreDue) {
  FixedTimestep step;
  std::vector<int> ticks;
  for (int i = 0; i < 5; ++i) ticks.push_back(step.Advance(0.01));
  EXPECT_EQ(ticks, (std::vector<int>{0, 1, 0, 1, 1}));  // due at 1/60, 2/60, 3/60 = 0.05
  EXPECT_EQ(step.Advance(1.0 / 30), 2);
}

TEST(FixedTimestep, CapsTicksPerFrameAndDropsTheBacklog) {
  FixedTimestep step(1.0 / 60, 4);
  EXPECT_EQ(step.Advance(1.0), 4);  // a one-second hitch runs 4 ticks, not 60
  EXPECT_LT(step.Alpha(), 1.0);
  EXPECT_EQ(step.Advance(1.0 / 60), 1);  // and does not spill into later frames
}

using FrameLoop = testing::EngineTest;

// Notes each hook it gets into the shared journal.
class PhaseRecorder : public Component {
 public:
  explicit PhaseRecorder(std::vector<std::string>& journal) : journal_(journal) {}
  void FixedUpdate() override { journal_.push_back("fixed"); }
  void Update() override { journal_.push_back("update"); }
  void LateUpdate() override { journal_.push_back("late"); }

 private:
  std::vector<std::string>& journal_;
};

TEST_F(FrameLoop, RunsPhasesInOrderWithTicksFromTheClock) {
  std::vector<std::string> journal;
  engine().Hooks().onEvents = [&] { journal.push_back("events"); };
  engine().Hooks().onFixedTick = [&] { journal.push_back("tick"); };
  engine().Hooks().onDraw = [&] { journal.push_back("draw"); };
  engine().CreateObject("o").AddComponent<PhaseRecorder>(journal);

  Frame(1.0 / 30);
  EXPECT_EQ(journal, (std::vector<std::string>{"events", "tick", "fixed", "tick", "fixed", "update", "late",
                                               "draw"}));
  journal.clear();
  Frame(1.0 / 120);  // not enough for a tick
  EXPECT_EQ(journal, (std::vector<std::string>{"events", "update", "late", "draw"}));
}

TEST_F(FrameLoop, TimeScaleScalesGameTimeAndTicksButNotRealTime) {
  int ticks = 0;
  engine().Hooks().onFixedTick = [&] { ++ticks; };
  Frame(0.5);
  engine().Time().SetTimeScale(0);
  Frame(0.5);
  const GameTime& t = engine().Time();
  EXPECT_DOUBLE_EQ(t.Time(), 0.5);
  EXPECT_DOUBLE_EQ(t.DeltaTime(), 0);
  EXPECT_DOUBLE_EQ(t.UnscaledTime(), 1.0);
  EXPECT_DOUBLE_EQ(t.UnscaledDeltaTime(), 0.5);
  EXPECT_EQ(t.FrameCount(), 2u);
  EXPECT_EQ(ticks, engine().Timestep().MaxTicksPerFrame());  // the first frame only, capped
  clock_->Advance(0.25);
  EXPECT_DOUBLE_EQ(t.RealtimeSinceStartup(), 1.25);  // live, not sampled per frame
}

}  // namespace
}  // namespace freerun::engine
