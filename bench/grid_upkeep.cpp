// The grid's upkeep of moving quads and its queries, each level played 600 steps by the simulator's code from
// its start (its build not timed): zones over tens of thousands of grid cells that a timer moves again and
// again; thousands of platforms that hop a cell every step, sway astride a cell boundary or swing, far off the
// runner's way, at one spot, or below the roof in the cells the figures' queries reach; and thousands of
// resting quads over 65 cells each, below the roof or at one spot, among 64 figures. The levels are those of
// tests/triggers/runaway_levels.h: the runner starts on a long flat roof.
//
//   build/bin/bench_grid_upkeep --benchmark_min_time=2
//   build/bin/bench_grid_upkeep --write-levels=DIR   # writes the levels into DIR/LevelXmls and exits
//
// The moving shapes take their platform count as the benchmark's argument. Counters: "shown_in_step", the step
// of the innocent zone's message (-1: never shown); "log_bytes_per_run".

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "../tests/triggers/runaway_levels.h"
#include "../tests/triggers/script_load_levels.h"
#include "engine/log.h"
#include "level/play/level_simulation.h"
#include "support/level_content.h"
#include "triggers/level/trigger_level.h"

namespace {

using namespace freerun;
namespace levels = runaway_levels;

constexpr int kSteps = 600;
constexpr const char* kNoPieces = "<Root><Objects/><Sets/></Root>\n";
constexpr std::string_view kNoPiecesFile = "TRIG_PIECES.xml";

// The zone "Innocent" on the runner's way from x = 1000: when the runner enters it, it waits 5 steps, shows
// the message "innocent" and plays the sound "innocent".
std::string Innocent() {
  return levels::Zone("Innocent", "",
                      levels::OnEnter(R"(<Wait Frames="5"/><MessageOnScreen Text="innocent" Color="FFFFFFFF" )"
                                      R"(Frames="10"/><Sound Name="innocent"/>)"),
                      R"(X="1000" Y="0" Width="400" Height="600")");
}

// An object whose transformation `name` moves its elements `moves` (Move elements), holding `content`.
std::string MovingObject(std::string_view name, std::string_view moves, std::string_view content) {
  return "<Object X=\"0\" Y=\"0\"><Properties><Dynamic><Transformation Name=\"" + std::string(name) + "\">" +
         std::string(moves) + "</Transformation></Dynamic></Properties><Content>" + std::string(content) +
         "</Content></Object>";
}

// `zones` zones of 360 x 180 = 64,800 grid cells each (16 of them within the grid's 1,048,576), the runner
// inside every one, which the zone "Mover" moves 1 unit every 2 steps: its timer runs their object's
// transformation "Shift" (1 step), and the next step ends it as the timer runs it again. Beside them the
// innocent zone.
std::string HugeZonesMovedByATimer(int zones) {
  std::string huge;
  for (int i = 0; i < zones; ++i) {
    huge += levels::Zone("Huge" + std::to_string(i), "", "", R"(X="-36000" Y="-18000" Width="71999" Height="35999")");
  }
  const std::string shift = R"(<Move><MoveInterval FramesToMove="1"><From X="0" Y="0"/><To X="1" Y="0"/>)"
                            "</MoveInterval></Move>";
  const std::string mover = levels::Zone(
      "Mover", "",
      levels::OnEnter(R"(<SetTimer Frames="2"/>)") +
          R"(<Loop Name="tick"><Events><Timeout/></Events><Actions><SetTimer Frames="2"/><Transform Name="Shift"/>)"
          "</Actions></Loop>",
      R"(X="0" Y="0" Width="400" Height="600")");
  return levels::Level("", "", {mover + MovingObject("Shift", shift, huge) + Innocent()});
}

// Where `count` platforms of `width` x `height` stand: `perRow` to a row, `apartX` and `apartY` apart, the
// first at (x, y).
struct Field {
  int perRow;
  int apartX;
  int apartY;
  int x;
  int y;
  int width;
  int height;
};

std::string Platforms(int count, const Field& f) {
  std::string all;
  for (int i = 0; i < count; ++i) {
    all += "<Platform ClassName=\"roof\" X=\"" + std::to_string(f.x + f.apartX * (i % f.perRow)) + "\" Y=\"" +
           std::to_string(f.y + f.apartY * (i / f.perRow)) + "\" Width=\"" + std::to_string(f.width) +
           "\" Height=\"" + std::to_string(f.height) + "\"/>";
  }
  return all;
}

// A move of one interval after another, for ever: each interval `frames` steps to (x, y).
std::string ForEver(std::initializer_list<std::tuple<int, int, int>> intervals) {
  std::string move = R"(<Move Cycle="-1">)";
  for (const auto& [frames, x, y] : intervals) {
    move += "<MoveInterval FramesToMove=\"" + std::to_string(frames) + R"("><From X="0" Y="0"/><To X=")" +
            std::to_string(x) + "\" Y=\"" + std::to_string(y) + "\"/></MoveInterval>";
  }
  return move + "</Move>";
}

// 100 units right and back over 200 steps; 200 units right every step; 10 units left and right, a step each.
const std::string kSwing = ForEver({{100, 100, 0}, {100, -100, 0}});
const std::string kHop = ForEver({{1, 200, 0}});
const std::string kSway = ForEver({{1, -10, 0}, {1, 10, 0}});

// `platforms` in an object whose transformation "Move" moves them by `moves`, run when the first figure enters
// the zone "Starter", where the runner starts; beside them the innocent zone. `figures` figures: the runner
// and idle bots at its start.
std::string MovingPlatforms(const std::string& platforms, const std::string& moves, int figures) {
  const std::string starter = levels::Zone(
      "Starter", R"(<SetVariable Name="started" Value="0"/>)",
      R"(<Loop Name="enter"><Events><Enter/></Events><Conditions><Equal Value1="_started" Value2="0"/></Conditions>)"
      R"(<Actions><SetVariable Name="started" Value="1"/><Transform Name="Move"/></Actions></Loop>)",
      R"(X="0" Y="0" Width="400" Height="600")");
  return levels::WithIdleBots(
      levels::Level("", "", {starter + MovingObject("Move", moves, platforms) + Innocent()}), figures - 1);
}

// `platforms` at rest beside the innocent zone, among `figures` figures.
std::string RestingPlatforms(const std::string& platforms, int figures) {
  return levels::WithIdleBots(levels::Level("", "", {levels::Object(platforms) + Innocent()}), figures - 1);
}

// Platforms far above the roof, 375 to a row 400 apart from x = -195,000 (offset by `x`), 40 rows 400 apart up
// from y = -2,400: within the grid's reach, and after 600 hops of 200 units still within it.
Field FarAbove(int x, int size) { return {375, 400, -400, -195000 + x, -2400, size, size}; }
// Below the roof (its bottom is at y = 1,400), 65 grid columns wide from x = 0, 286 to a grid row over rows 8 to
// 63 (y 1,610 to 12,800): in the figures' coarse hash bucket, in none of their cells.
constexpr Field kBelowTheRoof{286, 0, 200, 0, 1610, 12900, 10};
// All at one spot far off the way.
Field OneSpot(int width) { return {1, 0, 0, 60000, -6000, width, 10}; }
// Platforms of 10 x 10, 150 to a row 30 apart, from x = 60,000 and y = -6,000: far off the runner's way.
constexpr Field kFarOff{150, 30, 30, 60000, -6000, 10, 10};

// The moving shapes, by their platform count.
std::string Hopping(int count) { return MovingPlatforms(Platforms(count, FarAbove(0, 390)), kHop, 1); }
// Their right edges on a cell boundary (x = 400 i + 400), swaying across it.
std::string SwayingAstride(int count) { return MovingPlatforms(Platforms(count, FarAbove(10, 390)), kSway, 1); }
// Over x = 400 i + 195 to 205, swaying across the boundary at 400 i + 200.
std::string SmallSwayingAstride(int count) {
  return MovingPlatforms(Platforms(count, FarAbove(195, 10)), kSway, 1);
}
std::string MovingAtOneSpot(int count) { return MovingPlatforms(Platforms(count, OneSpot(10)), kSwing, 64); }
std::string MovingBelowTheRoof(int count) { return MovingPlatforms(Platforms(count, kBelowTheRoof), kSwing, 64); }

// The counts the moving shapes are played at: 15,000, and a level at the bound of a transformation's copies.
constexpr int kMany = 15000;
constexpr int kAtTheBound = 4096;
// 16,000 quads of 65 cells: 1,040,000 of the grid's 1,048,576 cells.
constexpr int kResting = 16000;

// The benchmark's levels by file name, each made when asked for, beside the empty object file they name.
std::vector<std::pair<std::string, std::function<std::string()>>> LevelFiles() {
  std::vector<std::pair<std::string, std::function<std::string()>>> files = {
      {std::string(kNoPiecesFile), [] { return std::string(kNoPieces); }},
      {"GRID_HUGE_ZONES.xml", [] { return HugeZonesMovedByATimer(16); }},
      {"GRID_FAR_PLATFORMS_64.xml", [] { return MovingPlatforms(Platforms(15000, kFarOff), kSwing, 64); }},
      {"GRID_FAR_PLATFORMS_1.xml", [] { return MovingPlatforms(Platforms(15000, kFarOff), kSwing, 1); }},
      {"GRID_RESTING_BELOW.xml", [] { return RestingPlatforms(Platforms(kResting, kBelowTheRoof), 64); }},
      {"GRID_RESTING_SPOT.xml", [] { return RestingPlatforms(Platforms(kResting, OneSpot(12900)), 64); }},
  };
  for (const int count : {kMany, kAtTheBound}) {
    const std::string n = std::to_string(count);
    files.emplace_back("GRID_HOP_" + n + ".xml", [count] { return Hopping(count); });
    files.emplace_back("GRID_SWAY_" + n + ".xml", [count] { return SwayingAstride(count); });
    files.emplace_back("GRID_SMALL_SWAY_" + n + ".xml", [count] { return SmallSwayingAstride(count); });
    files.emplace_back("GRID_MOVING_SPOT_" + n + ".xml", [count] { return MovingAtOneSpot(count); });
    files.emplace_back("GRID_MOVING_BELOW_" + n + ".xml", [count] { return MovingBelowTheRoof(count); });
  }
  return files;
}

// Plays the level `file` kSteps steps by the simulator's code in each iteration, timing the steps only.
void PlaySixHundredSteps(benchmark::State& state, const char* file) {
  SimulationOptions options;
  options.level = file;
  options.steps = kSteps;
  bench::LevelContent content("grid");
  for (const auto& [name, make] : LevelFiles()) {
    if (name == kNoPiecesFile || name == file) content.Write(name, make());
  }
  engine::LogCapture log;
  std::string error;
  const std::unique_ptr<LevelSimulator> simulator = LevelSimulator::Open(content.Root(), error);
  if (!simulator) return state.SkipWithError(error.c_str());
  int shownIn = -1;
  for (auto _ : state) {
    TriggerScripting scripting;
    std::chrono::steady_clock::time_point built;
    const std::optional<nlohmann::ordered_json> report =
        simulator->Run(options, error, {}, &scripting, [&](const LevelMainController&, std::uint32_t steps) {
          if (steps == 0) built = std::chrono::steady_clock::now();
          return true;
        });
    const auto played = std::chrono::steady_clock::now();
    if (!report) return state.SkipWithError(error.c_str());
    if ((*report)["steps"] != kSteps) return state.SkipWithError("the run did not play its steps");
    state.SetIterationTime(std::chrono::duration<double>(played - built).count());
    shownIn = -1;
    for (const auto& message : (*report)["messages"]) {
      if (message["kind"] == "message" && message["text"] == "innocent") {
        shownIn = message["step"].get<int>();
        break;
      }
    }
  }
  std::size_t logged = 0;
  for (const engine::LogRecord& record : log.Records()) logged += record.text.size() + 1;
  state.counters["shown_in_step"] = shownIn;
  state.counters["log_bytes_per_run"] =
      static_cast<double>(logged) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// 16 zones of 64,800 cells moved 1 unit every 2 steps.
void BM_HugeZonesMovedByATimer(benchmark::State& state) { PlaySixHundredSteps(state, "GRID_HUGE_ZONES.xml"); }
// 15,000 small platforms moving for ever far off the way, among 64 figures, then one.
void BM_FarMovingPlatforms(benchmark::State& state) {
  PlaySixHundredSteps(state, state.range(0) == 64 ? "GRID_FAR_PLATFORMS_64.xml" : "GRID_FAR_PLATFORMS_1.xml");
}
// The moving shapes, `state.range(0)` platforms each.
void PlayMoving(benchmark::State& state, const char* prefix) {
  PlaySixHundredSteps(state, (prefix + std::to_string(state.range(0)) + ".xml").c_str());
}
// Platforms of 390 x 390 hopping 200 units (a grid cell) every step, one figure.
void BM_HoppingPlatforms(benchmark::State& state) { PlayMoving(state, "GRID_HOP_"); }
// Platforms of 390 x 390 swaying 10 units across a cell boundary every step, one figure.
void BM_SwayingAstride(benchmark::State& state) { PlayMoving(state, "GRID_SWAY_"); }
// Platforms of 10 x 10 swaying 10 units across a cell boundary every step, one figure.
void BM_SmallSwayingAstride(benchmark::State& state) { PlayMoving(state, "GRID_SMALL_SWAY_"); }
// Platforms of 10 x 10 swinging at one far spot, 64 figures.
void BM_MovingAtOneSpot(benchmark::State& state) { PlayMoving(state, "GRID_MOVING_SPOT_"); }
// Platforms over 65 x 1 cells swinging below the roof, 64 figures.
void BM_MovingBelowTheRoof(benchmark::State& state) { PlayMoving(state, "GRID_MOVING_BELOW_"); }
// 16,000 resting quads over 65 x 1 cells below the roof, then at one far spot, 64 figures.
void BM_RestingBelowTheRoof(benchmark::State& state) { PlaySixHundredSteps(state, "GRID_RESTING_BELOW.xml"); }
void BM_RestingAtOneSpot(benchmark::State& state) { PlaySixHundredSteps(state, "GRID_RESTING_SPOT.xml"); }

BENCHMARK(BM_HugeZonesMovedByATimer)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarMovingPlatforms)->Arg(64)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoppingPlatforms)->Arg(kMany)->Arg(kAtTheBound)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwayingAstride)->Arg(kMany)->Arg(kAtTheBound)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallSwayingAstride)->Arg(kMany)->Arg(kAtTheBound)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingAtOneSpot)->Arg(kMany)->Arg(kAtTheBound)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovingBelowTheRoof)->Arg(kMany)->Arg(kAtTheBound)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestingBelowTheRoof)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RestingAtOneSpot)->UseManualTime()->Unit(benchmark::kMillisecond);

// The levels as files, for a simulator run of each (peak memory, the whole run).
int WriteLevels(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "LevelXmls");
  for (const auto& [file, make] : LevelFiles()) {
    std::ofstream out(folder / "LevelXmls" / file);
    out << make();
    if (!out) {
      std::cerr << "cannot write " << (folder / "LevelXmls" / file) << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  constexpr std::string_view kWrite = "--write-levels=";
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with(kWrite)) return WriteLevels(std::string(arg.substr(kWrite.size())));
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
