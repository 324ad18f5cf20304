// The first level played as the game runs it, from a key script of its own: the tutorial at the first jump,
// the trick before the second gap, the box in the runner's way, the ferry that carries the runner over the last
// gap once its move runs, and a reload that puts everything back as it was at the start.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "engine/object.h"
#include "level/build/animation_runner.h"
#include "level/build/particle_runner.h"
#include "level/build/primitive_runner.h"
#include "level/build/runner.h"
#include "level/build/sets.h"
#include "level/play/location.h"
#include "level/play/level_simulation.h"
#include "level/play/runner_render.h"
#include "level/runtime/item_runner.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/transform_manager.h"
#include "play_test_support.h"

namespace freerun {
namespace {

using play_testing::LevelTest;

constexpr const char* kLevel = "DOWNTOWN_STORY_01.xml";
// The tests' own keys for the first level (play_test_support.h); all but the last are jumped before the ferry.
constexpr const char* kKeys = play_testing::kFirstLevelKeys;
constexpr std::size_t kKeysBeforeTheFerry = 4;
constexpr std::uint32_t kRunSteps = play_testing::kFirstLevelOnTheFinishRoof;
// content-src/levels/README.md: the tutorial area, the first gap, the trick area and the second gap, the
// box, the ferry's deck and the gap after it.
constexpr double kTutorialLeft = 810;
constexpr double kTutorialRight = 960;
constexpr double kFirstGap = 1000;
constexpr double kFirstGapFarSide = 1120;
constexpr double kSecondGapFarSide = 1870;
constexpr double kBoxX = 2150;
constexpr double kFerryLeft = 4900;
constexpr double kFerryRight = 5300;
constexpr double kLastGapFarSide = 5450;
constexpr double kFerryTravel = 150;
constexpr int kFerrySteps = 30;
constexpr double kRunStep = 7;

double ComX(const ModelHuman& model) { return model.ModelObject()->CenterOfMassNode()->Start->X; }

class FirstLevelTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    std::string error;
    std::optional<std::vector<SimulationKey>> keys = ParseSimulationKeys(kKeys, error);
    ASSERT_TRUE(keys) << error;
    keys_ = std::move(*keys);
  }

  LevelMainController& Start() {
    LevelMainController& level = StartLevel(kLevel);
    EXPECT_TRUE(level.IsBuilt());
    step_ = 0;
    nextKey_ = 0;
    return level;
  }
  ModelHuman& Runner() { return *level_->UserModel(); }
  Sets& sets() { return level_->Location()->Sets(); }

  // One step as the simulator plays a run: the keys of this step first (only the first `keys` of the
  // script), then the tick.
  void Step(std::size_t keys = SIZE_MAX) {
    const std::vector<SimulationKey>& script = keys_;
    for (; nextKey_ < script.size() && nextKey_ < keys && script[nextKey_].step <= step_; ++nextKey_) {
      level_->KeysVariables(KeyVariables(script[nextKey_].key));
    }
    Tick();
    ++step_;
  }
  // Steps until `done` holds, at most `limit` steps; whether it came.
  template <class Done>
  bool StepUntil(Done done, int limit = 3000, std::size_t keys = SIZE_MAX) {
    for (int i = 0; i < limit && !done(); ++i) Step(keys);
    return done();
  }

  std::vector<SimulationKey> keys_;
  std::uint32_t step_ = 0;
  std::size_t nextKey_ = 0;
};

// A runner given no key is slowed as it enters the tutorial area and held as it leaves it, still on the roof
// before the first gap; Up then releases the level at normal speed, and the jump clears the gap.
TEST_F(FirstLevelTest, TheTutorialSlowsAndThenHoldsTheRunnerAtTheFirstJumpUntilUp) {
  LevelMainController& level = Start();
  ASSERT_TRUE(StepUntil([&] { return ComX(Runner()) > kTutorialLeft + 5; }, 3000, 0));
  EXPECT_EQ(level.slowModeFrames(), 10);
  EXPECT_FALSE(level.tutorialPause());
  ASSERT_TRUE(StepUntil([&] { return level.tutorialPause(); }, 3000, 0));
  EXPECT_GT(ComX(Runner()), kTutorialRight);
  EXPECT_LT(ComX(Runner()), kFirstGap);
  const double heldAt = ComX(Runner());
  for (int i = 0; i < 100; ++i) Tick();
  EXPECT_EQ(ComX(Runner()), heldAt) << "a held level does not step";

  level.KeysVariables(KeyVariables(Key::Up));
  EXPECT_FALSE(level.tutorialPause());
  EXPECT_EQ(level.slowModeFrames(), 1);
  ASSERT_TRUE(StepUntil([&] { return ComX(Runner()) > kFirstGapFarSide + 100 || level.IsDeath(); }, 300, 0));
  EXPECT_FALSE(level.IsDeath());
}

// Up inside the trick area gives the trick when the player owns it, and the trick clears the second gap as
// the plain jump does; without it the same key jumps.
TEST_F(FirstLevelTest, UpInTheTrickAreaGivesTheOwnedTrickWhichClearsTheSecondGap) {
  for (const bool owned : {false, true}) {
    services_.items["TRICK_JUMPTUMBLE"] = owned ? 1 : 0;
    LevelMainController& level = Start();
    ASSERT_TRUE(StepUntil([&] { return ComX(Runner()) > kSecondGapFarSide + 100 || level.IsDeath(); }));
    EXPECT_FALSE(level.IsDeath()) << "owned " << owned;
    EXPECT_EQ(Runner().collectedTricksCount(), owned ? 1 : 0);
    level_.reset();
  }
}

// The box stands on the roof in the runner's way: the runner strikes it, it tumbles off and vanishes 150
// steps later, and the runner runs on.
TEST_F(FirstLevelTest, TheRunnerStrikesTheBoxWhichTumblesAndVanishes) {
  LevelMainController& level = Start();
  ASSERT_EQ(sets().Primitives.size(), 1u);
  PrimitiveRunner& box = *sets().Primitives[0];
  const Vector3d placed = *box.Model()->Position("NPivot", true);
  EXPECT_EQ(placed.X, kBoxX);
  ASSERT_TRUE(StepUntil([&] { return box.IsStrike() || ComX(Runner()) > kBoxX + 200; }));
  ASSERT_TRUE(box.IsStrike()) << "the runner passed the box";
  for (int i = 0; i < 150; ++i) {
    EXPECT_TRUE(box.Model()->IsVisible()) << "step " << i << " after the strike";
    Step();
  }
  EXPECT_FALSE(box.Model()->IsVisible());
  EXPECT_NE(*box.Model()->Position("NPivot", true), placed);
  EXPECT_FALSE(level.IsDeath());
}

// Once the runner has landed on the ferry, its move (which the level's trigger will start) carries the runner
// over the last gap: faster than it runs while the deck moves, and off the docked deck onto the finish roof
// without a key.
TEST_F(FirstLevelTest, TheFerrysMoveCarriesTheRunnerOverTheLastGap) {
  LevelMainController& level = Start();
  PlatformRunner* deck = nullptr;
  for (PlatformRunner* platform : sets().Platforms) {
    if (platform->Name == "ferry_deck") deck = platform;
  }
  ASSERT_NE(deck, nullptr);
  EXPECT_EQ(deck->Point2.X, kFerryRight);
  // Landed: the centre of mass well over the deck, the feet on it.
  ASSERT_TRUE(StepUntil([&] { return ComX(Runner()) > kFerryLeft + 100; }, 3000, kKeysBeforeTheFerry));
  ASSERT_FALSE(level.IsDeath());
  // The Street layer holds the ferry (started here unless the level's own trigger did).
  if (level.TransformManager().Find("FerryAcross").empty()) {
    ASSERT_EQ(sets().Objects.back()->RunTranformation("FerryAcross"), kFerrySteps);
  }
  const double from = ComX(Runner());
  for (int i = 0; i < kFerrySteps; ++i) Step(kKeysBeforeTheFerry);
  EXPECT_EQ(deck->Point2.X, kFerryRight + kFerryTravel) << "docked against the finish roof";
  EXPECT_EQ(deck->Point2.X, kLastGapFarSide);
  // The centre of mass sways back and forth within a stride (the arms swing), so it is measured with room.
  EXPECT_GT(ComX(Runner()) - from, kFerrySteps * kRunStep + 0.75 * kFerryTravel) << "not carried";
  EXPECT_LT(ComX(Runner()), deck->Point2.X) << "ran off the deck before it docked";

  ASSERT_TRUE(StepUntil([&] { return ComX(Runner()) > kLastGapFarSide + 200 || level.IsDeath(); }, 300,
                        kKeysBeforeTheFerry));
  EXPECT_FALSE(level.IsDeath());
}

// What the player could see of the level's runners: every engine object below each runner's, shown or
// not and where, and each prop's body. (An object shows when it and every parent are active; parents are
// compared too.)
struct Sight {
  bool active;
  engine::Vec3 position;
  bool operator==(const Sight&) const = default;
};

void Look(const engine::Object& object, const std::string& path, std::map<std::string, Sight>& seen) {
  seen[path] = {object.ActiveSelf(), object.LocalPosition()};
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    Look(object.GetChild(i), path + "/" + std::to_string(i) + object.GetChild(i).Name(), seen);
  }
}

// Coin spots are switched on anew for every run: whether their views show is left out.
std::map<std::string, Sight> LookAt(Sets& sets) {
  std::map<std::string, Sight> seen;
  for (std::size_t i = 0; i < sets.AllRunners().size(); ++i) {
    const Runner& runner = *sets.AllRunners()[i];
    engine::Object* object = runner.EngineObject();
    if (!object) continue;
    const std::string path = std::to_string(i) + runner.Name;
    Look(*object, path, seen);
    const auto* item = dynamic_cast<const ItemRunner*>(&runner);
    if (item && item->Type != 0) seen[path].active = false;
  }
  for (std::size_t i = 0; i < sets.Primitives.size(); ++i) {
    const PrimitiveRunner& prop = *sets.Primitives[i];
    const Vector3d pivot = *prop.Model()->Position("NPivot", true);
    seen["prop " + std::to_string(i)] = {prop.Model()->IsVisible(),
                                         {static_cast<float>(pivot.X), static_cast<float>(pivot.Y), 0}};
  }
  return seen;
}

// After the whole run (the box struck, coins and bonus items taken, the ferry moved, the bird and the
// splinters flying as triggers will send them) a reload shows exactly what the start showed, and nothing
// keeps moving or stepping. Which coin spots are on is drawn anew for every run, so only their places are
// compared.
TEST_F(FirstLevelTest, AReloadAfterTheRunShowsWhatTheStartShowed) {
  LevelMainController& level = Start();
  const std::map<std::string, Sight> atStart = LookAt(sets());
  ASSERT_TRUE(StepUntil([&] { return ComX(Runner()) > kFerryLeft + 100; }));
  sets().Objects.back()->RunTranformation("FerryAcross");
  StepUntil([&] { return step_ >= kRunSteps; });
  ASSERT_TRUE(sets().Primitives[0]->IsStrike());
  ASSERT_GT(Runner().collectedBonusesCount(), 0);
  ASSERT_EQ(sets().Animations.size(), 1u);
  sets().Animations[0]->PlayAnimation();
  for (ParticleRunner* splinter : sets().Particles) splinter->PlayAnimation(*Runner().ModelObject()->PivotNode());
  ASSERT_EQ(sets().Particles.size(), 4u);
  for (int i = 0; i < 5; ++i) Step();
  ASSERT_EQ(RunnerRender::Current()->Runners().size(), 5u);

  level.Reload();
  EXPECT_TRUE(level.TransformManager().Find("FerryAcross").empty());
  EXPECT_TRUE(RunnerRender::Current()->Runners().empty());
  const std::map<std::string, Sight> reloaded = LookAt(sets());
  ASSERT_EQ(reloaded.size(), atStart.size());
  for (const auto& [what, sight] : atStart) {
    const Sight& now = reloaded.at(what);
    EXPECT_EQ(now.active, sight.active) << what;
    if (!sight.active) continue;  // where a hidden object was left is nobody's business
    EXPECT_EQ(now.position.x, sight.position.x) << what;
    EXPECT_EQ(now.position.y, sight.position.y) << what;
  }
}

}  // namespace
}  // namespace freerun
