#pragma once
// What a benchmark that plays levels through the running level stands on: a content folder of its levels,
// the game's moves and frames, an engine on a manual clock, the level's scripting and quiet services; and
// the counters such a benchmark reports (the log's bytes, the process's memory).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "character/animation/animation_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "level/play/level_main_controller.h"
#include "level_content.h"
#include "triggers/level/trigger_level.h"

namespace freerun::bench {

inline constexpr int kSteps = 600;
inline constexpr const char* kLevel = "BENCH_WORK.xml";
inline constexpr const char* kNoPieces = "<Root><Objects/><Sets/></Root>\n";

// The log's bytes since `log` was made, per iteration of `state`.
inline double LoggedPerIteration(const engine::LogCapture& log, const benchmark::State& state) {
  std::size_t logged = 0;
  for (const engine::LogRecord& record : log.Records()) logged += record.text.size() + 1;
  return static_cast<double>(logged) / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// The resident memory of the process, in MB.
inline double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// What the runs stand on: a content folder of the benchmark's levels with `files` written beside the empty
// TRIG_PIECES.xml the levels name, the game's moves and frames, an engine on a manual clock, the level's
// scripting and quiet services naming kLevel; the log is captured from the start.
class Rig {
 public:
  Rig(const char* name, const std::vector<std::pair<std::string, std::string>>& files) : content_(name) {
    content_.Write("TRIG_PIECES.xml", kNoPieces);
    for (const auto& [file, text] : files) content_.Write(file, text);
    ResourceManager::SetRoot(content_.Root());
    loaded_ = library_.Loader().Init();
    if (loaded_) library_.LoadAllFrames();
    auto owned = std::make_unique<engine::ManualClock>();
    clock_ = owned.get();
    engine_ = std::make_unique<engine::Engine>(std::move(owned));
    // Made after the content root is set: it reads that root's templates file.
    scripting_ = std::make_unique<TriggerScripting>();
    services_.selection.locationFile = kLevel;
  }
  ~Rig() { ResourceManager::SetRoot({}); }
  Rig(const Rig&) = delete;
  Rig& operator=(const Rig&) = delete;

  // The moves and their frames loaded.
  bool Loaded() const { return loaded_; }
  // The content folder.
  const std::filesystem::path& Root() const { return content_.Root(); }
  std::unique_ptr<LevelMainController> Build() {
    return LevelMainController::Init(services_, nullptr, 1, scripting_.get());
  }
  // Plays `level` kSteps steps, calling `afterStep` with each step's number after it.
  void Play(LevelMainController& level, const std::function<void(int)>& afterStep = {}) {
    LevelMainController* running = &level;
    engine_->Hooks().onFixedTick = [running] { running->Render(); };
    for (int step = 0; step < kSteps; ++step) {
      clock_->Advance(engine::GameTime::kFixedDeltaTime);
      engine_->RunFrame();
      if (afterStep) afterStep(step);
    }
    engine_->Hooks().onFixedTick = nullptr;
  }
  // The log's bytes since the rig was made, per iteration of `state`.
  double LogBytesPerIteration(const benchmark::State& state) const { return LoggedPerIteration(log_, state); }

 private:
  LevelContent content_;
  engine::LogCapture log_;
  AnimationLibrary library_;
  bool loaded_ = false;
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<TriggerScripting> scripting_;
  QuietServices services_;
};

}  // namespace freerun::bench
