#pragma once
// Figures for the model and collision tests: a fake running level (step services and hooks) and a runner
// built from the game's own body and moves.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "character/animation/animation_library.h"
#include "character/animation/animation_reaction.h"
#include "character/animation/controller_animations.h"
#include "character/animation/sound_hook.h"
#include "character/controllers/controller_collisions.h"
#include "character/model/character_level_hooks.h"
#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "character/model/model_step_context.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/util/random.h"
#include "still_step_context.h"
#include "level/runtime/grid.h"
#include "level/runtime/platform_runner.h"

namespace freerun::model_testing {

struct DeathCall {
  ModelHuman* model;
  float delay;
};

class FakeRunningLevel : public testing_support::StillStepContext, public CharacterLevelHooks {
 public:
  // --- CharacterLevelHooks
  void Death(ModelHuman& model, float delaySeconds) override { deaths.push_back({&model, delaySeconds}); }
  void StopCamera() override { ++cameraStops; }
  void PlaySound(std::string_view name) override { sounds.emplace_back(name); }
  void AddCoins(int score) override { coins += score; }
  void AddRunStatistics(const ControllerStatistics&) override { ++statisticsSaved; }

  std::vector<DeathCall> deaths;
  int cameraStops = 0;
  std::vector<std::string> sounds;
  int coins = 0;
  int statisticsSaved = 0;
};

inline std::unique_ptr<PlatformRunner> MakePlatform(float x, float y, float width, float height,
                                                    const std::string& name = "p") {
  auto platform = std::make_unique<PlatformRunner>(name, x, y, width, height, false);
  platform->InitRunner({0, 0});
  return platform;
}

// The game's body and moves read from the content root; the ground's top is y 0 (the level is y-down).
class ContentFigureTest : public ::testing::Test {
 protected:
  // The spawn puts the pivot this far above the feet.
  static constexpr double kPivotHeight = 94.24;

  void SetUp() override {
    savedRoot_ = ResourceManager::Root();
    const std::string moves = Moves();
    if (moves.empty()) {
      ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
    } else {
      namespace fs = std::filesystem;
      const fs::path game = FREERUN_CONTENT_DIR;
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      ownRoot_ = fs::path(::testing::TempDir()) / ("freerun_figure_" + std::string(info->name()));
      fs::remove_all(ownRoot_);
      fs::create_directories(ownRoot_ / "Animations");
      fs::copy(game / "Models", ownRoot_ / "Models", fs::copy_options::recursive);
      fs::copy(game / "Animations" / "Data", ownRoot_ / "Animations" / "Data", fs::copy_options::recursive);
      std::ofstream(ownRoot_ / "Animations" / "moves.xml", std::ios::binary) << moves;
      ResourceManager::SetRoot(ownRoot_);
    }
    ASSERT_TRUE(library_.Loader().Init());
    library_.LoadAllFrames();
  }
  void TearDown() override {
    ResourceManager::SetRoot(savedRoot_);
    std::error_code ec;
    if (!ownRoot_.empty()) std::filesystem::remove_all(ownRoot_, ec);
  }

  // A moves file to read in place of the game's, with the game's body and frames; empty: the game's own.
  virtual std::string Moves() const { return {}; }
  static std::string GameMoves() {
    std::ifstream in(std::string(FREERUN_CONTENT_DIR) + "/Animations/moves.xml", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  UserData RunnerData(bool isSelf = true) const {
    UserData data;
    data.Name = isSelf ? "Runner" : "Bot";
    data.Skins = {"0"};
    data.IsSelf = isSelf;
    data.SetAnimation(library_.Moves());
    return data;
  }
  std::unique_ptr<ModelHuman> MakeFigure(const UserData& data) {
    auto figure = std::make_unique<ModelHuman>(data, level_, &level_);
    EXPECT_NE(figure->ModelObject(), nullptr);
    return figure;
  }
  // Placed with the feet on the ground at `x`, starting the spawn move (or nothing).
  void Spawn(ModelHuman& figure, double x, bool withStartMove = true) {
    SpawnPoint spawn{Vector3d(x, -kPivotHeight, 0), withStartMove ? &jumpOff_ : nullptr};
    figure.Start(&spawn);
  }
  // One level step of one figure as the location runs it.
  void Step(ModelHuman& figure) {
    figure.ControllerAnimations()->VelocityQuads();
    figure.Render();
    figure.ControllerCollisions()->Pass(grid_, {}, {});
  }
  void AddQuad(QuadRunner& quad) { grid_.Add(&quad); }

  FakeRunningLevel level_;
  Grid grid_;

 private:
  std::filesystem::path savedRoot_;
  std::filesystem::path ownRoot_;
  AnimationLibrary library_;
  AnimationReaction jumpOff_{"JumpOff", 0};
};

}  // namespace freerun::model_testing
