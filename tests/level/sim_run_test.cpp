// freerun-sim end to end through its entry point: the first level played from key scripts, reproducibility,
// and clear failures for bad levels and arguments.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/play/level_main_controller.h"
#include "level/play/level_simulation.h"
#include "play_test_support.h"

namespace freerun {
namespace {

struct SimOutput {
  int code;
  std::string out;
  std::string err;
  nlohmann::json Json() const { return nlohmann::json::parse(out); }
};

SimOutput Sim(std::vector<std::string> args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = SimulationMain(args, out, err);
  return {code, out.str(), err.str()};
}

std::vector<std::string> FirstLevel(std::vector<std::string> more = {}) {
  std::vector<std::string> args = {"--content", FREERUN_CONTENT_DIR, "--level", "DOWNTOWN_STORY_01.xml"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The first level's numbers (content-src/levels/README.md): the spawn roof's top, where its tutorial area
// ends, the first gap's edge, and the finish roof.
constexpr double kRoofTop = 600;
constexpr double kTutorialEnd = 960;
constexpr double kFirstGap = 1000;
constexpr double kFinishRoofLeft = 5450;
constexpr double kFinishRoofRight = 6250;
constexpr double kFinishRoofTop = 660;
// The centre of mass runs about 95 above the feet.
constexpr double kRunningHeight = 94;

using play_testing::kFirstLevelKeys;
const std::string kOnTheFinishRoof = std::to_string(play_testing::kFirstLevelOnTheFinishRoof);

// The tutorial area before the first gap slows a runner that enters it; one that leaves it without the Up
// it asks for is held there, still running on the roof, until Up comes.
TEST(SimRunTest, WithoutKeysTheRunnerIsHeldAtTheFirstJumpsTutorial) {
  for (const char* steps : {"400", "3600"}) {
    const SimOutput run = Sim(FirstLevel({"--steps", steps}));
    ASSERT_EQ(run.code, 0) << run.err;
    const nlohmann::json report = run.Json();
    EXPECT_EQ(report["result"], "none");
    const double x = report["centerOfMass"]["x"].get<double>();
    const double y = report["centerOfMass"]["y"].get<double>();
    EXPECT_GT(x, kTutorialEnd);
    EXPECT_LT(x, kFirstGap);
    EXPECT_NEAR(y, kRoofTop - kRunningHeight, 15);
    for (const char* field : {"coins", "bonuses", "tricks", "stateHash"}) EXPECT_TRUE(report.contains(field));
  }
  // Held: a longer wait changes nothing.
  EXPECT_EQ(Sim(FirstLevel({"--steps", "400"})).Json()["stateHash"],
            Sim(FirstLevel({"--steps", "3600"})).Json()["stateHash"]);
}

TEST(SimRunTest, AJumpBeforeEachGapReachesTheFinishRoofAlive) {
  const SimOutput run = Sim(FirstLevel({"--keys", kFirstLevelKeys, "--steps", kOnTheFinishRoof}));
  ASSERT_EQ(run.code, 0) << run.err;
  const nlohmann::json report = run.Json();
  // Nothing can win yet (the level has no triggers), so a run that survives ends at the step limit.
  EXPECT_EQ(report["result"], "none");
  EXPECT_EQ(report["steps"], 1040);
  const double x = report["centerOfMass"]["x"].get<double>();
  const double y = report["centerOfMass"]["y"].get<double>();
  EXPECT_GT(x, kFinishRoofLeft);
  EXPECT_LT(x, kFinishRoofRight);
  // Running on the roof, not falling past it.
  EXPECT_LT(y, kFinishRoofTop);
  EXPECT_GT(y, kFinishRoofTop - 2 * kRunningHeight);
  // On the way it picks up coins and bonus items; never more coins than the level pays out in a run.
  EXPECT_GT(report["coins"].get<int>(), 0);
  EXPECT_LE(report["coins"].get<int>(), 10);
  EXPECT_GT(report["bonuses"].get<int>(), 0);
}

TEST(SimRunTest, TheStepLimitEndsARunWithoutAResult) {
  const SimOutput run = Sim(FirstLevel({"--steps", "30"}));
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.Json()["result"], "none");
  EXPECT_EQ(run.Json()["steps"], 30);
}

TEST(SimRunTest, TheSameSeedAndKeysGiveTheSameReport) {
  const std::vector<std::string> args = FirstLevel({"--seed", "42", "--keys", kFirstLevelKeys, "--mode", "hunter"});
  const SimOutput first = Sim(args);
  const SimOutput second = Sim(args);
  ASSERT_EQ(first.code, 0) << first.err;
  EXPECT_EQ(first.out, second.out);
  // Keys change the run, and so its state hash.
  EXPECT_NE(first.Json()["stateHash"], Sim(FirstLevel({"--seed", "42"})).Json()["stateHash"]);
}

TEST(SimRunTest, BadArgumentsFailWithAClearMessage) {
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--level", "DOWNTOWN_STORY_01.xml"}, "--content is required"},
      {{"--content", FREERUN_CONTENT_DIR}, "--level is required"},
      {FirstLevel({"--mode", "arcade"}), "bad --mode \"arcade\""},
      {FirstLevel({"--seed", "-1"}), "bad --seed \"-1\""},
      {FirstLevel({"--steps", "12x"}), "bad --steps \"12x\""},
      {FirstLevel({"--steps", "99999999999"}), "bad --steps"},
      {FirstLevel({"--steps", "216001"}), "bad --steps \"216001\": expected a whole number from 0 to 216000"},
      {FirstLevel({"--keys", "10:Jump"}), "bad key \"10:Jump\""},
      {FirstLevel({"--keys", "Up"}), "bad key \"Up\""},
      {FirstLevel({"--keys", "5:Up,,6:Down"}), "bad key \"\""},
      {FirstLevel({"--steps"}), "--steps needs a value"},
      {FirstLevel({"--fast"}), "unknown argument \"--fast\""},
  };
  for (const Case& c : cases) {
    const SimOutput run = Sim(c.args);
    EXPECT_NE(run.code, 0) << c.message;
    EXPECT_TRUE(run.out.empty()) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // An hour of play is the most a command line asks for.
  std::string error;
  const std::optional<SimulationOptions> hour = ParseSimulationArguments(FirstLevel({"--steps", "216000"}), error);
  ASSERT_TRUE(hour) << error;
  EXPECT_EQ(hour->steps, SimulationOptions::kMaxSteps);
}

TEST(SimRunTest, AMissingOrMalformedLevelNamesTheFile) {
  engine::LogCapture log;
  const std::string root = play_testing::TestContent::Root().string();
  struct Case {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--content", root, "--level", "NOPE.xml"}, "level file \"LevelXmls/NOPE.xml\" not found"},
      {{"--content", root + "/missing", "--level", "PLAY_FLAT.xml"}, "does not exist"},
      {{"--content", root, "--level", "PLAY_BROKEN.xml"}, "cannot build level \"PLAY_BROKEN.xml\""},
      {{"--content", root, "--level", "PLAY_NO_MUSIC.xml"}, "PLAY_NO_MUSIC.xml"},
      {{"--content", root, "--level", "PLAY_NO_LAYER.xml"}, "no layer of factor 1"},
      {{"--content", std::string(FREERUN_TEST_DATA_DIR) + "/play", "--level", "PLAY_FLAT.xml"}, "moves file"},
  };
  for (const Case& c : cases) {
    const SimOutput run = Sim(c.args);
    EXPECT_NE(run.code, 0) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(SimRunTest, ATestLevelRunsToTheStepLimit) {
  engine::LogCapture log;
  const SimOutput run =
      Sim({"--content", play_testing::TestContent::Root().string(), "--level", "PLAY_FLAT.xml", "--steps", "200"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.Json()["result"], "none");
  EXPECT_EQ(run.Json()["steps"], 200);
}

// One simulator reads the moves once and plays run after run; each run must be the run a fresh simulator plays,
// whatever ran before it (another script, the other mode, a run cut short by its watcher).
TEST(SimRunTest, OneSimulatorPlaysEachRunAsAFreshOneDoes) {
  const std::vector<std::vector<std::string>> scripts = {
      FirstLevel({"--keys", kFirstLevelKeys, "--steps", kOnTheFinishRoof}),
      FirstLevel({"--mode", "hunter", "--seed", "7"}),
      FirstLevel({"--keys", "120:Up,200:Down,232:Up,500:Left", "--steps", "700"}),
      FirstLevel({"--keys", kFirstLevelKeys, "--steps", kOnTheFinishRoof}),
  };
  std::string error;
  std::vector<SimulationOptions> runs;
  std::vector<std::string> fresh;
  for (const std::vector<std::string>& args : scripts) {
    runs.push_back(ParseSimulationArguments(args, error).value());
    fresh.push_back(RunSimulation(runs.back(), error).value().dump());
  }
  const std::unique_ptr<LevelSimulator> simulator = LevelSimulator::Open(FREERUN_CONTENT_DIR, error);
  ASSERT_TRUE(simulator) << error;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
      const std::optional<nlohmann::ordered_json> reused = simulator->Run(runs[i], error);
      ASSERT_TRUE(reused) << error;
      EXPECT_EQ(reused->dump(), fresh[i]) << "pass " << pass << ", run " << i;
    }
    // A run its watcher ends early leaves nothing behind for the next.
    ASSERT_TRUE(simulator->Run(runs[1], error, {}, nullptr, [](const LevelMainController&, std::uint32_t steps) {
      return steps < 40;
    })) << error;
  }

  // A run with moves of its own makes them current; the simulator then refuses to play with the wrong ones.
  ASSERT_TRUE(RunSimulation(runs[0], error)) << error;
  EXPECT_FALSE(simulator->Run(runs[0], error));
  EXPECT_NE(error.find("moves are no longer the current ones"), std::string::npos) << error;
}

TEST(SimRunTest, AWatcherSeesTheBuiltLevelAndEveryStepAndMayEndTheRun) {
  std::string error;
  const std::optional<SimulationOptions> limited = ParseSimulationArguments(FirstLevel({"--steps", "25"}), error);
  const std::string limitedReport = RunSimulation(*limited, error).value().dump();
  const std::unique_ptr<LevelSimulator> simulator = LevelSimulator::Open(FREERUN_CONTENT_DIR, error);
  ASSERT_TRUE(simulator) << error;
  const std::optional<SimulationOptions> options = ParseSimulationArguments(FirstLevel(), error);
  std::vector<std::uint32_t> seen;
  const std::optional<nlohmann::ordered_json> report =
      simulator->Run(*options, error, {}, nullptr, [&](const LevelMainController& level, std::uint32_t steps) {
        EXPECT_TRUE(level.IsBuilt());
        seen.push_back(steps);
        return steps < 25;
      });
  ASSERT_TRUE(report) << error;
  EXPECT_EQ((*report)["steps"], 25);
  EXPECT_EQ((*report)["result"], "none");
  ASSERT_EQ(seen.size(), 26u);
  for (std::uint32_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], i);
  // Ended at step 25, the run is where a run of 25 steps is.
  EXPECT_EQ(report->dump(), limitedReport);

  // A watcher that ends the run at once: the level is built, no step is played.
  const std::optional<nlohmann::ordered_json> none =
      simulator->Run(*options, error, {}, nullptr, [](const LevelMainController&, std::uint32_t) { return false; });
  ASSERT_TRUE(none) << error;
  EXPECT_EQ((*none)["steps"], 0);
}

// A content folder whose moves lack a frame file (one the build has not filled) cannot be played as the game
// plays it: the run fails naming the file instead of reporting a result of a frozen figure.
TEST(SimRunTest, AMissingFrameFileFailsTheRunNamingIt) {
  namespace fs = std::filesystem;
  engine::LogCapture log;
  const fs::path root = play_testing::MovesAndModelsRoot("sim_without_a_frame_file");
  fs::copy(fs::path(FREERUN_CONTENT_DIR) / "LevelXmls", root / "LevelXmls",
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  fs::remove(root / "Animations" / "Data" / "jump.bytes");
  const SimOutput run = Sim({"--content", root.string(), "--level", "DOWNTOWN_STORY_01.xml", "--steps", "10"});
  fs::remove_all(root);
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.out.empty()) << run.out;
  EXPECT_NE(run.err.find("cannot read the moves' frames"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Frame file \"Animations/Data/jump\" not found"), std::string::npos) << run.err;
}

TEST(SimRunTest, ASimulatorOfAMissingOrMovelessFolderIsAClearError) {
  engine::LogCapture log;
  std::string error;
  EXPECT_FALSE(LevelSimulator::Open("/no/such/content", error));
  EXPECT_NE(error.find("content folder \"/no/such/content\" does not exist"), std::string::npos) << error;
  EXPECT_FALSE(LevelSimulator::Open(std::string(FREERUN_TEST_DATA_DIR) + "/play", error));
  EXPECT_NE(error.find("cannot read the moves file"), std::string::npos) << error;
}

}  // namespace
}  // namespace freerun
