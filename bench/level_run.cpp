// The first level as the game runs it: the build of the level (its files, object tree, runners, grid and
// figure), and the runner stepped through it by its recorded run (tests/runs), one fixed tick per frame, the
// level reloaded at the end of each run. Build time per build; time and heap allocations per step, which
// must stay 0 in steady running: after one whole run has grown every buffer, a step allocates nothing (the
// reload between runs and the step that ends a run are not counted). The level's trigger scripts run, as in
// the game.
//
// The hunt: a long generated level of 2,000 quads (an 80,000-unit roof, 1,949 ledges overhead in the grid cells
// the figures' boxes reach, and 50 trigger zones with five kinds of script) with the runner and four hunters
// that the zones make jump, stepped with its trigger scripts, the level reloaded before each stretch of
// kHuntSteps steps; time and heap allocations per step. Instructions per step come from callgrind, collecting
// only the stepping:
//   valgrind --tool=callgrind --toggle-collect='*StepHunt*' build/bin/bench_level_run
//       --benchmark_filter=BM_HuntStep --benchmark_min_time=0.0001
// and dividing the collected instructions by the steps stepped (one stretch of kHuntSteps).

#include <benchmark/benchmark.h>

#include <sstream>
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
#include "level/play/location.h"
#include "level/play/recorded_run.h"
#include "support/allocation_counter.h"
#include "support/level_content.h"
#include "triggers/level/trigger_level.h"

namespace {

using namespace freerun;

const std::string kRun = std::string(FREERUN_RUNS_DIR) + "/DOWNTOWN_STORY_01.classic.coins.json";

using bench::QuietServices;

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
    return LevelMainController::Init(services, nullptr, run->options.seed, &scripting);
  }

  std::string error;
  std::optional<RecordedRun> run;
  AnimationLibrary library;
  QuietServices services;
  TriggerScripting scripting;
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
    // The step that ends the run (the finish's win: its result and its delayed result screen) is not steady
    // running either.
    if (level->LastEnd() == RunEnd::None) allocations += freerun::bench::Allocations() - before;
  }
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["runs"] = runs;
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMicrosecond);

// --- The hunt ---------------------------------------------------------------------------------------------

constexpr const char* kHuntLevel = "BENCH_HUNT.xml";
constexpr int kHuntSteps = 5'000;
constexpr int kLedges = 1949;
constexpr int kZones = 50;

std::string Zone(int index, double x) {
  const std::string head = "<Trigger Name=\"Zone" + std::to_string(index) + "\" X=\"" + std::to_string(x) +
                           "\" Y=\"300\" Width=\"400\" Height=\"300\"><Content><Init>"
                           "<SetVariable Name=\"$Active\" Value=\"1\"/>";
  const std::string tail = "</Content></Trigger>\n";
  switch (index % 5) {
    case 0:  // the hunters jump here
      return head + "<SetVariable Name=\"$AI\" Value=\"1\"/></Init>"
             "<Loop Name=\"Jump\"><Events><Enter/></Events><Actions><Press Key=\"Up\" Model=\"_$Model\"/>"
             "</Actions></Loop>" + tail;
    case 1:  // the runner's count, its line and its keys
      return head + "<SetVariable Name=\"$AI\" Value=\"0\"/><SetVariable Name=\"count\" Value=\"0\"/>"
             "<SetVariable Name=\"last\" Value=\"0\"/></Init>"
             "<Loop Name=\"In\"><Events><Enter/></Events><Actions><AppendValue Name=\"count\" Value=\"1\"/></Actions></Loop>"
             "<Loop Name=\"Out\"><Events><Exit/></Events><Actions><SetVariable Name=\"last\" Value=\"{_count*2}\"/>"
             "</Actions></Loop>"
             "<Loop Name=\"Half\"><Events><Line Type=\"Vertical\" Position=\"200\"/></Events>"
             "<Conditions><Greater Value1=\"_count\" Value2=\"0\"/></Conditions>"
             "<Actions><SetVariable Name=\"last\" Value=\"1\"/></Actions></Loop>" + tail;
    case 2:  // a timer and a waiting chain, for every figure
      return head + "<SetVariable Name=\"a\" Value=\"0\"/></Init>"
             "<Loop Name=\"In\"><Events><Enter/></Events><Actions><SetTimer Frames=\"30\"/>"
             "<SetVariable Name=\"a\" Value=\"1\"/><Wait Frames=\"20\"/><SetVariable Name=\"a\" Value=\"0\"/></Actions></Loop>"
             "<Loop Name=\"Tick\"><Events><Timeout/></Events><Actions><AppendValue Name=\"a\" Value=\"1\"/></Actions></Loop>" +
             tail;
    case 3:  // seen by the camera
      return head + "<SetVariable Name=\"seen\" Value=\"0\"/></Init>"
             "<Loop Name=\"Show\"><Events><OnShow/></Events><Actions><SetVariable Name=\"seen\" Value=\"1\"/></Actions></Loop>"
             "<Loop Name=\"Hide\"><Events><OnHide/></Events><Actions><SetVariable Name=\"seen\" Value=\"0\"/></Actions></Loop>" +
             tail;
    default:  // a watched value
      return head + "<SetVariable Name=\"$AI\" Value=\"0\"/><SetVariable Name=\"ticks\" Value=\"0\"/></Init>"
             "<Loop Name=\"Moved\"><Events><ValueChange Value=\"?getModel[Runner].worldPositionX\"/></Events>"
             "<Actions><AppendValue Name=\"ticks\" Value=\"1\"/></Actions></Loop>" + tail;
  }
}

// A content root with the game's moves and models and the generated level; removed with the object.
struct HuntContent {
  HuntContent() {
    content.Write("BENCH_PIECES.xml", "<Root><Objects/><Sets/></Root>\n");
    std::ostringstream level;
    level << "<Root><Sets><Objects FileName=\"BENCH_PIECES.xml\"/></Sets><Coins Value=\"0\"/><Models>"
             "<Player Name=\"Runner\" BirthSpawn=\"Start\" Type=\"true\" Skins=\"1\"/>";
    for (int i = 1; i <= 4; ++i) {
      level << "<Bot Name=\"Hunter" << i << "\" BirthSpawn=\"H" << i << "\" AI=\"1\" Murders=\"Runner\" Skins=\"1\"/>";
    }
    level << "</Models><Music Name=\"music_test\"/><Track><Street Factor=\"1\"><Content>\n"
             "<Spawn Name=\"Start\" X=\"160\" Y=\"505.76\" Animation=\"JumpOff|0\"/>"
             "<Camera Name=\"StartCamera\" X=\"150\" Y=\"450\"/>\n";
    for (int i = 1; i <= 4; ++i) {
      level << "<Spawn Name=\"H" << i << "\" X=\"" << 160 - 300 * i << "\" Y=\"505.76\" Animation=\"JumpOff|0\"/>";
    }
    // The start zone makes the camera follow the runner.
    level << "<Trigger Name=\"Zone0\" X=\"0\" Y=\"0\" Width=\"400\" Height=\"600\"><Content><Init>"
             "<SetVariable Name=\"$Active\" Value=\"1\"/><SetVariable Name=\"$AI\" Value=\"0\"/></Init>"
             "<Loop Name=\"Follow\"><Events><Enter/></Events><Actions><Camera Follow=\"_$Model\"/></Actions></Loop>"
             "</Content></Trigger>\n";
    level << "<Platform ClassName=\"roof\" X=\"-1400\" Y=\"600\" Width=\"80000\" Height=\"800\"/>\n";
    // Above the heads (a jump rises about 70) but in the grid cells the figures' boxes reach.
    for (int i = 0; i < kLedges; ++i) {
      level << "<Platform ClassName=\"ledge\" X=\"" << -1400 + i * 40 << "\" Y=\"250\" Width=\"30\" Height=\"20\"/>\n";
    }
    for (int i = 1; i < kZones; ++i) level << Zone(i, 600 + i * 1600.0);
    level << "</Content></Street></Track></Root>\n";
    content.Write(kHuntLevel, level.str());
  }
  bench::LevelContent content{"hunt"};
};

// Kept out of line, so callgrind can collect the stepping alone (--toggle-collect='*StepHunt*').
__attribute__((noinline)) void StepHunt(engine::ManualClock& clock, engine::Engine& engine, LevelMainController& level,
                                       int steps) {
  for (int i = 0; i < steps; ++i) {
    if (level.pauseRender()) level.SetPauseRender(false);
    clock.Advance(engine::GameTime::kFixedDeltaTime);
    engine.RunFrame();
  }
}

void BM_HuntStep(benchmark::State& state) {
  HuntContent content;
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  ResourceManager::SetRoot(content.content.Root());
  AnimationLibrary library;
  if (!library.Loader().Init()) return state.SkipWithError("the content's moves did not load");
  library.LoadAllFrames();
  QuietServices services;
  services.selection.locationFile = kHuntLevel;
  auto owned = std::make_unique<engine::ManualClock>();
  engine::ManualClock& clock = *owned;
  engine::Engine engine(std::move(owned));
  TriggerScripting scripting;
  std::unique_ptr<LevelMainController> level = LevelMainController::Init(services, nullptr, 1, &scripting);
  if (!level->IsBuilt()) return state.SkipWithError("the hunt level did not build");
  if (level->Location()->Sets().QuadsAll.size() != 1 + kLedges + kZones) {
    return state.SkipWithError("the hunt level does not hold 2,000 quads");
  }
  LevelMainController* running = level.get();
  engine.Hooks().onFixedTick = [running] { running->Render(); };
  long long allocations = 0;
  for (auto _ : state) {
    // Every iteration runs the same stretch of the level from its start.
    state.PauseTiming();
    running->Reload();
    state.ResumeTiming();
    const long long before = bench::Allocations();
    StepHunt(clock, engine, *running, kHuntSteps);
    allocations += bench::Allocations() - before;
    benchmark::DoNotOptimize(running->FrameCount());
  }
  const double steps = static_cast<double>(state.iterations() * kHuntSteps);
  state.SetItemsProcessed(state.iterations() * kHuntSteps);
  state.counters["time_per_step"] = benchmark::Counter(steps, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  engine.Hooks().onFixedTick = nullptr;
  state.counters["allocations_per_step"] = static_cast<double>(allocations) / steps;
  // Runs that ended (a catch, a fall) before the stretch was over.
  long long ends = 0;
  for (const auto& event : services.events) ends += event.value == "Reload";
  state.counters["failed_runs"] = static_cast<double>(ends - state.iterations());
}
BENCHMARK(BM_HuntStep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
