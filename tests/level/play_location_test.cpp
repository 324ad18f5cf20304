// The location: the per-tick runner list, the camera start, the figures' spawns and the reload in place.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/build/runner.h"
#include "level/build/spawn_runner.h"
#include "level/play/level_camera.h"
#include "level/play/location.h"
#include "level/play/runner_render.h"
#include "level/runtime/platform_runner.h"
#include "play_test_support.h"

namespace freerun {
namespace {

using play_testing::LevelTest;

// A runner that records its steps in a shared log and finishes after `lifetime` steps.
class CountingRunner : public Runner {
 public:
  // The log is kept by reference and must outlive the runner. The name goes through SetName, as
  // the base constructor is given only a position.
  CountingRunner(std::string name, int lifetime, std::vector<std::string>& log)
      : Runner(0, 0), lifetime_(lifetime), log_(log) {
    SetName(std::move(name));
  }
  std::string_view ClassName() const override { return "CountingRunner"; }
  // The name is logged before the hook runs, so the log shows the order in which steps begin. True
  // tells the list to drop the runner: with a lifetime of 2 the first step gives 1 >= 2, false,
  // and the second 2 >= 2, true.
  bool Render() override {
    log_.push_back(Name);
    if (onRender) onRender();
    return ++steps >= lifetime_;
  }

  int steps = 0;
  // An optional hook inside the step, which lets a test change the list while it is being walked.
  std::function<void()> onRender;

 private:
  int lifetime_;
  std::vector<std::string>& log_;
};

TEST(RunnerRenderTest, StepsFromLastToFirstAndDropsFinishedRunners) {
  std::vector<std::string> log;
  CountingRunner once("once", 1, log);
  CountingRunner twice("twice", 2, log);
  CountingRunner last("last", 1, log);
  // The list holds plain pointers. Declaring it after the runners means it is destroyed first and
  // never points at a dead one.
  RunnerRender list;
  list.Add(&once);
  list.Add(&twice);
  list.Add(&twice);  // listed once
  list.Add(&last);
  list.RenderRunners();
  // Removing the last runner mid-walk still leaves the others stepped in the same tick.
  EXPECT_EQ(log, (std::vector<std::string>{"last", "twice", "once"}));
  EXPECT_EQ(list.Runners(), std::vector<Runner*>{&twice});
  // The second pass brings the remaining runner to its lifetime of 2, which empties the list. The
  // runner dropped earlier stays at one step.
  list.RenderRunners();
  EXPECT_EQ(twice.steps, 2);
  EXPECT_TRUE(list.Runners().empty());
  EXPECT_EQ(once.steps, 1);
}

TEST(RunnerRenderTest, ARunnerAddedDuringTheWalkWaitsForTheNextTick) {
  std::vector<std::string> log;
  CountingRunner late("late", 5, log);
  CountingRunner spawner("spawner", 5, log);
  RunnerRender list;
  // The hook adds the same runner on every step of the spawner. The repeated add in the second
  // tick is harmless because a runner is listed once.
  spawner.onRender = [&] { RunnerRender::AddRunner(&late); };
  list.Add(&spawner);
  list.RenderRunners();
  EXPECT_EQ(log, std::vector<std::string>{"spawner"});
  list.RenderRunners();
  // In the second tick the added runner goes first, since it stands last in the list and the walk
  // runs from the end.
  EXPECT_EQ(log, (std::vector<std::string>{"spawner", "late", "spawner"}));
}

TEST(RunnerRenderTest, TheStaticAccessorReachesOnlyTheLiveList) {
  std::vector<std::string> log;
  CountingRunner runner("r", 1, log);
  {
    // The inner scope ends the list's life, so both sides of the accessor can be seen: the live
    // list here and null after the brace.
    RunnerRender list;
    EXPECT_EQ(RunnerRender::Current(), &list);
  }
  EXPECT_EQ(RunnerRender::Current(), nullptr);
  RunnerRender::AddRunner(&runner);  // no level: nothing to add to
  EXPECT_EQ(RunnerRender::Current(), nullptr);
}

// Returns a copy, so a start position kept by a test does not move along with the figure. The
// figure must already have its model object.
Vector3d CentreOfMass(const ModelHuman& model) { return *model.ModelObject()->CenterOfMassNode()->Start; }

TEST_F(LevelTest, FiguresStartAtTheirBirthSpawnsInTheLayerOfFactorOne) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  Location& location = *level.Location();
  ASSERT_EQ(location.Models().size(), 2u);
  EXPECT_EQ(location.GetUserModel()->Name(), "Runner");
  EXPECT_EQ(location.GetBotModel()->Name(), "Hunter");
  EXPECT_EQ(location.GetAllBotModels(), std::vector<ModelHuman*>{location.GetBotModel()});
  EXPECT_EQ(location.GetSpawnByName("BotStart")->Name, "BotStart");
  EXPECT_EQ(location.GetSpawnByName("Nowhere"), nullptr);
  for (ModelHuman* model : location.Models()) {
    // The layer is looked up by an exact float key, which works because 1.0 has an exact binary
    // form.
    EXPECT_EQ(model->Layer(), location.Sets().Containers().at(1.0f)->Object());
  }
  EXPECT_TRUE(location.GetUserModel()->IsPlay());
  EXPECT_NEAR(CentreOfMass(*location.GetBotModel()).X, 20000, 100);
  // The camera starts at the level's first camera point.
  EXPECT_EQ(level.Camera().Position(), Vector3d(150, 450, 0));
}

// Neither gap counts as a failed build: the level is built and steps normally, and only the figure
// stays idle.
TEST_F(LevelTest, WithoutACameraPointTheCameraStartsAtTheOriginAndAnUnknownSpawnStartsNothing) {
  LevelMainController& level = StartLevel("PLAY_NO_CAMERA.xml");
  ASSERT_TRUE(level.IsBuilt());
  EXPECT_EQ(level.Camera().Position(), Vector3d(0, 0, 0));
  ModelHuman& runner = *level.UserModel();
  EXPECT_FALSE(runner.IsPlay());
  // Ten ticks show that the figure is really not started, rather than started a little late.
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_FALSE(runner.IsPlay());
  EXPECT_EQ(level.FrameCount(), 10u);
}

TEST_F(LevelTest, TheStepMovesTheRunnerAlongTheRoof) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  ModelHuman& runner = *level.UserModel();
  const Vector3d start = CentreOfMass(runner);
  for (int i = 0; i < 120; ++i) Tick();
  EXPECT_EQ(level.FrameCount(), 120u);
  EXPECT_FALSE(level.IsDeath());
  // A lower bound rather than an exact distance, so small changes to the moves do not break the
  // test.
  EXPECT_GT(CentreOfMass(runner).X, start.X + 200);
  // Still on the roof (level y grows downwards; the roof top is 600).
  EXPECT_LT(CentreOfMass(runner).Y, 600);
}

TEST_F(LevelTest, ReloadPutsEveryFigureAndRunnerBackAndEmptiesTheRunnerList) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  Location& location = *level.Location();
  ModelHuman& runner = *level.UserModel();
  const Vector3d start = CentreOfMass(runner);
  std::vector<std::string> log;
  CountingRunner pending("pending", 1000, log);
  // A lifetime of 1000 keeps this runner from finishing by itself in 90 ticks, so only the reload
  // can take it off the list.
  RunnerRender::AddRunner(&pending);
  PlatformRunner* roof = location.Sets().Platforms.front();
  const Vector3f roofStart = roof->Position();
  for (int i = 0; i < 90; ++i) Tick();
  EXPECT_EQ(pending.steps, 90);
  // Moves the platform 50 down, so that the reload has a shift to undo.
  roof->Shift({0, 50});
  level.Reload();
  EXPECT_TRUE(location.Runners().Runners().empty());
  EXPECT_EQ(roof->Position().Y, roofStart.Y);
  EXPECT_NEAR(CentreOfMass(runner).X, start.X, 1.0);
  EXPECT_NEAR(CentreOfMass(runner).Y, start.Y, 1.0);
  EXPECT_TRUE(runner.IsPlay());
  Tick();
  // The extra tick after the reload adds no step, which confirms that the old runner is no longer
  // reached.
  EXPECT_EQ(pending.steps, 90);
}

// StartLevel always passes the same seed, and the positions after 100 steps are compared without a
// tolerance. The clock is not reset between the runs, so the outcome must not depend on the
// absolute time either.
TEST_F(LevelTest, TheSameSeedGivesTheSameRun) {
  auto run = [this] {
    LevelMainController& level = StartLevel("PLAY_FLAT.xml");
    for (int i = 0; i < 100; ++i) Tick();
    const Vector3d position = CentreOfMass(*level.UserModel());
    level_.reset();
    return position;
  };
  EXPECT_EQ(run(), run());
}

}  // namespace
}  // namespace freerun
