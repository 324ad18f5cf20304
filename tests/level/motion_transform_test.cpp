// Moving objects: how an interval's curve becomes per-step offsets, how a move steps, waits and repeats,
// what the level file may and may not hold, and how the manager starts, restarts, copies and ends them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "build_test_support.h"
#include "engine/log.h"
#include "level/runtime/grid.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/transform_manager.h"
#include "level/runtime/transform_system.h"

namespace freerun {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// --- Sampling -------------------------------------------------------------------------------------------------

TEST(MoveIntervalSample, CurvesBecomeTruncatedSamplesAndRoundedOffsets) {
  const struct {
    const char* name;
    std::vector<Point> points;
    int frames;
    std::vector<Point> offsets;
  } cases[] = {
      {"line in four", {{0, 0}, {100, 0}}, 4, {{25, 0}, {25, 0}, {25, 0}, {25, 0}}},
      // Samples 0, 3 (3.33), 6 (6.67), then the end point 10 itself.
      {"line in three", {{0, 0}, {10, 0}}, 3, {{3, 0}, {3, 0}, {4, 0}}},
      // Quadratic through (50, 100): y = 200 t (1 - t) gives 0, 37 (37.5), 50, 37 (37.5), then 0.
      {"one inner point", {{0, 0}, {50, 100}, {100, 0}}, 4, {{25, 37}, {25, 13}, {25, -13}, {25, -37}}},
      // Degree 4 at t = 0.5: the binomial weights 4, 6, 4 give 87.5 of the inner height (4, 4, 4 would give 75).
      {"three inner points", {{0, 0}, {0, 100}, {0, 100}, {0, 100}, {0, 0}}, 2, {{0, 87}, {0, -87}}},
      // The end point is not truncated; only the differences are rounded to 0.01.
      {"fractional end", {{0, 0}, {2.345f, 0}}, 2, {{1, 0}, {1.35f, 0}}},
      {"one point stays", {{7, 7}}, 3, {{0, 0}, {0, 0}, {0, 0}}},
      {"no points stays", {}, 2, {{0, 0}, {0, 0}}},
      {"no steps", {{0, 0}, {100, 0}}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<Point> offsets = MoveInterval::Sample(c.points, c.frames);
    ASSERT_EQ(offsets.size(), c.offsets.size());
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      EXPECT_FLOAT_EQ(offsets[i].X, c.offsets[i].X) << i;
      EXPECT_FLOAT_EQ(offsets[i].Y, c.offsets[i].Y) << i;
    }
  }
}

// --- Levels with moving elements ------------------------------------------------------------------------------

// A control point and an interval from (0, 0) to (x, 0).
std::string Interval(int frames, float x, const std::string& extra = "") {
  return "<MoveInterval FramesToMove=\"" + std::to_string(frames) + "\"" + extra + "><P X=\"0\" Y=\"0\"/><P X=\"" +
         std::to_string(x) + "\" Y=\"0\"/></MoveInterval>";
}

std::string Transformation(const std::string& moves, const std::string& name = "T") {
  return "<Transformation Name=\"" + name + "\">" + moves + "</Transformation>";
}

std::string Dynamic(const std::string& transformations) {
  return "<Properties><Dynamic>" + transformations + "</Dynamic></Properties>";
}

// A platform at x (y 0, 100 x 20) carrying `transformations`.
std::string Platform(const std::string& transformations, int x = 0) {
  return "<Platform X=\"" + std::to_string(x) + "\" Y=\"0\" Width=\"100\" Height=\"20\">" + Dynamic(transformations) +
         "</Platform>";
}

class TransformTest : public testing::LevelBuildTest {
 protected:
  void Build(const std::string& level) {
    LevelBuildOptions options;
    options.transformations = MakeTransformationReaders(manager_);
    sets_.reset();
    grid_ = std::make_unique<Grid>();
    sets_ = BuildText(level, options);
    ASSERT_TRUE(sets_);
    grid_->Add(sets_->QuadsAll);
  }
  void BuildPlatform(const std::string& transformations) { Build(OneObject(Platform(transformations))); }

  ObjectRunner& Track() { return *sets_->Objects.front(); }
  PlatformRunner& Moving() { return *sets_->Platforms.front(); }
  // Steps until the manager runs nothing (at most `limit` steps); the steps taken, the last one included.
  int StepUntilDone(int limit = 1000) {
    for (int step = 1; step <= limit; ++step) {
      manager_.Update();
      if (manager_.Storage().empty()) return step;
    }
    return -1;
  }

  // Declared first: the systems it runs belong to the level's runners.
  TransformManager manager_;
  std::unique_ptr<Grid> grid_;
  std::unique_ptr<Sets> sets_;
};

TEST_F(TransformTest, AWaitLeavesTheObjectStillThenItMovesByItsOffsets) {
  BuildPlatform(Transformation("<Move>" + Interval(4, 100, " Delay=\"2\"") + "</Move>"));
  EXPECT_EQ(Track().RunTranformation("T"), 4);  // the wait is not counted
  const float expectedX[] = {0, 0, 25, 50, 75, 100, 100};
  const float expectedTween[] = {0, 0, 25, 25, 25, 25, 0};
  for (std::size_t step = 0; step < std::size(expectedX); ++step) {
    SCOPED_TRACE(step + 1);
    manager_.Update();
    EXPECT_FLOAT_EQ(Moving().Position().X, expectedX[step]);
    EXPECT_FLOAT_EQ(static_cast<float>(Moving().TweenPosition.X), expectedTween[step]);
    EXPECT_EQ(manager_.Storage().empty(), step == 6);  // the step that finds the chain finished ends it
  }
  EXPECT_FLOAT_EQ(Moving().Point2.X, 200);  // the corners went along
}

// Interval A moves 10 steps, interval B 5; each step moves 1 unit. A repeating move runs its intervals once
// and then Cycle more times from CycleFromInterval, and reports those steps.
TEST_F(TransformTest, RepeatsRunAndReportEveryPassAndResetRestoresThem) {
  const struct {
    const char* cycle;
    const char* from;
    int steps;  // moving steps; the system ends on the next step
    int frames;
  } cases[] = {
      {"0", "0", 15, 15}, {"1", "0", 30, 30}, {"2", "1", 25, 25},
      {"-3", "0", 15, 15},  // other negatives run once
      {"1", "5", 30, 30},   // names no interval: repeats from the first, with an error
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("Cycle ") + c.cycle + " from " + c.from);
    LogCapture log;
    BuildPlatform(Transformation("<Move Cycle=\"" + std::string(c.cycle) + "\" CycleFromInterval=\"" + c.from + "\">" +
                                 Interval(10, 10) + Interval(5, 5) + "</Move>"));
    EXPECT_EQ(log.Errors(), std::string(c.from) == "5" ? 1 : 0);
    for (int run = 1; run <= 2; ++run) {  // a second run repeats as often as the first
      SCOPED_TRACE(run);
      EXPECT_EQ(Track().RunTranformation("T"), c.frames);
      EXPECT_EQ(StepUntilDone(), c.steps + 1);
      EXPECT_FLOAT_EQ(Moving().Position().X, static_cast<float>(c.steps * run));
    }
  }
}

TEST_F(TransformTest, ARepeatForEverNeverEndsOnItsOwn) {
  BuildPlatform(Transformation("<Move Cycle=\"-1\">" + Interval(2, 10) + "</Move>"));
  EXPECT_EQ(Track().RunTranformation("T"), 2);
  EXPECT_EQ(StepUntilDone(500), -1);
  EXPECT_FLOAT_EQ(Moving().Position().X, 2500);
}

TEST_F(TransformTest, AnIntervalWithoutStepsEndsAfterItsWait) {
  BuildPlatform(
      Transformation("<Move><MoveInterval FramesToMove=\"0\" Delay=\"2\"/>" + Interval(2, 10) + "</Move>"));
  EXPECT_EQ(Track().RunTranformation("T"), 2);
  const float expectedX[] = {0, 0, 0, 5, 10};
  for (float x : expectedX) {
    manager_.Update();
    EXPECT_FLOAT_EQ(Moving().Position().X, x);
  }
  EXPECT_EQ(StepUntilDone(), 1);
}

TEST_F(TransformTest, OnlyMovesAreBuiltAndTheRestIsReportedOnce) {
  LogCapture log;
  BuildPlatform(Transformation("<Move>" + Interval(2, 10) + "</Move><Rotation Angle=\"90\"/><Other/>") +
                Transformation("<Size/>", "Sized"));
  EXPECT_EQ(log.Count(LogLevel::Error, "Unsupported transform: Rotation"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Unsupported transform: Size"), 1);
  EXPECT_EQ(log.Errors(), 2);
  // A transformation without a move is dropped.
  EXPECT_EQ(Track().RunTranformation("Sized"), 0);
  EXPECT_EQ(Track().RunTranformation("T"), 2);
  EXPECT_EQ(StepUntilDone(), 3);
  EXPECT_FLOAT_EQ(Moving().Position().X, 10);
}

std::string ManyPoints(int count) {
  std::string points;
  for (int i = 0; i < count; ++i) points += "<P X=\"" + std::to_string(i) + "\"/>";
  return "<MoveInterval FramesToMove=\"2\">" + points + "</MoveInterval>";
}

std::string ManyIntervals(int count, int frames) {
  std::string intervals;
  for (int i = 0; i < count; ++i) intervals += Interval(frames, 1);
  return intervals;
}

TEST_F(TransformTest, BadTransformationsFailTheBuildNamingFileElementAndAttribute) {
  const struct {
    const char* name;
    std::string transformation;
    std::vector<std::string> mentions;
  } cases[] = {
      {"no name", "<Transformation><Move>" + Interval(2, 1) + "</Move></Transformation>", {"Transformation", "Name"}},
      {"malformed frames", Transformation("<Move><MoveInterval FramesToMove=\"x\"/></Move>"), {"MoveInterval", "FramesToMove"}},
      {"malformed delay", Transformation("<Move><MoveInterval Delay=\"soon\"/></Move>"), {"MoveInterval", "Delay"}},
      {"malformed number", Transformation("<Move><MoveInterval Number=\"1.5\"/></Move>"), {"MoveInterval", "Number"}},
      {"malformed cycle", Transformation("<Move Cycle=\"often\"/>"), {"Move", "Cycle"}},
      {"negative frames", Transformation("<Move>" + Interval(-1, 1) + "</Move>"), {"MoveInterval", "FramesToMove"}},
      {"too many frames", Transformation("<Move>" + Interval(36001, 1) + "</Move>"), {"MoveInterval", "FramesToMove", "36000"}},
      {"too many points", Transformation("<Move>" + ManyPoints(65) + "</Move>"), {"MoveInterval", "64"}},
      // Offsets that overflow would move the element to infinity and make its rectangle not-a-number.
      {"points too far apart", Transformation("<Move><MoveInterval FramesToMove=\"2\"><P X=\"-3e38\"/>"
                                              "<P X=\"3e38\"/></MoveInterval></Move>"),
       {"MoveInterval", "not finite"}},
      {"a step too long to round", Transformation("<Move><MoveInterval FramesToMove=\"1\"><P/><P Y=\"1e37\"/>"
                                                  "</MoveInterval></Move>"),
       {"MoveInterval", "not finite"}},
      // 28 intervals of 36000 steps pass one by one but not together.
      {"level budget", Transformation("<Move>" + ManyIntervals(28, 36000) + "</Move>"), {"MoveInterval[28]", "1000000"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    LevelBuildOptions options;
    options.transformations = MakeTransformationReaders(manager_);
    EXPECT_FALSE(BuildText(OneObject(Platform(c.transformation)), options));
    ASSERT_EQ(log.Errors(), 1);
    const std::string text = log.Records().back().text;
    EXPECT_NE(text.find("inline.xml"), std::string::npos) << text;
    for (const std::string& mention : c.mentions) EXPECT_NE(text.find(mention), std::string::npos) << text;
  }
  // Right at the limits the level builds.
  BuildPlatform(Transformation("<Move>" + Interval(36000, 1) + ManyPoints(64) + "</Move>"));
  BuildPlatform(Transformation("<Move><MoveInterval FramesToMove=\"1\"><P/><P X=\"3e36\" Y=\"-3e36\"/>"
                               "</MoveInterval></Move>"));
}

// A moving zone and a moving area whose object's path overflows are refused with the level.
TEST_F(TransformTest, AnObjectWhosePathOverflowsIsRefusedAtLoad) {
  LogCapture log;
  LevelBuildOptions options;
  options.transformations = MakeTransformationReaders(manager_);
  const std::string far = Transformation("<Move Cycle=\"-1\"><MoveInterval FramesToMove=\"100\"><P X=\"-3e38\"/>"
                                         "<P X=\"3e38\"/></MoveInterval></Move>");
  EXPECT_FALSE(BuildText(Level("<Object Factor=\"1\">" + Dynamic(far) + "<Content>" +
                               R"(<Trigger Name="Gate" Width="100" Height="600"/>)"
                               R"(<Area Type="Plain" Name="Over" Width="100" Height="600"/></Content></Object>)"),
                         options));
  ASSERT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("in file \"inline.xml\", element \"Root/Track/Object/Properties/Dynamic/Transformation/"
                           "Move/MoveInterval\""))
      << log.Records().back().text;
}

// A level may hold as many copies of transformations as kMaxTransformationCopies: each runner once for each
// move of every transformation on it and on the objects above it. One past it is refused naming its file,
// the object at which the count passed, and the bound.
TEST_F(TransformTest, TheCopiesALevelMayHoldAreBoundedAtLoad) {
  const std::string platform = R"(<Platform Width="10" Height="10"/>)";
  const auto repeat = [](const std::string& text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
  };
  const auto transformations = [&](int count, const std::string& moves) {
    std::string all;
    for (int i = 0; i < count; ++i) all += Transformation(moves, "T" + std::to_string(i));
    return Dynamic(all);
  };
  const std::string move = "<Move>" + Interval(1, 1) + "</Move>";
  // `depth` objects nested in each other, each with one transformation, the innermost holding `platforms`.
  const auto nested = [&](int depth, int platforms) {
    std::string tree = repeat(platform, platforms);
    for (int i = 0; i < depth; ++i) {
      tree = "<Object>" + transformations(1, move) + "<Content>" + tree + "</Content></Object>";
    }
    return tree;
  };
  const std::string withOwn = R"(<Platform Width="10" Height="10">)" + transformations(1, move) + "</Platform>";
  const struct {
    const char* what;
    std::string content;
    // The refused object's path; empty when the level builds.
    std::string refused;
  } cases[] = {
      {"128 transformations over 128 platforms", "<Object>" + transformations(128, move) + "<Content>" +
                                                  repeat(platform, 128) + "</Content></Object>", ""},
      {"129 transformations over 128 platforms", "<Object>" + transformations(129, move) + "<Content>" +
                                                  repeat(platform, 128) + "</Content></Object>",
       "Root/Track/Object/Content/Object"},
      // A transformation of two moves moves each runner twice a step.
      {"one transformation of 129 moves over 128 platforms",
       "<Object>" + Dynamic(Transformation(repeat(move, 129))) + "<Content>" + repeat(platform, 128) +
           "</Content></Object>",
       "Root/Track/Object/Content/Object"},
      // Each platform's own transformation and the 31 of its object: 32 x 512.
      {"31 transformations over 512 platforms with one each",
       "<Object>" + transformations(31, move) + "<Content>" + repeat(withOwn, 512) + "</Content></Object>", ""},
      {"32 transformations over 512 platforms with one each",
       "<Object>" + transformations(32, move) + "<Content>" + repeat(withOwn, 512) + "</Content></Object>",
       "Root/Track/Object/Content/Object"},
      // 90 nested objects over 200 platforms: the count passes 16,384 at the 82nd object from the platforms out.
      {"90 nested objects with one transformation each over 200 platforms", nested(90, 200),
       "Root/Track/Object/Content" + repeat("/Object/Content", 8) + "/Object\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    LevelBuildOptions options;
    options.transformations = MakeTransformationReaders(manager_);
    const bool built = BuildText(Level("<Object Factor=\"1\"><Content>" + c.content + "</Content></Object>"),
                                 options) != nullptr;
    if (c.refused.empty()) {
      EXPECT_TRUE(built);
      EXPECT_EQ(log.Errors(), 0);
      continue;
    }
    EXPECT_FALSE(built);
    ASSERT_EQ(log.Errors(), 1);
    const std::string text = log.Records().back().text;
    EXPECT_NE(text.find("in file \"inline.xml\", element \"" + c.refused), std::string::npos) << text;
    EXPECT_NE(text.find("more than 16384 times a step"), std::string::npos) << text;
  }
}

// --- The manager ----------------------------------------------------------------------------------------------

TEST_F(TransformTest, AMovingQuadIsRegisteredAndInTheMovingSetUntilItEnds) {
  BuildPlatform(Transformation("<Move>" + Interval(10, 1000) + "</Move>"));
  PlatformRunner& platform = Moving();
  Track().RunTranformation("T");
  ASSERT_EQ(platform.ActiveMoveSystem.size(), 1u);
  EXPECT_EQ(platform.ActiveMoveSystem.front(), manager_.Storage().front()->Storage().front().get());
  EXPECT_EQ(platform.ActiveTransformation, 1);
  EXPECT_TRUE(grid_->IsMoving(&platform));
  EXPECT_FALSE(grid_->IsEntered(&platform));

  EXPECT_EQ(StepUntilDone(), 11);
  EXPECT_TRUE(platform.ActiveMoveSystem.empty());
  EXPECT_EQ(platform.ActiveTransformation, 0);
  EXPECT_EQ(grid_->MovingCount(), 0u);
  QuadSet found;
  grid_->GetAll(Rectangle(1050, 10, 1, 1), found);
  EXPECT_EQ(found, QuadSet{&platform});
}

TEST_F(TransformTest, RunningARunningTransformationRestartsItWhereItIs) {
  BuildPlatform(Transformation("<Move Cycle=\"1\">" + Interval(10, 10) + "</Move>"));
  Track().RunTranformation("T");
  for (int i = 0; i < 15; ++i) manager_.Update();  // one pass and half the repeat
  ASSERT_FLOAT_EQ(Moving().Position().X, 15);
  EXPECT_EQ(Track().RunTranformation("T"), 20);
  EXPECT_EQ(manager_.Storage().size(), 1u);
  EXPECT_EQ(Moving().ActiveTransformation, 1);
  // Both passes again, from where it stood.
  EXPECT_EQ(StepUntilDone(), 21);
  EXPECT_FLOAT_EQ(Moving().Position().X, 35);
  EXPECT_EQ(Moving().ActiveTransformation, 0);
  EXPECT_EQ(grid_->MovingCount(), 0u);
}

// An object's transformation runs as one system over every runner below it (its own elements, then nested
// objects depth first): the runners start in that order, each on every move, stand at the same place on
// the path, and end together. It repeats from its CycleFromInterval.
TEST_F(TransformTest, AnObjectsTransformationRunsOnceOverEveryRunnerBelowIt) {
  const std::string group = Transformation("<Move Cycle=\"1\" CycleFromInterval=\"1\">" + Interval(10, 10) +
                                           Interval(5, 5) + "</Move>", "Group");
  Build(Level("<Object Factor=\"1\">" + Dynamic(group) + "<Content>" + Platform("", 0) +
              "<Object X=\"5000\"><Content>" + Platform("", 0) + "</Content></Object>" + Platform("", 1000) +
              "</Content></Object>"));
  ASSERT_EQ(sets_->Platforms.size(), 3u);
  // In tree order, not the file's: the object's own platforms (at 0 and 1000), then the nested object's.
  const std::vector<PlatformRunner*> order = sets_->Platforms;
  ASSERT_FLOAT_EQ(order[2]->Position().X, 5000);
  std::vector<PlatformRunner*> started;
  std::vector<PlatformRunner*> ended;
  for (PlatformRunner* platform : order) {
    platform->OnTransformationStart.push_back([&started, platform](QuadRunner&) { started.push_back(platform); });
    platform->OnTransformationEnd.push_back([&ended, platform](QuadRunner&) { ended.push_back(platform); });
  }
  EXPECT_EQ(Track().GetTransformationFrame("Group"), 20);
  EXPECT_EQ(Track().RunTranformation("Group"), 20);
  ASSERT_EQ(manager_.Storage().size(), 1u);
  const TransformSystem& running = *manager_.Storage().front();
  EXPECT_EQ(running.RunnersMoved(), 3u);
  EXPECT_EQ(started, order);
  for (PlatformRunner* platform : order) {
    ASSERT_EQ(platform->ActiveMoveSystem.size(), 1u);
    EXPECT_EQ(platform->ActiveMoveSystem.front(), running.Storage().front().get());
    EXPECT_EQ(platform->ActiveTransformation, 1);
  }

  for (int i = 0; i < 5; ++i) manager_.Update();
  Track().RunTranformation("Group");  // starts the path again where they stand, not a second run
  EXPECT_EQ(manager_.Storage().size(), 1u);
  EXPECT_EQ(started.size(), 3u);
  // 5 steps, then both passes of the rerun: 10 + 5, then the repeat from the second interval, 5.
  EXPECT_EQ(StepUntilDone(), 21);
  EXPECT_EQ(ended, order);
  const float startX[] = {0, 1000, 5000};
  for (std::size_t i = 0; i < order.size(); ++i) {
    EXPECT_FLOAT_EQ(order[i]->Position().X, startX[i] + 25);
    EXPECT_EQ(order[i]->ActiveTransformation, 0);
    EXPECT_TRUE(order[i]->ActiveMoveSystem.empty());
  }
  // The next run starts from the path's start with its repeats whole.
  EXPECT_EQ(Track().RunTranformation("Group"), 20);
  EXPECT_EQ(manager_.Storage().size(), 1u);
  EXPECT_EQ(StepUntilDone(), 21);
  EXPECT_FLOAT_EQ(order[0]->Position().X, 45);
}

// Moves side by side move each runner once a step each, whatever the number of runners.
TEST_F(TransformTest, EachMoveOfARunMovesEveryRunnerOnceAStep) {
  const std::string group = Transformation("<Move>" + Interval(10, 10) + Interval(300, 300) + "</Move><Move>" +
                                           Interval(20, 0) + Interval(10, 100) + "</Move>", "Group");
  Build(Level("<Object Factor=\"1\">" + Dynamic(group) + "<Content>" + Platform("", 0) + Platform("", 1000) +
              "</Content></Object>"));
  Track().RunTranformation("Group");
  for (int i = 0; i < 25; ++i) manager_.Update();
  // The first move's 10 + 15, the second's 20 still steps and 5 of 10.
  EXPECT_FLOAT_EQ(sets_->Platforms[0]->Position().X, 25 + 50);
  EXPECT_FLOAT_EQ(sets_->Platforms[1]->Position().X, 1025 + 50);
  EXPECT_EQ(sets_->Platforms[1]->ActiveMoveSystem.size(), 2u);
  EXPECT_EQ(sets_->Platforms[1]->ActiveTransformation, 2);
}

// Runs, reruns and the pauses they make cost what the object's own runners need, however much else moves:
// a thousand platforms moving for ever beside it add nothing to them.
TEST_F(TransformTest, ARunCostsWhatItsOwnRunnersNeedWhateverElseRuns) {
  const std::string drift = Dynamic(Transformation("<Move Cycle=\"-1\">" + Interval(1, 1) + "</Move>", "Drift"));
  const std::string nudge = Dynamic(Transformation("<Move>" + Interval(1, 1) + "</Move>", "Nudge"));
  std::string platforms;
  for (int i = 0; i < 1000; ++i) platforms += R"(<Platform Width="10" Height="10"/>)";
  Build(Level("<Object Factor=\"1\"><Content><Object>" + drift + "<Content>" + platforms +
              "</Content></Object><Object>" + nudge + "<Content>" + Platform("") + "</Content></Object>"
              "</Content></Object>"));
  Track().RunTranformation("Drift");
  manager_.Update();
  const auto* nudging = dynamic_cast<const TransformSystem*>(Track().TransformationDictionary.at("Nudge"));
  ASSERT_NE(nudging, nullptr);
  EXPECT_EQ(nudging->RunCost(), 2u);  // its move reset and its platform started
  const long long before = manager_.Work();
  for (int run = 0; run < 100; ++run) Track().RunTranformation("Nudge");
  // The first run starts its platform; each rerun's pause reaches the one running system of its name.
  EXPECT_EQ(manager_.Work() - before, 100);
  EXPECT_EQ(nudging->RunCost(), 2u);  // its move reset and itself paused
  EXPECT_EQ(manager_.Storage().size(), 2u);
}

// Pausing or releasing an object's transformation does the same to every running transformation of its name,
// an element's too, and to no other.
TEST_F(TransformTest, PausingAnObjectsTransformationPausesTheRunningOnesOfItsName) {
  const std::string same = Dynamic(Transformation("<Move Cycle=\"-1\">" + Interval(1, 1) + "</Move>", "Same"));
  const std::string other = Dynamic(Transformation("<Move Cycle=\"-1\">" + Interval(1, 1) + "</Move>", "Other"));
  Build(Level("<Object Factor=\"1\"><Content><Object>" + same + "<Content>" + Platform("", 0) +
              "</Content></Object><Object>" + same + "<Content>" + Platform("", 1000) + "</Content></Object><Object>" +
              other + "<Content>" + Platform("", 2000) + "</Content></Object><Object><Content>" +
              Platform(Transformation("<Move Cycle=\"-1\">" + Interval(1, 1) + "</Move>", "Same"), 3000) +
              "</Content></Object></Content></Object>"));
  auto systemOf = [this](std::size_t child, const char* name) {
    ObjectRunner& object = *Track().Childs.at(child);
    object.RunTranformation(name);
    return dynamic_cast<TransformSystem*>(object.TransformationDictionary.at(name));
  };
  TransformSystem* first = systemOf(0, "Same");
  systemOf(1, "Same");
  systemOf(2, "Other");
  systemOf(3, "Same");
  ASSERT_NE(first, nullptr);
  auto moved = [this] {
    std::vector<float> x;
    for (const PlatformRunner* platform : sets_->Platforms) x.push_back(platform->Position().X);
    manager_.Update();
    std::vector<bool> changed;
    for (std::size_t i = 0; i < x.size(); ++i) changed.push_back(sets_->Platforms[i]->Position().X != x[i]);
    return changed;
  };
  EXPECT_EQ(moved(), (std::vector<bool>{true, true, true, true}));
  first->SetIsPaused(true);
  EXPECT_EQ(moved(), (std::vector<bool>{false, false, true, false}));
  first->SetIsPaused(false);
  EXPECT_EQ(moved(), (std::vector<bool>{true, true, true, true}));
}

TEST_F(TransformTest, ClearStopsEverythingWithoutEndEvents) {
  BuildPlatform(Transformation("<Move Cycle=\"-1\">" + Interval(10, 10) + "</Move>"));
  int ends = 0;
  Moving().OnTransformationEnd.push_back([&ends](QuadRunner&) { ++ends; });
  Track().RunTranformation("T");
  for (int i = 0; i < 5; ++i) manager_.Update();
  manager_.Clear();
  EXPECT_TRUE(manager_.Storage().empty());
  EXPECT_TRUE(Moving().ActiveMoveSystem.empty());
  EXPECT_EQ(ends, 0);
  manager_.Update();
  EXPECT_FLOAT_EQ(Moving().Position().X, 5);
}

}  // namespace
}  // namespace freerun
