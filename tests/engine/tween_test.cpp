/*
 * Drives the tween engine in fixed frame steps and checks the values, completions and event order
 * that come out. The two easing tests call Evaluate directly, while the fixture tests create
 * tweens through the engine's TweenManager, step time with Frame or Frames, and then look at
 * variables that the setter lambdas wrote. A tween changes nothing at creation, so a test has to
 * run a frame before it expects a value. Handles are kept to pause, kill or query a tween later,
 * and destroying an owner object ends the tweens and sequences tied to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"
#include "engine_fixture.h"

namespace freerun::engine {
namespace {

// The arguments are from, to and progress. The ends are compared exactly, because a tween that
// lands on 6.9999 instead of 7 would leave its target visibly off, and progress 2 must give the
// same as 1. A new Ease value has to be added to this list by hand to be covered.
TEST(Easing, EveryCurveStartsAtFromAndEndsExactlyAtTo) {
  const Ease all[] = {Ease::Linear,    Ease::InSine,     Ease::OutSine,     Ease::InOutSine, Ease::InQuad,
                      Ease::OutQuad,   Ease::InOutQuad,  Ease::InCubic,     Ease::OutCubic,  Ease::InOutCubic,
                      Ease::InQuart,   Ease::OutQuart,   Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,
                      Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,     Ease::InOutExpo, Ease::InCirc,
                      Ease::OutCirc,   Ease::InOutCirc,  Ease::InBack,      Ease::OutBack,   Ease::InOutBack,
                      Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
                      Ease::InOutBounce};
  for (Ease e : all) {
    SCOPED_TRACE(static_cast<int>(e));
    EXPECT_EQ(Evaluate(e, 3, 7, 0), 3);
    EXPECT_EQ(Evaluate(e, 3, 7, 1), 7);
    EXPECT_EQ(Evaluate(e, 3, 7, 2), 7);  // clamped
    // Bounce-in run from a non-zero start is where a naive mapping goes wrong.
    EXPECT_NEAR(Evaluate(e, 3, 7, 1e-6f), 3, 0.05);
  }
}

TEST(Easing, MidpointsHaveTheCurvesShape) {
  struct Case {
    Ease ease;
    float at;
    float expected;
  };
  // From 0 to 100 the expected number is the curve's fraction times 100. InCubic at 0.5 is 0.5
  // cubed, 0.125, so 12.5; OutQuad is 1 - 0.5 * 0.5, so 75; OutSine is the sine of 45 degrees, so
  // 70.7107.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 25},      {Ease::InQuad, 0.5f, 25},     {Ease::OutQuad, 0.5f, 75},
      {Ease::InCubic, 0.5f, 12.5f},   {Ease::InOutSine, 0.5f, 50},  {Ease::OutSine, 0.5f, 70.7107f},
      {Ease::OutBounce, 0.5f, 76.5625f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, 0, 100, c.at), c.expected, 1e-3) << int(c.ease);
  EXPECT_LT(Evaluate(Ease::InBack, 0, 100, 0.2f), 0);  // backs up before going
  EXPECT_GT(Evaluate(Ease::OutElastic, 0, 100, 0.2f), 100);  // overshoots
}

class Tweens : public testing::EngineTest {
 protected:
  TweenManager& tweens() { return engine().Tweens(); }
  // Filled by the sequence test's callbacks in the order they fire, so one comparison checks both
  // what happened and when.
  std::vector<std::string> events;
};

TEST_F(Tweens, FloatTweenAdvancesFromTheNextFrameAndCompletesOnceExactly) {
  float value = -1;
  int completions = 0;
  // Linear is set explicitly so that the value is simply elapsed time over duration times 10: 0.25
  // s of 1.0 s gives 2.5.
  TweenHandle h = tweens().Float(0, 10, 1.0, [&](float v) { value = v; }).SetEase(Ease::Linear);
  h.OnComplete([&] { ++completions; });
  EXPECT_EQ(value, -1);  // nothing until a frame advances it
  Frame(0.25);
  EXPECT_FLOAT_EQ(value, 2.5f);
  // Steps of 0.25 add up to 1.0 without rounding, so the fourth frame lands on the end and the
  // value can be compared exactly.
  Frames(3, 0.25);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(h.IsActive());
  // One more frame after the end shows that completion does not fire again and that the manager
  // has let go of the tween.
  Frame(0.25);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(tweens().ActiveCount(), 0u);
}

TEST_F(Tweens, MadeDuringAFrameTheTweenWaitsForTheNextOne) {
  float value = 0;
  Frame(0.25);
  // Made between two frames, it gets no share of the 0.25 s that has already passed. The next
  // frame moves it 0.25 of 0.5 s, hence 0.5; counting the earlier frame too would have finished it
  // at 1.
  tweens().Float(0, 1, 0.5, [&](float v) { value = v; }).SetEase(Ease::Linear);
  Frame(0.25);
  EXPECT_FLOAT_EQ(value, 0.5f);
}

TEST_F(Tweens, DelayAndGetterReadAtStart) {
  float value = 5;
  tweens().To([&] { return value; }, [&](float v) { value = v; }, 15, 1.0).SetEase(Ease::Linear).SetDelay(0.5);
  Frame(0.25);
  value = 7;  // still in the delay: the start value is read when the tween starts
  // Total time is now 0.75 s, of which 0.5 s was delay. The tween is a quarter of the way: 7 + (15
  // - 7) * 0.25 = 9. Had the getter been read at creation, the result would be 5 + 10 * 0.25 =
  // 7.5.
  Frame(0.5);
  EXPECT_FLOAT_EQ(value, 9);  // 0.25 s into the tween from 7 to 15
}

TEST_F(Tweens, ScaledAndRealTime) {
  float scaled = 0, real = 0;
  tweens().Float(0, 1, 1.0, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  tweens().Float(0, 1, 1.0, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUnscaledTime();
  // A scale of 0 freezes scaled time, so the first tween gets a step of 0 while the unscaled one
  // still gets the full 0.5 s.
  engine().Time().SetTimeScale(0);
  Frame(0.5);
  EXPECT_EQ(scaled, 0);
  EXPECT_FLOAT_EQ(real, 0.5f);
}

TEST_F(Tweens, APausedTweenKeepsItsPlaceUntilResumedAndStillDiesWithItsOwner) {
  Object& owner = engine().CreateObject("owner");
  float value = 0;
  int calls = 0;
  TweenHandle h = tweens().Float(0, 1, 1.0, [&](float v) { value = v; }).SetEase(Ease::Linear);
  TweenHandle owned = tweens().DelayedCall(0.5, [&] { ++calls; }).SetOwner(owner);
  Frame(0.25);
  h.SetPaused(true);
  owned.SetPaused(true);
  // Two seconds pass, longer than either duration, so a pause that merely hid the progress would
  // show up as a finished tween or a fired call.
  Frames(8, 0.25);
  EXPECT_FLOAT_EQ(value, 0.25f);
  EXPECT_TRUE(h.IsActive());
  h.SetPaused(false);
  Frame(0.25);
  EXPECT_FLOAT_EQ(value, 0.5f);
  // The owned call is still paused here. Ownership has to be checked for paused tweens as well, or
  // they would stay in the manager after their owner is gone.
  owner.DestroyImmediate();
  Frame(0.25);
  EXPECT_FALSE(owned.IsActive());
  EXPECT_EQ(tweens().ActiveCount(), 1u) << "the owned one is gone though paused";
  EXPECT_EQ(calls, 0);
}

TEST_F(Tweens, KillStopsKillWithCompleteJumpsToTheEnd) {
  float a = 0, b = 0;
  int completions = 0;
  TweenHandle ha = tweens().Float(0, 1, 1.0, [&](float v) { a = v; }).OnComplete([&] { ++completions; });
  TweenHandle hb = tweens().Float(0, 1, 1.0, [&](float v) { b = v; }).OnComplete([&] { ++completions; });
  Frame(0.25);
  // No ease is set, so the value after a quarter of the time depends on the default curve. The
  // test remembers it instead of assuming a number.
  const float aAtKill = a;
  ha.Kill();
  // Completing on kill writes the end value and fires OnComplete, whereas the plain kill above
  // does neither. That is why one completion is counted for two tweens.
  hb.Kill(/*complete=*/true);
  Frame(0.25);
  EXPECT_EQ(a, aAtKill);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, OwnedTweensAndDelayedCallsDieWithTheirOwner) {
  Object& level = engine().CreateObject("level");
  int calls = 0;
  TweenHandle call = tweens().DelayedCall(1.0, [&] { ++calls; }).SetOwner(level);
  TweenHandle free = tweens().DelayedCall(1.0, [&] { ++calls; });
  Frame(0.5);
  level.DestroyImmediate();
  // Checked before another frame runs: the handle must report the call as dead as soon as its
  // owner is destroyed.
  EXPECT_FALSE(call.IsActive());
  Frame(1.0);
  EXPECT_EQ(calls, 1);  // only the unowned one
}

TEST_F(Tweens, KillAllById) {
  int calls = 0;
  // The address serves as the id, not the value, so an unrelated variable that also holds 0 would
  // not match.
  const int tag = 0;
  tweens().DelayedCall(0.1, [&] { ++calls; }).SetId(&tag);
  tweens().DelayedCall(0.1, [&] { ++calls; }).SetId(&tag);
  tweens().DelayedCall(0.1, [&] { ++calls; });
  tweens().KillAll(&tag);
  Frame(0.5);
  EXPECT_EQ(calls, 1);
}

TEST_F(Tweens, SequencePlacesAppendJoinIntervalsAndCallbacks) {
  // The returned callback copies the text, since the parameter is gone by the time it fires.
  auto note = [&](std::string what) { return [&, what] { events.push_back(what); }; };
  // The setter is null: these tweens exist for their length and their completion event, and the
  // engine must accept that.
  auto fade = [&](std::string name, double duration) {
    return tweens().Float(0, 1, duration, nullptr).OnComplete(note(name + " done"));
  };
  TweenSequence seq = tweens().Sequence();
  // Append and AppendInterval move the end of the sequence, and Join starts together with the
  // tween appended before it. InsertCallback takes an absolute time and leaves the end alone, so
  // the duration is 1.0 + 0.5 + 1.0 = 2.5.
  seq.Append(fade("a", 1.0))                 // 0..1
      .Join(fade("b", 0.5))                  // 0..0.5
      .AppendInterval(0.5)                   // end 1.5
      .AppendCallback(note("callback 1.5"))  // at 1.5
      .Append(fade("c", 1.0))                // 1.5..2.5
      .InsertCallback(0.75, note("callback 0.75"));
  seq.OnComplete(note("sequence done"));
  EXPECT_DOUBLE_EQ(seq.Duration(), 2.5);

  // At 0.6 s just the end of "b" at 0.5 has been passed.
  Frame(0.6);
  EXPECT_EQ(events, (std::vector<std::string>{"b done"}));
  // One long frame crosses everything else: it still happens in time order.
  Frame(5.0);
  // "callback 0.75" comes before "a done" at 1.0 although it was added last: order follows time,
  // not the order of the calls that built the sequence.
  EXPECT_EQ(events, (std::vector<std::string>{"b done", "callback 0.75", "a done", "callback 1.5", "c done",
                                              "sequence done"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(Tweens, SequenceRefusesTweensThatAlreadyRunAndDiesWithItsOwner) {
  Object& owner = engine().CreateObject("owner");
  float value = 0;
  TweenHandle inner = tweens().Float(0, 1, 1.0, [&](float v) { value = v; });
  TweenSequence seq = tweens().Sequence();
  // The owner is set on the sequence, not on the inner tween, so the inner one can die at the end
  // of this test only through the sequence.
  seq.Append(inner).SetOwner(owner);
  Frame(0.25);
  EXPECT_GT(value, 0);

  LogCapture log;
  TweenHandle running = tweens().Float(0, 1, 1.0, nullptr);
  // This frame starts the tween on its own. Appending it afterwards must log one error, not throw.
  Frame(0.1);
  seq.Append(running);
  EXPECT_EQ(log.Errors(), 1);

  const float before = value;
  owner.DestroyImmediate();
  Frame(0.25);
  EXPECT_EQ(value, before);
  EXPECT_FALSE(inner.IsActive());
}

}  // namespace
}  // namespace freerun::engine
