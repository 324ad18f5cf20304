// The first level as the game runs it: the build of the level (its files, object tree, runners, grid and
// figure) and then the runner stepped through it, one fixed tick per frame, failed runs reloading after
// their delay. Build time per build; time per step over 10,000 steps.

#include <benchmark/benchmark.h>

#include <memory>

#include "character/animation/animation_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_services.h"

namespace {

using namespace freerun;

constexpr const char* kLevel = "DOWNTOWN_STORY_01.xml";
constexpr int kSteps = 10'000;

// The content, the engine on a manual clock and the services a headless level needs.
struct LevelBench {
  LevelBench() : services(LevelSelection{kLevel}) {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
    loaded = library.Loader().Init();
    if (loaded) library.LoadAllFrames();
    auto owned = std::make_unique<engine::ManualClock>();
    clock = owned.get();
    engine = std::make_unique<engine::Engine>(std::move(owned));
  }
  std::unique_ptr<LevelMainController> Build() { return LevelMainController::Init(services, nullptr, 1); }

  AnimationLibrary library;
  bool loaded = false;
  HeadlessLevelServices services;
  engine::ManualClock* clock = nullptr;
  std::unique_ptr<engine::Engine> engine;
};

void BM_LevelBuild(benchmark::State& state) {
  LevelBench bench;
  if (!bench.loaded) return state.SkipWithError("the content's moves did not load");
  for (auto _ : state) {
    std::unique_ptr<LevelMainController> level = bench.Build();
    if (!level->IsBuilt()) return state.SkipWithError("the first level did not build");
    benchmark::DoNotOptimize(level.get());
  }
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond);

void BM_LevelStep(benchmark::State& state) {
  LevelBench bench;
  if (!bench.loaded) return state.SkipWithError("the content's moves did not load");
  std::unique_ptr<LevelMainController> level = bench.Build();
  if (!level->IsBuilt()) return state.SkipWithError("the first level did not build");
  LevelMainController* running = level.get();
  bench.engine->Hooks().onFixedTick = [running] { running->Render(); };
  for (auto _ : state) {
    for (int i = 0; i < kSteps; ++i) {
      // A failed run without a key restarts held; the benchmark plays on.
      if (running->pauseRender()) running->SetPauseRender(false);
      bench.clock->Advance(engine::GameTime::kFixedDeltaTime);
      bench.engine->RunFrame();
    }
    benchmark::DoNotOptimize(running->FrameCount());
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
  state.counters["time_per_step"] =
      benchmark::Counter(static_cast<double>(state.iterations() * kSteps), benchmark::Counter::kIsRate |
                                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
