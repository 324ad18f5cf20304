// Whole simulator runs of the first level, as a key search plays them by the thousand: a short run (Hunter
// mode, which has no tutorial to hold the runner, and no keys: the fall into the first gap, 152 steps) and a
// long one (a jump before each gap, 900 steps), each played
// as freerun-sim plays it (the moves and frames read for the run) and on one simulator that read them once.
// Time per run, and steps per second over the steps played.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/log.h"
#include "level/play/level_simulation.h"

namespace {

using namespace freerun;

SimulationOptions FirstLevel(const char* keys, std::uint32_t steps, bool hunterMode = false) {
  SimulationOptions options;
  options.content = FREERUN_CONTENT_DIR;
  options.level = "DOWNTOWN_STORY_01.xml";
  options.hunterMode = hunterMode;
  options.steps = steps;
  std::string error;
  const std::string script = keys;
  for (std::size_t at = 0; at < script.size();) {
    const std::size_t comma = std::min(script.find(',', at), script.size());
    const std::string entry = script.substr(at, comma - at);
    options.keys.push_back({static_cast<std::uint32_t>(std::stoul(entry)), Key::Up});
    at = comma + 1;
  }
  return options;
}

const SimulationOptions kShort = FirstLevel("", 3600, true);
const SimulationOptions kLong = FirstLevel("120,232,678,800", 900);

void Count(benchmark::State& state, std::uint64_t steps) {
  state.counters["steps_per_second"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
}

void BM_FreshRun(benchmark::State& state, const SimulationOptions& options) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::uint64_t steps = 0;
  for (auto _ : state) {
    std::string error;
    const std::optional<nlohmann::ordered_json> report = RunSimulation(options, error);
    if (!report) return state.SkipWithError(error.c_str());
    steps += (*report)["steps"].get<std::uint64_t>();
  }
  Count(state, steps);
}
BENCHMARK_CAPTURE(BM_FreshRun, short, kShort)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FreshRun, long, kLong)->Unit(benchmark::kMillisecond);

void BM_SimulatorRun(benchmark::State& state, const SimulationOptions& options) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::string error;
  const std::unique_ptr<LevelSimulator> simulator = LevelSimulator::Open(options.content, error);
  if (!simulator) return state.SkipWithError(error.c_str());
  std::uint64_t steps = 0;
  for (auto _ : state) {
    const std::optional<nlohmann::ordered_json> report = simulator->Run(options, error);
    if (!report) return state.SkipWithError(error.c_str());
    steps += (*report)["steps"].get<std::uint64_t>();
  }
  Count(state, steps);
}
BENCHMARK_CAPTURE(BM_SimulatorRun, short, kShort)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_SimulatorRun, long, kLong)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
