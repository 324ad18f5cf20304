// Sprite animations and particles step for step: a plain animation's frames, a flight's path and length, a
// particle's seeded push, fall and life, and what a reload leaves of them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "character/model/controller_physics.h"
#include "character/model/model_node.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "level/build/animation_runner.h"
#include "level/build/particle_runner.h"
#include "level/play/location.h"
#include "visuals_test_support.h"

namespace freerun {
namespace {

// The fixture's atlases: "puff" has five frames, "spark" four.
class EffectsTest : public testing::VisualsLevelTest {
 protected:
  // One seed feeds both the level's random stream and the copy a test replays beside it, so a test
  // can work out the expected draws instead of storing them.
  static constexpr std::uint32_t kSeed = 23;

  EffectsTest() : VisualsLevelTest(kSeed) {}

  Location& Build(const std::string& content) { return BuildLocation(OneObject(content)); }
  // Compares addresses, so it finds this very runner and not an equal one. It reads the fixture's
  // current location: in a test that builds several, ask only about runners of the latest.
  bool Listed(const Runner& runner) const {
    const auto& runners = location_->Runners().Runners();
    return std::find(runners.begin(), runners.end(), &runner) != runners.end();
  }
  // Nothing else in these levels steps: a tick is the per-tick list's walk.
  void Tick() { location_->Runners().RenderRunners(); }
  // Needs a sprite renderer on the runner's own object; the pointer is used without a null check.
  static std::string FrameOf(const AnimationRendering& runner) {
    return runner.EngineObject()->GetComponent<engine::SpriteRenderer>()->frame;
  }
};

TEST_F(EffectsTest, APlainAnimationShowsAllButItsLastFrameThreeStepsApartThenHides) {
  Location& location = Build(R"(<Animation ClassName="puff" X="10" Y="20" Width="16" Height="16" ScaleX="2"
                                           ScaleY="3"/>)");
  ASSERT_EQ(location.Sets().Animations.size(), 1u);
  AnimationRunner& puff = *location.Sets().Animations[0];
  EXPECT_EQ(puff.TotalFrames, 5);
  EXPECT_EQ(puff.EngineObject()->LocalScale(), (engine::Vec2{2, 3}));
  EXPECT_FALSE(puff.IsShown());
  EXPECT_FALSE(Listed(puff));

  // Everything before this call shows that building alone neither shows the animation nor lists
  // it; only playing does.
  puff.PlayAnimation();
  EXPECT_TRUE(puff.IsShown());
  EXPECT_TRUE(Listed(puff));
  EXPECT_EQ(FrameOf(puff), "puff_0") << "the first frame shows at once";

  struct Step {
    const char* frame;
    bool shown;
  };
  // The launch counts as the first of puff_0's three steps, so only two ticks still show it. The
  // frame then changes on ticks 3, 6 and 9. Tick 9 sets puff_3 and hides the object at once, and
  // puff_4 is never set.
  const Step steps[] = {{"puff_0", true}, {"puff_0", true}, {"puff_1", true}, {"puff_1", true}, {"puff_1", true},
                        {"puff_2", true}, {"puff_2", true}, {"puff_2", true}, {"puff_3", false}};
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i + 1);
    Tick();
    EXPECT_EQ(FrameOf(puff), steps[i].frame);
    EXPECT_EQ(puff.IsShown(), steps[i].shown);
    EXPECT_EQ(Listed(puff), steps[i].shown) << "it leaves the list as it stops";
  }
  EXPECT_FALSE(puff.IsPlay);
}

TEST_F(EffectsTest, AnAnimationWithoutItsAtlasLogsAndEndsWithoutShowingAFrame) {
  engine::LogCapture log;
  Location& location = Build(R"(<Animation ClassName="no_such_atlas"/>)");
  // Together with the total below, this means that the missing atlas gives exactly one error,
  // logged by the build and before anything plays.
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Error create animation"), 1);
  EXPECT_EQ(log.Errors(), 1);
  AnimationRunner& missing = *location.Sets().Animations[0];
  EXPECT_EQ(missing.TotalFrames, 0);
  missing.PlayAnimation();
  // With no frames to count through, the runner must still take itself off the list; otherwise it
  // would be stepped for as long as the level runs.
  for (int i = 0; i < 3; ++i) Tick();
  EXPECT_FALSE(Listed(missing));
  EXPECT_FALSE(missing.IsShown());
  EXPECT_TRUE(FrameOf(missing).empty());
}

TEST_F(EffectsTest, AFlightMovesUntilItHasFlownItsTimeStretchedBySlowMotion) {
  struct Case {
    float slowModeFrames;
    int movingSteps;
  };
  // Time 1 gives a Life of 60 steps, which the slow motion factor multiplies: 60 * 1 + 2 = 62 and
  // 60 * 10 + 2 = 602. The 2 covers the launch step and the final tick, on which the flight leaves
  // the list.
  for (const Case& c : {Case{1, 62}, Case{10, 602}}) {
    SCOPED_TRACE(c.slowModeFrames);
    // Set before the build, so that building and playing both see the same factor.
    step_.slowModeFrames = c.slowModeFrames;
    Location& location = Build(R"(<Animation ClassName="puff" Type="1" X="100" Y="50" Direction="2|0"
                                             Acceleration="0|1" Time="1"/>)");
    auto* flight = dynamic_cast<AnimationVectorRunner*>(location.Sets().Animations[0]);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->Life, 60);

    flight->PlayAnimation();
    // The start step moves it: start + Direction + 2 Acceleration, then + Direction + 3 Acceleration.
    EXPECT_EQ(flight->EngineObject()->LocalPosition(), (engine::Vec3{102, 52, -11}));
    Tick();
    // The second step adds (2, 0) and three times (0, 1) to (102, 52). Depth stays at -11 during
    // the flight and is back at -1 after Reset.
    EXPECT_EQ(flight->EngineObject()->LocalPosition(), (engine::Vec3{104, 55, -11}));
    // The launch and the tick above are already two moves. The bound in the loop turns a flight
    // that never ends into a failed count instead of a hang.
    int moving = 2;
    while (Listed(*flight) && moving < 10000) {
      Tick();
      ++moving;
    }
    EXPECT_EQ(moving, c.movingSteps);
    // Count is one behind the moves: 61 after 62 moves, 601 after 602.
    EXPECT_EQ(flight->Count, c.movingSteps - 1);
    EXPECT_FALSE(flight->IsShown());
    EXPECT_FALSE(flight->IsPlay);

    // Reset restores the place from the level file, not the place where the flight stopped, so the
    // next launch starts from (100, 50) again.
    flight->Reset();
    EXPECT_EQ(flight->Count, 0);
    EXPECT_EQ(flight->DirectionResult, Vector3f(100, 50, 0));
    EXPECT_EQ(flight->EngineObject()->LocalPosition(), (engine::Vec3{100, 50, -1}));
    EXPECT_FALSE(flight->IsShown());
  }
}

TEST_F(EffectsTest, OnlyAFlightWhoseStepsOverflowAnIntIsRefused) {
  const auto flight = [](const char* time) {
    return OneObject(std::string(R"(<Animation ClassName="puff" Type="1" Time=")") + time + "\"/>");
  };
  struct Case {
    const char* time;
    int life;
  };
  // Longer than an hour, up to the last second whose steps fit; and as far below 0.
  for (const Case& c : {Case{"3601", 216060}, Case{"35791394", 2147483640}, Case{"-35791394", -2147483640}}) {
    SCOPED_TRACE(c.time);
    engine::LogCapture log;
    const std::unique_ptr<Sets> sets = BuildText(flight(c.time));
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(log.Errors(), 0);
    EXPECT_EQ(dynamic_cast<AnimationVectorRunner*>(sets->Animations[0])->Life, c.life);
  }
  // The last value fits an int as a time, but its product with 60 does not, so the check has to
  // cover the product and not just the parsed number.
  for (const char* time : {"35791395", "-35791395", "2147483647"}) {
    SCOPED_TRACE(time);
    engine::LogCapture log;
    EXPECT_EQ(BuildText(flight(time)), nullptr);
    // Exactly one error in all, so the three counts below must find the file, the element and the
    // attribute in the same message.
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "inline.xml"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Animation"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Time"), 1);
  }
}

TEST_F(EffectsTest, ACarriedAnimationIsHiddenAndFliesFromWhereItWasCarried) {
  Location& location = Build(R"(<Animation ClassName="puff" Type="1" X="100" Y="50" Direction="2|0" Time="1"/>)");
  auto* flight = dynamic_cast<AnimationVectorRunner*>(location.Sets().Animations[0]);
  ASSERT_NE(flight, nullptr);
  // Played first, so that the hidden state checked below comes from the carrying and not from the
  // build.
  flight->PlayAnimation();
  flight->UpdatePosition({5, -5});
  EXPECT_FALSE(flight->IsShown());
  // The carry is added to the starting point: (100, 50) + (5, -5). The 2 units that the launch
  // step already flew are not in it.
  EXPECT_EQ(flight->DirectionResult, Vector3f(105, 45, 0));
}

// The particle's draws, in the order the level makes them: its life when built, its size and angle when
// initialised, the push's spread and the start frame when launched.
struct ParticleDraws {
  // Each call advances the one stream, so the order of these statements is part of the
  // expectation: swapping two of them changes every value after the first. The life is 0.5 to 1.5
  // seconds at 60 steps, cut to a whole number.
  explicit ParticleDraws(std::uint32_t seed) : random(seed) {
    liveTime = static_cast<int>(random.NextFloat(0.5f, 1.5f) * 60);
    size = random.NextFloat(0.5f, 1.0f);
    angle = random.NextInt(0, 360);
  }
  // Kept apart from the constructor because the level makes these draws only when the particle is
  // launched. Call it once per launch, or the two streams drift apart.
  void Launch(int totalFrames) {
    a = random.NextFloat(-5, 5);
    b = random.NextFloat(-5, 5);
    frame = random.NextInt(0, totalFrames);
  }
  Random random;
  int liveTime;
  float size;
  int angle;
  float a = 0, b = 0;
  int frame = 0;
};

TEST_F(EffectsTest, ASeededParticleIsPushedAwayFromTheNodeFallsAndDiesOnTime) {
  for (float slow : {1.0f, 10.0f}) {
    SCOPED_TRACE(slow);
    // A fresh context restarts the random stream for the second pass, which would otherwise go on
    // from where the first one stopped. It also replaces the slow motion factor, so that has to be
    // set afterwards.
    step_ = testing::SoundingContext(kSeed);
    step_.slowModeFrames = slow;
    ParticleDraws draws(kSeed);
    Location& location = Build(R"(<Particle ClassName="spark" X="100" Y="0" Width="20" Height="20"/>)");
    ParticleRunner& spark = *location.Sets().Particles[0];
    EXPECT_EQ(spark.LiveTime(), draws.liveTime);
    EXPECT_GE(spark.LiveTime(), 30);
    EXPECT_LT(spark.LiveTime(), 90);
    EXPECT_EQ(spark.EngineObject()->LocalScale(), (engine::Vec2{draws.size, draws.size}));
    EXPECT_EQ(spark.EngineObject()->LocalRotation(), static_cast<float>(draws.angle));
    EXPECT_FALSE(spark.IsShown());

    // A node moving right: the push comes from 100 behind it, at (-101, 0), through the box's centre.
    ModelNode node(Vector3d(0, 0, 0));
    node.End->Set(-1, 0, 0);
    spark.PlayAnimation(node);
    draws.Launch(spark.TotalFrames);
    EXPECT_TRUE(spark.IsShown());
    EXPECT_TRUE(Listed(spark));
    EXPECT_EQ(FrameOf(spark), "spark_" + std::to_string(draws.frame));

    const Vector3d centre(110, 10, 0);
    // The box's centre is (100 + 20 / 2, 0 + 20 / 2) = (110, 10); seen from (-101, 0) it lies
    // (211, 10) away.
    const Vector3d away = Vector3d(211, 10, 0).Normalized();
    const double push = 10 / std::sqrt(static_cast<double>(slow));
    // The spread is added after the push has been scaled, so slow motion weakens the push from 10
    // to about 3.16 but leaves the spread as drawn.
    const Vector3d u = away * push + Vector3d(draws.a, draws.b, 0);
    const Vector3d g(0, ControllerPhysics::Gravity(slow), 0);
    // Verlet from rest plus the push: after n positions the point is at C + n u + n (n - 1) / 2 g; the launch
    // itself takes the first step.
    auto expected = [&](int n) { return centre + u * n + g * (n * (n - 1) / 2.0); };
    for (int tick = 0; tick <= 5; ++tick) {
      SCOPED_TRACE(tick);
      if (tick > 0) Tick();
      const Vector3d at = *spark.Node()->Start;
      EXPECT_NEAR(at.X, expected(tick + 2).X, 1e-9);
      EXPECT_NEAR(at.Y, expected(tick + 2).Y, 1e-9);
      const engine::Vec3 shown = spark.EngineObject()->LocalPosition();
      EXPECT_FLOAT_EQ(shown.x, static_cast<float>(at.X));
      EXPECT_FLOAT_EQ(shown.z, -11);
    }
    EXPECT_NEAR((u - Vector3d(draws.a, draws.b, 0)).Length(), slow == 1 ? 10 : 3.16227766, 1e-6);

    // Its life counts the launch: hidden on the step that reaches it, off the list on the next.
    for (int tick = 6; tick < draws.liveTime - 1; ++tick) Tick();
    EXPECT_TRUE(spark.IsShown());
    Tick();
    EXPECT_FALSE(spark.IsShown());
    EXPECT_FALSE(spark.IsRender());
    EXPECT_TRUE(Listed(spark));
    Tick();
    EXPECT_FALSE(Listed(spark));
    // Equal generator states show that the level drew exactly what the replay drew, nothing more
    // and nothing less.
    EXPECT_EQ(step_.random, draws.random) << "no other draw";
  }
}

TEST_F(EffectsTest, APlayingParticleIgnoresASecondLaunchButOneWhoseLifeEndedFliesAgain) {
  Location& location = Build(R"(<Particle ClassName="spark" Width="20" Height="20"/>)");
  ParticleRunner& spark = *location.Sets().Particles[0];
  ModelNode node(Vector3d(0, 0, 0));
  spark.PlayAnimation(node);
  Tick();
  const ModelNode* flying = spark.Node();
  // A copy of the generator: if the ignored launch drew even one number, the comparison below
  // would fail.
  const Random before = step_.random;
  spark.PlayAnimation(node);
  EXPECT_EQ(spark.Node(), flying);
  EXPECT_EQ(spark.LiveCount(), 2);
  EXPECT_EQ(step_.random, before);

  while (spark.IsRender()) Tick();
  spark.PlayAnimation(node);
  EXPECT_TRUE(spark.IsRender());
  EXPECT_TRUE(spark.IsShown());
  // The count starts over with the new launch as its first step, instead of going on from the old
  // life.
  EXPECT_EQ(spark.LiveCount(), 1);
}

TEST_F(EffectsTest, AfterAReloadNoAnimationOrParticleShowsOrSteps) {
  Location& location = Build(R"(
    <Animation ClassName="puff"/>
    <Animation ClassName="puff" Type="1" Direction="1|0" Time="2"/>
    <Particle ClassName="spark" Width="20" Height="20"/>)");
  ModelNode node(Vector3d(0, 0, 0));
  for (AnimationRunner* animation : location.Sets().Animations) animation->PlayAnimation();
  location.Sets().Particles[0]->PlayAnimation(node);
  Tick();
  // After one tick none of the three has run out, so the empty list after the reload is the
  // reload's doing.
  ASSERT_EQ(location.Runners().Runners().size(), 3u);

  location.Reload();
  EXPECT_TRUE(location.Runners().Runners().empty());
  // The runners themselves outlive the reload and stay in the sets; only their playing state is
  // dropped.
  for (const AnimationRunner* animation : location.Sets().Animations) {
    EXPECT_FALSE(animation->IsShown());
    EXPECT_FALSE(animation->IsPlay);
  }
  const ParticleRunner& spark = *location.Sets().Particles[0];
  EXPECT_FALSE(spark.IsShown());
  EXPECT_FALSE(spark.IsPlay);
  EXPECT_FALSE(spark.IsRender());
  EXPECT_EQ(spark.Node(), nullptr);
}

}  // namespace
}  // namespace freerun
