// Levels whose work grows with a transformation's copies or with the areas the figures are in
// (tests/triggers/copies_and_areas_levels.h), each loaded and played 600 steps headless: the time of an
// iteration is the level's load and its 600 steps. Beside each shape the zone Innocent stands on the
// runner's way; "shown_in_step" is the step of its message (141 when on time). "refused" is 1 when the level
// does not load; "peak_mb" is the largest resident size of the process while the last iteration ran.
//
//   build/bin/bench_copies_and_areas --benchmark_min_time=0.01 --benchmark_repetitions=3

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../tests/triggers/copies_and_areas_levels.h"
#include "../tests/triggers/value_views.h"
#include "support/level_rig.h"
#include "triggers/zone/trigger_runner.h"

namespace {

using namespace freerun;
namespace levels = copies_and_areas_levels;

// The process's peak resident size starts again from its present size, the heap that earlier rows freed
// given back first.
void ResetPeakMemory() {
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

// The process's peak resident size, in MB.
double PeakMegabytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0;
}

void LoadAndPlay(benchmark::State& state, const std::string& text) {
  bench::Rig rig("copies", {{bench::kLevel, text}});
  if (!rig.Loaded()) return state.SkipWithError("the content's moves did not load");
  // The trick areas' views draw on the game's sprite atlases.
  std::filesystem::copy(std::filesystem::path(FREERUN_CONTENT_DIR) / "LevelContent", rig.Root() / "LevelContent",
                        std::filesystem::copy_options::recursive);
  bool refused = false;
  int shownIn = -1;
  double loadSeconds = 0;
  double peak = 0;
  for (auto _ : state) {
    ResetPeakMemory();
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<LevelMainController> level = rig.Build();
    loadSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    refused = !level->IsBuilt();
    shownIn = -1;
    if (!refused) {
      const Variable* shown = nullptr;
      for (const TriggerRunner* zone : static_cast<TriggerLevel&>(*level->Scripting()).Triggers()) {
        if (zone->Name == "Innocent") shown = zone->GetVar("_shown");
      }
      rig.Play(*level, [&](int step) {
        if (shown && shownIn < 0 && ReadInt(*shown) > 0) shownIn = step;
      });
    }
    peak = PeakMegabytes();
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.counters["refused"] = refused ? 1 : 0;
  state.counters["shown_in_step"] = shownIn;
  state.counters["load_ms"] = loadSeconds * 1000;
  state.counters["peak_mb"] = peak;
  state.counters["log_bytes_per_run"] = rig.LogBytesPerIteration(state);
}

// n images under an object whose transformation of 30,000 steps starts at the runner's Enter: n copies.
void BM_ImagesMovedByTheirObject(benchmark::State& state) {
  LoadAndPlay(state, levels::ImagesMovedByTheirObject(static_cast<int>(state.range(0)), 30000));
}
// The same with a transformation of one step: the n copies end together in the second step.
void BM_ImagesMovedOneStep(benchmark::State& state) {
  LoadAndPlay(state, levels::ImagesMovedByTheirObject(static_cast<int>(state.range(0)), 1));
}
// The same images never moved: what the images cost by themselves.
void BM_StillImages(benchmark::State& state) {
  LoadAndPlay(state, levels::ImagesMovedByTheirObject(static_cast<int>(state.range(0)), 30000, false));
}
// The runner inside n overlapping trick areas all along.
void BM_OneFigureInOverlappingTrickAreas(benchmark::State& state) {
  LoadAndPlay(state, levels::AreasOverThePath(static_cast<int>(state.range(0)), "Trick", "TrickJumpTumble"));
}
// The same trick areas off the runner's way: what the areas and their views cost when nobody is inside.
void BM_TrickAreasOffTheWay(benchmark::State& state) {
  LoadAndPlay(state, levels::AreasOverThePath(static_cast<int>(state.range(0)), "Trick", "TrickJumpTumble",
                                              runaway_levels::kOffTheWay));
}
// f figures (the runner and f - 1 idle bots) inside n plain areas all along.
void BM_FiguresInsideAreas(benchmark::State& state) {
  LoadAndPlay(state,
              levels::FiguresInsideAreas(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}

BENCHMARK(BM_ImagesMovedByTheirObject)->Arg(3000)->Arg(15000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImagesMovedOneStep)->Arg(15000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillImages)->Arg(15000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneFigureInOverlappingTrickAreas)->Arg(4096)->Arg(15000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrickAreasOffTheWay)->Arg(4096)->Arg(15000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FiguresInsideAreas)
    ->Args({1, 4096})
    ->Args({1, 15000})
    ->Args({64, 64})
    ->Args({64, 256})
    ->Args({64, 2000})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
