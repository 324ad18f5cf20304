// Moving objects in the running level: a lift that carries the figures standing on it and that every grid
// query near it finds first while it moves, the order of one location step, the velocity the reaction
// filter measures on a moving platform, the reload that puts everything back, and the camera settings of the
// moves file.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "character/animation/reaction_filter.h"
#include "character/input/controller_keys.h"
#include "character/input/key_variables.h"
#include "character/model/model_human.h"
#include "character/model/model_human_parts.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/play/location.h"
#include "level/play/location_parts.h"
#include "level/runtime/location_camera.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/transform_manager.h"
#include "play_test_support.h"

namespace freerun {
namespace {

using play_testing::LevelTest;

Vector3d CentreOfMass(const ModelHuman& model) { return *model.ModelObject()->CenterOfMassNode()->Start; }

// The lift's transformation moves it 3 right and 2 up a step for 64 steps.
const Vector3d kLiftStep(3, -2, 0);
constexpr int kLiftSteps = 64;

class MovingLevelTest : public LevelTest {
 protected:
  // The level with the runner (and, when asked, a second player facing left at the lift's far end) landed
  // on the lift after a jump, which binds them to it.
  LevelMainController& StartOnTheLift(bool withLefty = false) {
    LevelMainController& level = StartLevel("PLAY_LIFT.xml");
    EXPECT_TRUE(level.IsBuilt());
    lefty_ = nullptr;
    if (withLefty) {
      UserData entry = level.Location()->UserData().front();
      entry.Name = "Lefty";
      entry.BirthSpawn = "LeftStart";
      lefty_ = level.Location()->CreateModelHuman(entry);
    }
    for (int i = 0; i < 100; ++i) {
      if (i == 30) {
        level.KeysVariables(KeyVariables(Key::Up));
        if (lefty_) lefty_->Keys()->SetKeyVariable(KeyVariables(Key::Up));
      }
      Tick();
    }
    EXPECT_TRUE(level.UserModel()->IsPlay());
    return level;
  }
  Location& location() { return *level_->Location(); }
  PlatformRunner& Lift() { return *location().Sets().Platforms.front(); }
  ObjectRunner& Street() { return *location().Sets().Objects.front(); }

  ModelHuman* lefty_ = nullptr;
};

// With the lift moving, the figure standing on it rises by exactly the lift's rise more than it does on a
// lift at rest (the same run otherwise, step for step) and goes along sideways; every grid query near it
// returns the lift first, wherever it has moved, until the lift stops, and no query far from it (the hunter
// bot's) meets it. (Sideways the rider ends up a little further
// along than the lift went: its detectors lead it by four steps of its motion in the level, carry-along
// included, and a move that starts from a detector starts there.)
TEST_F(MovingLevelTest, TheLiftCarriesItsRiderAndEveryQueryNearItFindsItWhileItMoves) {
  auto runOnTheLift = [this](bool move) {
    LevelMainController& level = StartOnTheLift();
    if (move) {
      EXPECT_EQ(Street().RunTranformation("Rise"), kLiftSteps);
    }
    std::vector<Vector3d> path;
    for (int step = 1; step <= kLiftSteps + 1; ++step) {
      Tick();
      path.push_back(CentreOfMass(*level.UserModel()));
      if (!move) continue;
      QuadSet far;
      location().Grid().GetAll(Rectangle(-90000, 90000, 1, 1), far);
      EXPECT_TRUE(far.empty()) << "step " << step;
      QuadSet bot;
      location().Grid().GetAll(location().GetBotModel()->Rectangle(), bot);
      EXPECT_FALSE(bot.contains(&Lift())) << "step " << step;
      if (step > kLiftSteps) continue;
      // Its far end, where it is now.
      const Rectangle farEnd(Lift().rectangle.MaxX() - 1, Lift().rectangle.MinY(), 1, 1);
      for (const Rectangle& where : {farEnd, level.UserModel()->Rectangle()}) {
        QuadSet found;
        location().Grid().GetAll(where, found);
        EXPECT_TRUE(!found.empty() && *found.begin() == &Lift()) << "step " << step;
      }
    }
    EXPECT_FALSE(level.IsDeath());
    level_.reset();
    return path;
  };
  const std::vector<Vector3d> still = runOnTheLift(false);
  const std::vector<Vector3d> carried = runOnTheLift(true);
  for (std::size_t i = 0; i < still.size(); ++i) {
    const double moved = static_cast<double>(std::min<std::size_t>(i + 1, kLiftSteps));
    EXPECT_NEAR(carried[i].Y - still[i].Y, kLiftStep.Y * moved, 1e-6) << "step " << i + 1;
    EXPECT_GE(carried[i].X - still[i].X, kLiftStep.X * moved - 1e-6) << "step " << i + 1;
  }
  EXPECT_LE(carried.back().X - still.back().X, kLiftStep.X * (kLiftSteps + 4) + 1e-6);
}

// The filter measures a figure's velocity relative to the platform it is asked about: the centre of
// mass's motion plus the carry-along minus the platform's motion, X in the facing direction. On a moving
// lift a figure running left measures what it measures on the lift at rest, and forward is positive.
TEST_F(MovingLevelTest, TheFilterMeasuresALeftFacingRidersVelocityAgainstTheMovingLift) {
  auto measure = [this](bool move) {
    StartOnTheLift(true);
    EXPECT_EQ(lefty_->Sign(), -1);
    if (move) {
      Street().RunTranformation("Rise");
    }
    for (int i = 0; i < 10; ++i) Tick();
    EXPECT_EQ(lefty_->VelocityQuadCurrent(), move ? kLiftStep : Vector3d::Zero());
    EXPECT_EQ(Lift().TweenPosition, move ? kLiftStep : Vector3d::Zero());
    AnimationDeltaData deltaH;
    AnimationDeltaData deltaV;
    const Vector3d velocity = ReactionFilter::FigureQuery(*lefty_->ModelObject(), lefty_->Sign(),
                                                          lefty_->VelocityQuadCurrent(), &Lift(), deltaH, deltaV)
                                  .Velocity;
    level_.reset();
    return velocity;
  };
  const Vector3d still = measure(false);
  const Vector3d moving = measure(true);
  EXPECT_GT(still.X, 1);  // running forward, to the left
  EXPECT_NEAR(moving.X, still.X, 1e-6);
  EXPECT_NEAR(moving.Y, still.Y, 1e-6);
}

// A trigger action that the location steps: records what the world looks like when it runs.
class RecordingActions : public LocationTriggerActions {
 public:
  void Render() override {
    if (onRender) onRender();
  }
  void Reset() override {}
  std::function<void()> onRender;
};

// A per-tick runner that records what the world looks like when it runs.
class RecordingRunner : public Runner {
 public:
  RecordingRunner() : Runner(0, 0) {}
  std::string_view ClassName() const override { return "RecordingRunner"; }
  bool Render() override {
    if (onRender) onRender();
    return false;
  }
  std::function<void()> onRender;
};

// The runner's contacts with trigger zones, which its collision pass offers: meeting the level's zone adds
// a figure, as a spawn action run by the zone would.
class SpawningTriggers : public TriggerContactsPart {
 public:
  explicit SpawningTriggers(std::function<void()> onZone) : onZone_(std::move(onZone)) {}
  void Check(QuadRunner&) override { onZone_(); }
  void CheckLine() override {}
  void CheckRenderEvents() override {}
  void ReportKey(const std::string&) override {}
  void Reset() override {}

 private:
  std::function<void()> onZone_;
};

std::vector<Vector3d> Nodes(const ModelHuman& model) {
  std::vector<Vector3d> nodes;
  for (const ModelNode* node : model.ModelObject()->Nodes()) nodes.push_back(*node->Start);
  return nodes;
}

// One step: the moving objects first, then the running trigger actions, then each figure (one added during
// the figures' turn included), then the per-tick runners.
TEST_F(MovingLevelTest, OneStepMovesObjectsThenRunsActionsThenFiguresThenRunners) {
  LevelMainController& level = StartOnTheLift();
  ModelHuman& runner = *level.UserModel();
  RecordingActions actions;
  location().SetTriggerActions(&actions);
  RecordingRunner perTick;
  location().Runners().Add(&perTick);
  Street().RunTranformation("Rise");
  UserData entry = location().UserData().front();
  entry.Name = "Early";
  ModelHuman* early = location().CreateModelHuman(entry);

  std::vector<std::string> order;
  ModelHuman* late = nullptr;
  const float liftBefore = Lift().Position().X;
  const Vector3d runnerBefore = CentreOfMass(runner);
  actions.onRender = [&] {
    order.push_back("actions");
    EXPECT_FLOAT_EQ(Lift().Position().X, liftBefore + 3);  // the lift has moved in this step already
    EXPECT_EQ(CentreOfMass(runner), runnerBefore);         // the figures have not
  };
  runner.SetControllerTrigger(std::make_unique<SpawningTriggers>([&] {
    if (late) return;
    order.push_back("runner's pass");
    entry.Name = "Late";
    late = location().CreateModelHuman(entry);
  }));
  perTick.onRender = [&] {
    order.push_back("runners");
    EXPECT_NE(CentreOfMass(runner), runnerBefore);
  };
  Tick();
  EXPECT_EQ(order, (std::vector<std::string>{"actions", "runner's pass", "runners"}));
  ASSERT_NE(late, nullptr);
  EXPECT_EQ(location().Models().back(), late);
  // Made before the step and during it, both have been stepped once: they stay alike step for step.
  actions.onRender = nullptr;
  perTick.onRender = nullptr;
  for (int step = 1; step <= 20; ++step) {
    EXPECT_EQ(Nodes(*late), Nodes(*early)) << "step " << step;
    Tick();
  }
  location().SetTriggerActions(nullptr);
}

using RunnerState = std::tuple<float, float, double, double, int, std::size_t, bool, float, float, bool>;

// Everything a runner shows or lists that a run can change.
std::vector<RunnerState> Snapshot(const Location& location) {
  std::vector<RunnerState> state;
  for (const Runner* runner : location.Sets().AllRunners()) {
    const engine::Object* object = runner->EngineObject();
    state.emplace_back(runner->Position().X, runner->Position().Y, runner->TweenPosition.X, runner->TweenPosition.Y,
                       runner->ActiveTransformation, runner->ActiveMoveSystem.size(), runner->IsEnabled(),
                       object ? object->LocalPosition().x : 0, object ? object->LocalPosition().y : 0,
                       object ? object->ActiveSelf() : false);
  }
  return state;
}

TEST_F(MovingLevelTest, AReloadPutsEveryMovingObjectBackAndLeavesNothingRunning) {
  LevelMainController& level = StartLevel("PLAY_LIFT.xml");
  ASSERT_TRUE(level.IsBuilt());
  const std::vector<RunnerState> atStart = Snapshot(location());
  const auto& runners = location().Sets().AllRunners();
  const Runner* hook =
      *std::find_if(runners.begin(), runners.end(), [](const Runner* r) { return r->TypeClass == RunnerType::Visual; });
  const float hookStart = hook->EngineObject()->LocalPosition().x;

  EXPECT_EQ(Street().RunTranformation("Rise"), kLiftSteps);
  EXPECT_EQ(Street().RunTranformation("Swing"), 20);
  // The lift's, and the crane's over its platform and image.
  ASSERT_EQ(level.TransformManager().Storage().size(), 2u);
  for (int i = 0; i < 25; ++i) Tick();
  EXPECT_FLOAT_EQ(Lift().Position().X, 75);
  EXPECT_FLOAT_EQ(hook->EngineObject()->LocalPosition().x, hookStart + 25);  // the image's object moved
  ASSERT_EQ(location().Grid().MovingCount(), 2u);
  EXPECT_NE(Snapshot(location()), atStart);

  level.Reload();
  EXPECT_EQ(Snapshot(location()), atStart);
  EXPECT_TRUE(level.TransformManager().Storage().empty());
  EXPECT_EQ(location().Grid().MovingCount(), 0u);
  EXPECT_TRUE(location().Runners().Runners().empty());
  QuadSet found;
  location().Grid().GetAll(Rectangle(50, 610, 1, 1), found);
  EXPECT_TRUE(found.contains(&Lift()));  // back in the cells of its start
  // Nothing moves on its own after the reload.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(Snapshot(location()), atStart);
}

TEST_F(LevelTest, TheMovesFilesCameraSettingsReachTheLevelCamera) {
  library_.Camera = LocationCameraSettings{0.2f, 2.0f, 0.8f};
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  LocationCamera& camera = level.Camera();
  EXPECT_EQ(LocationCamera::Current(), &camera);
  EXPECT_FLOAT_EQ(camera.MinZoom(), 0.2f);
  EXPECT_FLOAT_EQ(camera.MaxZoom(), 2.0f);
  EXPECT_FLOAT_EQ(camera.Zoom(), 0.8f);
  // The figures' layer took the level's zoom at once.
  EXPECT_FLOAT_EQ(level.Location()->Sets().Containers().at(1.0f)->Object()->LocalScale().x, 0.8f);
  camera.Zooming(0.05f, true);
  EXPECT_FLOAT_EQ(camera.Zoom(), 0.2f);
  camera.Zooming(9, true);
  EXPECT_FLOAT_EQ(camera.Zoom(), 2.0f);
}

TEST_F(LevelTest, TheCamerasFluencyStartsAtItsDefaultAfterAReloadAndItsStaticGoesWithTheLevel) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  level.Camera().SetFluencyCurrent(7);
  level.Reload();
  EXPECT_EQ(level.Camera().FluencyCurrent(), LocationCamera::kDefaultFluency);
  level.Camera().SetFluencyCurrent(7);
  level.ClearScene();
  EXPECT_EQ(LocationCamera::Current(), nullptr);
  EXPECT_EQ(level.Camera().FluencyCurrent(), LocationCamera::kDefaultFluency);
}

}  // namespace
}  // namespace freerun
