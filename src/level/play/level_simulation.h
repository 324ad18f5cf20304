#pragma once
// The headless level runner behind freerun-sim: builds a level from a content root, presses each key of a
// script at its step, steps until the run ends or a step limit passes, and reports the outcome as one JSON
// object. The same content, seed and key script give the same report, step for step.
//
//   freerun-sim --content DIR --level FILE [--mode classic|hunter] [--seed N] [--keys "STEP:KEY,..."] [--steps N]
//               [--data DIR]
//
// --steps is at most SimulationOptions::kMaxSteps (an hour of play).
//
// With --data the run plays against the player's save in DIR (read at the start, written as the game writes
// it); the services for that come from the layer above, through a factory. The level's trigger scripts
// come from above too (a LevelScriptingFactory); without one the trigger zones have no scripts.
//
// The report: result, steps, centerOfMass, coins, bonuses, tricks, stateHash, then messages: every scripted
// message, tutorial hint and sound the run gave, in order, each with the step it came in (numbered as the
// key script numbers them), up to the services' bound on their record (HeadlessLevelServices::kRecords
// entries and kMessageBytes of text, shared fairly among the zones that fill it); then messagesLeftOut: how
// many more the run gave.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/input/key.h"
#include "level/play/level_services.h"

namespace freerun {

class AnimationLibrary;
class LevelMainController;
class LevelScriptingFactory;
enum class RunEnd;

struct SimulationKey {
  std::uint32_t step = 0;
  Key key = Key::None;
};

struct SimulationOptions {
  static constexpr std::uint32_t kDefaultSteps = 3600;
  // The longest run a command line may ask for: an hour of play.
  static constexpr std::uint32_t kMaxSteps = 216000;

  std::filesystem::path content = "content";
  std::string level;
  bool hunterMode = false;
  std::uint32_t seed = 0;
  // In step order (a stable sort keeps the script's order within a step).
  std::vector<SimulationKey> keys;
  std::uint32_t steps = kDefaultSteps;
  // The data folder of the save; empty: the run uses no save.
  std::filesystem::path data;
};

// Makes the services a run with a save plays against, after the content root is set; nothing, with `error`
// set, when they cannot be made.
using SimulationServicesFactory =
    std::function<std::unique_ptr<LevelServices>(const SimulationOptions& options, std::string& error)>;

// A key script "STEP:KEY,..." (KEY Up, Down, Left or Right) in step order, a stable sort keeping the script's
// order within a step; nothing, with `error` naming the bad entry, for a malformed one.
std::optional<std::vector<SimulationKey>> ParseSimulationKeys(std::string_view script, std::string& error);

// The report's name of a run's end: win, death, loss, arrest, murder or none.
const char* RunEndName(RunEnd end);

// Called once the level is built (steps 0) and after every step, with the running level and the steps played;
// false ends the run there, and the report says what the level had come to by then.
using SimulationObserver = std::function<bool(const LevelMainController& level, std::uint32_t steps)>;

// Plays any number of runs under one content root, reading its moves file and frame files once for all of
// them (a search plays thousands of runs of one level). Each run is the same as RunSimulation's, step for
// step: the moves and frames are only read during a run, never changed. Its moves are the current ones until
// another moves library is made (a RunSimulation, say); it plays no run after that.
class LevelSimulator {
 public:
  // Reads the moves and frames under `content`; nothing, with `error` set, when the folder does not exist, its
  // moves cannot be read or a frame file they name is missing or damaged.
  static std::unique_ptr<LevelSimulator> Open(const std::filesystem::path& content, std::string& error);
  ~LevelSimulator();
  LevelSimulator(const LevelSimulator&) = delete;
  LevelSimulator& operator=(const LevelSimulator&) = delete;

  const std::filesystem::path& Content() const { return content_; }

  // Plays `options` (its content root is this simulator's, whatever options.content says) as RunSimulation
  // does, `scripting` (may be null) making the level's trigger scripts; `observe`, when given, watches every step and may end the run early. Nothing, with `error` set,
  // when the level cannot be played or the simulator's moves are no longer current.
  std::optional<nlohmann::ordered_json> Run(const SimulationOptions& options, std::string& error,
                                            const SimulationServicesFactory& services = {},
                                            LevelScriptingFactory* scripting = nullptr,
                                            const SimulationObserver& observe = {}) const;

 private:
  explicit LevelSimulator(std::filesystem::path content);

  std::filesystem::path content_;
  std::unique_ptr<AnimationLibrary> library_;
};

// The options of a command line without the program name; nothing, with `error` set, for a bad one (--steps
// past kMaxSteps is one).
std::optional<SimulationOptions> ParseSimulationArguments(std::span<const std::string> args, std::string& error);

// Runs the level; the report, or nothing with `error` set when the content or the level cannot be read.
// A run with a data folder needs `services`.
// `scripting` (may be null) makes the level's trigger scripts.
std::optional<nlohmann::ordered_json> RunSimulation(const SimulationOptions& options, std::string& error,
                                                    const SimulationServicesFactory& services = {},
                                                    LevelScriptingFactory* scripting = nullptr);

// The whole tool: the report on `out` and exit code 0, or a message on `err` and a non-zero code.
int SimulationMain(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const SimulationServicesFactory& services = {}, LevelScriptingFactory* scripting = nullptr);

}  // namespace freerun
