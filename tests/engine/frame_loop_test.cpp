#include <gtest/gtest.h>

#include <functional>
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

// Notes its name at each Update.
class Named : public Component {
 public:
  Named(std::vector<std::string>& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Update() override { journal_.push_back(name_); }

 private:
  std::vector<std::string>& journal_;
  std::string name_;
};
// Its Update is Named's: a hook from a base between it and Component counts as its own.
class NamedLater : public Named {
 public:
  using Named::Named;
};
// No hooks of a frame at all.
class Inert : public Component {};

TEST_F(FrameLoop, EachFrameVisitsTheComponentsAsTheTreeIsAfterEveryKindOfChangeBetweenFrames) {
  // The frame keeps the components it visits from one frame to the next while the tree stays as it is: each
  // change between frames must show in the next frame's Updates.
  struct Case {
    const char* what;
    std::function<void(Object& a, Object& b, Object& c, std::vector<std::string>& journal)> change;
    std::vector<std::string> next;
  };
  const Case cases[] = {
      {"nothing", [](Object&, Object&, Object&, auto&) {}, {"a", "b", "c"}},
      {"an object made", [](Object& a, Object&, Object&, auto& journal) {
         a.GetEngine().CreateObject("d", &a).AddComponent<Named>(journal, "d");
       }, {"a", "d", "b", "c"}},
      {"a component added", [](Object&, Object&, Object& c, auto& journal) {
         c.AddComponent<NamedLater>(journal, "c2");
       }, {"a", "b", "c", "c2"}},
      {"a component disabled", [](Object&, Object& b, Object&, auto&) {
         b.GetComponent<Named>()->SetEnabled(false);
       }, {"a", "c"}},
      {"an object deactivated", [](Object& a, Object&, Object&, auto&) { a.SetActive(false); }, {"b", "c"}},
      {"an object moved among its siblings", [](Object&, Object&, Object& c, auto&) { c.SetAsFirstSibling(); },
       {"c", "a", "b"}},
      {"an object given another parent", [](Object& a, Object&, Object& c, auto&) { a.SetParent(&c); },
       {"b", "c", "a"}},
      {"an object destroyed", [](Object&, Object& b, Object&, auto&) { b.DestroyImmediate(); }, {"a", "c"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> journal;
    Object& a = engine().CreateObject("a");
    a.AddComponent<Named>(journal, "a");
    a.AddComponent<Inert>();
    Object& b = engine().CreateObject("b");
    b.AddComponent<NamedLater>(journal, "b");
    Object& last = engine().CreateObject("c");
    last.AddComponent<Named>(journal, "c");
    const std::vector<Ref<Object>> made{a, b, last};
    Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));
    journal.clear();
    c.change(a, b, last, journal);
    Frame();
    EXPECT_EQ(journal, c.next);
    // Gone before the next case, with their journal.
    for (const Ref<Object>& o : made) {
      if (o && !o->Parent()) o->DestroyImmediate();
    }
    Frame();
  }
}

}  // namespace
}  // namespace freerun::engine
