// The grid's upkeep of moving quads, each level played 600 steps by the simulator's code from its start (its
// build not timed): zones over tens of thousands of grid cells that a timer moves again and again, and
// thousands of small platforms far off the runner's way that move for ever while figures query the grid.
// The levels are those of tests/triggers/runaway_levels.h: the runner starts on a long flat roof.
//
//   build/bin/bench_grid_upkeep --benchmark_min_time=2
//   build/bin/bench_grid_upkeep --write-levels=DIR   # writes the levels into DIR/LevelXmls and exits
//
// Counters: "shown_in_step", the step of the innocent zone's message (-1: never shown); "log_bytes_per_run".

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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

// `platforms` platforms of 10 x 10, 150 to a row 30 apart, from x = 60,000 and y = -6,000: far off the
// runner's way. The zone "Starter", where the runner starts, runs their object's transformation "Swing",
// 100 units right and back over 200 steps for ever, when the first figure enters it. `figures` figures: the
// runner and idle bots at its start.
std::string FarMovingPlatforms(int platforms, int figures) {
  std::string all;
  for (int i = 0; i < platforms; ++i) {
    all += "<Platform ClassName=\"roof\" X=\"" + std::to_string(60000 + 30 * (i % 150)) + "\" Y=\"" +
           std::to_string(-6000 + 30 * (i / 150)) + "\" Width=\"10\" Height=\"10\"/>";
  }
  const std::string swing =
      R"(<Move Cycle="-1"><MoveInterval FramesToMove="100"><From X="0" Y="0"/><To X="100" Y="0"/></MoveInterval>)"
      R"(<MoveInterval FramesToMove="100"><From X="0" Y="0"/><To X="-100" Y="0"/></MoveInterval></Move>)";
  const std::string starter = levels::Zone(
      "Starter", R"(<SetVariable Name="started" Value="0"/>)",
      R"(<Loop Name="enter"><Events><Enter/></Events><Conditions><Equal Value1="_started" Value2="0"/></Conditions>)"
      R"(<Actions><SetVariable Name="started" Value="1"/><Transform Name="Swing"/></Actions></Loop>)",
      R"(X="0" Y="0" Width="400" Height="600")");
  return levels::WithIdleBots(levels::Level("", "", {starter + MovingObject("Swing", swing, all) + Innocent()}),
                              figures - 1);
}

// The benchmark's levels by file name, beside the empty object file they name.
std::vector<std::pair<std::string, std::string>> LevelFiles() {
  return {
      {"TRIG_PIECES.xml", kNoPieces},
      {"GRID_HUGE_ZONES.xml", HugeZonesMovedByATimer(16)},
      {"GRID_FAR_PLATFORMS_64.xml", FarMovingPlatforms(15000, 64)},
      {"GRID_FAR_PLATFORMS_1.xml", FarMovingPlatforms(15000, 1)},
  };
}

// Plays the level `file` kSteps steps by the simulator's code in each iteration, timing the steps only.
void PlaySixHundredSteps(benchmark::State& state, const char* file) {
  SimulationOptions options;
  options.level = file;
  options.steps = kSteps;
  bench::LevelContent content("grid");
  for (const auto& [name, text] : LevelFiles()) content.Write(name, text);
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

BENCHMARK(BM_HugeZonesMovedByATimer)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FarMovingPlatforms)->Arg(64)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// The levels as files, for a simulator run of each (peak memory, the whole run).
int WriteLevels(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder / "LevelXmls");
  for (const auto& [file, text] : LevelFiles()) {
    std::ofstream out(folder / "LevelXmls" / file);
    out << text;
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
