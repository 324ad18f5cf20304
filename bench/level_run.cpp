// The first level as the game runs it: the build of the level (its files, object tree, runners, grid and
// figure), and the runner stepped through it by its recorded run (tests/runs), one fixed tick per frame, the
// level reloaded at the end of each run. Build time per build; time and heap allocations per step, which
// must stay 0 in steady running: after one whole run has grown every buffer, a step allocates nothing (the
// reload between runs is not counted).

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "character/animation/animation_library.h"
#include "character/input/key_variables.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_services.h"
#include "level/play/recorded_run.h"
#include "support/allocation_counter.h"

namespace {

using namespace freerun;

constexpr const char* kRun = FREERUN_RUNS_DIR "/DOWNTOWN_STORY_01.classic.coins.json";

// Headless services that keep no record of the sounds asked for (the tests' services list every one).
class QuietServices : public HeadlessLevelServices {
 public:
  void PlaySound(std::string_view) override {}
  void PlaySoundOnce(std::string_view, float) override {}
};

// The content, the engine on a manual clock, the services a headless level needs and the recorded run.
struct LevelBench {
  LevelBench() {
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
    std::string error;
    run = RecordedRun::Read(kRun, FREERUN_CONTENT_DIR, error);
    if (!run) {
      this->error = error;
      return;
    }
    services.selection = LevelSelection{run->options.level, run->options.hunterMode};
    if (!library.Loader().Init()) {
      this->error = "the content's moves did not load";
      return;
    }
    library.LoadAllFrames();
    auto owned = std::make_unique<engine::ManualClock>();
    clock = owned.get();
    engine = std::make_unique<engine::Engine>(std::move(owned));
  }
  std::unique_ptr<LevelMainController> Build() {
    return LevelMainController::Init(services, nullptr, run->options.seed);
  }

  std::string error;
  std::optional<RecordedRun> run;
  AnimationLibrary library;
  QuietServices services;
  engine::ManualClock* clock = nullptr;
  std::unique_ptr<engine::Engine> engine;
};

void BM_LevelBuild(benchmark::State& state) {
  LevelBench bench;
  if (!bench.error.empty()) return state.SkipWithError(bench.error.c_str());
  for (auto _ : state) {
    std::unique_ptr<LevelMainController> level = bench.Build();
    if (!level->IsBuilt()) return state.SkipWithError("the first level did not build");
    benchmark::DoNotOptimize(level.get());
  }
}
BENCHMARK(BM_LevelBuild)->Unit(benchmark::kMillisecond);

// Plays the recorded run over and over, one step per call; between runs the level reloads.
class RunPlayer {
 public:
  RunPlayer(LevelBench& bench, LevelMainController& level) : bench_(bench), level_(level) {
    bench_.engine->Hooks().onFixedTick = [this] { level_.Render(); };
  }
  ~RunPlayer() { bench_.engine->Hooks().onFixedTick = nullptr; }

  bool RunOver() const { return step_ >= bench_.run->options.steps || level_.LastEnd() != RunEnd::None; }
  void Step() {
    const auto& keys = bench_.run->options.keys;
    for (; nextKey_ < keys.size() && keys[nextKey_].step <= step_; ++nextKey_) {
      level_.KeysVariables(KeyVariables(keys[nextKey_].key));
    }
    bench_.clock->Advance(engine::GameTime::kFixedDeltaTime);
    bench_.engine->RunFrame();
    ++step_;
  }
  void Restart() {
    level_.Reload();
    step_ = 0;
    nextKey_ = 0;
  }

 private:
  LevelBench& bench_;
  LevelMainController& level_;
  std::uint32_t step_ = 0;
  std::size_t nextKey_ = 0;
};

void BM_LevelStep(benchmark::State& state) {
  LevelBench bench;
  if (!bench.error.empty()) return state.SkipWithError(bench.error.c_str());
  std::unique_ptr<LevelMainController> level = bench.Build();
  if (!level->IsBuilt()) return state.SkipWithError("the first level did not build");
  RunPlayer player(bench, *level);
  // One whole run first, so every buffer has grown to what the level needs.
  while (!player.RunOver()) player.Step();
  player.Restart();

  long long allocations = 0;
  int runs = 0;
  for (auto _ : state) {
    if (player.RunOver()) {
      state.PauseTiming();
      player.Restart();
      ++runs;
      state.ResumeTiming();
    }
    const long long before = freerun::bench::Allocations();
    player.Step();
    allocations += freerun::bench::Allocations() - before;
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["runs"] = runs;
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
