// Levels whose work grows with a transformation's copies or with the areas the figures are in
// (tests/triggers/copies_and_areas_levels.h), each loaded and played 600 steps headless: the time of an
// iteration is the level's load and its 600 steps. Beside each shape the zone Innocent stands on the
// runner's way; "shown_in_step" is the step of its message (141 when on time). "refused" is 1 when the level
// does not load; "peak_mb" is the largest resident size of the process while the last iteration ran;
// "allocs_per_step" the heap allocations of its 600 steps, per step.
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
#include "level/build/build_context.h"
#include "support/allocation_counter.h"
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
  long long allocations = 0;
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
      const long long before = bench::Allocations();
      rig.Play(*level, [&](int step) {
        if (shown && shownIn < 0 && ReadInt(*shown) > 0) shownIn = step;
      });
      allocations = bench::Allocations() - before;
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
  state.counters["allocs_per_step"] = static_cast<double>(allocations) / bench::kSteps;
}

// n images under an object whose transformation of 30,000 steps starts at the runner's Enter: n copies.
void BM_ImagesMovedByTheirObject(benchmark::State& state) {
  LoadAndPlay(state, levels::ImagesMovedByTheirObject(static_cast<int>(state.range(0)), 30000));
}
// The same with a transformation of one step: the n copies end together in the second step.
void BM_ImagesMovedOneStep(benchmark::State& state) {
  LoadAndPlay(state, levels::ImagesMovedByTheirObject(static_cast<int>(state.range(0)), 1));
}
// The same images without a transformation: what the images cost by themselves.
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

// n images moved for ever by their object; beside them a zone runs Transform r times a step on a one-image
// object.
void BM_ImagesBesideARerunTransformation(benchmark::State& state) {
  LoadAndPlay(state, levels::ImagesBesideARerunTransformation(static_cast<int>(state.range(0)),
                                                              static_cast<int>(state.range(1))));
}
// n platforms of 8 x 8 cells far off the way, or n images, whose object's one-step transformation a timer
// runs every 2 steps.
void BM_PlatformsHoppedEveryOtherStep(benchmark::State& state) {
  LoadAndPlay(state, levels::HoppedEveryOtherStep(levels::kFarPlatform, static_cast<int>(state.range(0))));
}
void BM_ImagesHoppedEveryOtherStep(benchmark::State& state) {
  LoadAndPlay(state, levels::HoppedEveryOtherStep(levels::kFarImage, static_cast<int>(state.range(0))));
}
// n images under one object of t transformations, each moving them every step for ever.
void BM_ImagesUnderManyTransformations(benchmark::State& state) {
  LoadAndPlay(state, levels::ImagesUnderManyTransformations(static_cast<int>(state.range(0)),
                                                            static_cast<int>(state.range(1))));
}
// n images under d nested objects of one transformation each, moving them every step for ever.
void BM_ImagesUnderNestedTransformations(benchmark::State& state) {
  LoadAndPlay(state, levels::ImagesUnderNestedTransformations(static_cast<int>(state.range(0)),
                                                              static_cast<int>(state.range(1))));
}
// At the bound on copies: n runners of a kind, each moving every step for ever (a platform by a grid cell,
// 200 units, so it changes cells every step; an image, a zone or an area by 10 units).
constexpr int kAtTheBound = static_cast<int>(BuildContext::kMaxTransformationCopies);
void BM_PlatformsMovingForEver(benchmark::State& state) {
  LoadAndPlay(state, levels::MovingForEver(R"(<Platform X="-150000" Y="-15000" Width="150" Height="150"/>)",
                                           static_cast<int>(state.range(0)), 200));
}
void BM_ImagesMovingForEver(benchmark::State& state) {
  LoadAndPlay(state, levels::MovingForEver(levels::kFarImage, static_cast<int>(state.range(0)), 10));
}
// A moving zone and area whose object's path overflows.
void BM_PathThatOverflows(benchmark::State& state) { LoadAndPlay(state, levels::PathThatOverflows()); }

// Each shape at the sizes it was found at, and at the bound on copies or past it.
BENCHMARK(BM_ImagesMovedByTheirObject)
    ->Arg(3000)
    ->Arg(15000)
    ->Arg(kAtTheBound)
    ->Arg(kAtTheBound + 1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImagesMovedOneStep)->Arg(15000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StillImages)->Arg(15000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImagesBesideARerunTransformation)
    ->Args({15000, 1000})
    ->Args({15000, 100})
    ->Args({kAtTheBound - 1, 1000})
    ->Unit(benchmark::kMillisecond);
// 16,000 platforms of 64 cells are about the most the grid's cells hold (1,048,576 entries).
BENCHMARK(BM_PlatformsHoppedEveryOtherStep)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImagesHoppedEveryOtherStep)->Arg(16000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImagesUnderManyTransformations)
    ->Args({15000, 100})
    ->Args({15000, 600})
    ->Args({kAtTheBound / 16, 16})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImagesUnderNestedTransformations)
    ->Args({15000, 90})
    ->Args({kAtTheBound / 90, 90})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlatformsMovingForEver)->Arg(kAtTheBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImagesMovingForEver)->Arg(kAtTheBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PathThatOverflows)->Unit(benchmark::kMillisecond);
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
