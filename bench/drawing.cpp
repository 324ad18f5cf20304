// Drawing the first level mid-run at 1280 x 720 into the offscreen target (SDL's software renderer, so the
// figure is the CPU's whole cost of a frame, with no GPU to hand work to): the runner jumps the gaps with the
// first level's recorded run, and from step 300 on each frame is drawn after one more step. Only the drawing is timed
// (submitting the level's draw calls and presenting them); the counters give the median and the worst frame
// against the 16.7 ms budget of 60 frames a second. Results per machine: drawing.md beside this file.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "app/level_drawing.h"
#include "app/level_session.h"
#include "engine/log.h"
#include "engine/sdl/sdl_offscreen_renderer.h"
#include "level/play/recorded_run.h"

namespace {

using namespace freerun;

constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr std::uint32_t kFirstStep = 300;
constexpr int kFrames = 600;

void BM_DrawFirstLevelFrame(benchmark::State& state) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  std::string error;
  // The first level's recorded run: its keys carry the runner past the tutorial and over the gaps.
  const std::optional<RecordedRun> run =
      RecordedRun::Read(std::filesystem::path(FREERUN_RUNS_DIR) / "DOWNTOWN_STORY_01.classic.coins.json",
                        FREERUN_CONTENT_DIR, error);
  if (!run) return state.SkipWithError(error.c_str());
  const SimulationOptions& options = run->options;
  auto clock = std::make_unique<engine::ManualClock>();
  engine::ManualClock& time = *clock;
  const std::unique_ptr<LevelSession> session = LevelSession::Start(options, std::move(clock), nullptr, error);
  if (!session) return state.SkipWithError(error.c_str());
  const auto target = engine::SdlOffscreenRenderer::Create({1280, 720}, error);
  if (!target) return state.SkipWithError(error.c_str());
  LevelDrawing drawing(*target, options.content);
  const auto step = [&] {
    time.Advance(engine::GameTime::kFixedDeltaTime);
    session->RunFrame();
  };
  while (session->Steps() < kFirstStep) step();
  // The pictures load from their files the first time they are drawn, as the level starts: not timed.
  drawing.DrawFrame(*session);

  std::vector<double> frameMs;
  for (auto _ : state) {
    step();
    const auto start = std::chrono::steady_clock::now();
    drawing.DrawFrame(*session);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(spent.count());
    frameMs.push_back(spent.count() * 1000.0);
  }
  std::sort(frameMs.begin(), frameMs.end());
  const double median = frameMs[frameMs.size() / 2];
  const double worst = frameMs.back();
  state.counters["median_ms"] = median;
  state.counters["worst_ms"] = worst;
  state.counters["median_share_of_budget"] = median / kBudgetMs;
  state.counters["worst_share_of_budget"] = worst / kBudgetMs;
}
BENCHMARK(BM_DrawFirstLevelFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
