/*
 * Plays a level without a screen and turns the run into one JSON object. Control goes from
 * SimulationMain, which parses the arguments, through RunSimulation, which opens a LevelSimulator,
 * to Run, which builds the level in an engine of its own and advances it by hand one fixed step at
 * a time. Failures travel back as an empty result with the `error` string filled, and
 * SimulationMain alone prints them and picks the exit code. A simulator needs its moves library to
 * be the current one whenever Run is called.
 */
#include "level/play/level_simulation.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>

#include "character/animation/animation_library.h"
#include "character/input/key_variables.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_scene_controller.h"
#include "level/play/level_services.h"
#include "level/play/location.h"
#include "level/play/playable_level.h"

namespace freerun {

namespace {

// Appended to several argument errors as well as the help, so the option names here have to match
// the ones ParseSimulationArguments accepts.
constexpr std::string_view kUsage =
    "usage: freerun-sim --content DIR --level FILE [--mode classic|hunter] [--seed N] "
    "[--keys \"STEP:KEY,...\"] [--steps N] [--data DIR]";
// The limits are plain text: they have to be changed together with kDefaultSteps and kMaxSteps,
// and the exit codes with SimulationMain.
constexpr std::string_view kHelp =
    "Plays the level headless from the key script (Up, Down, Left or Right pressed at each STEP) for at most\n"
    "--steps steps (default 3600, at most 216000: an hour of play) and prints the run as one JSON object.\n"
    "Content missing a file the run needs (the level, its build and object files, the templates its scripts\n"
    "use, a model, the moves or a frame file) is refused in one line naming the file, before any step.\n"
    "Exit 0: played; 1: the content or the level cannot be played; 2: bad arguments.";

// The whole text must be one decimal number: from_chars skips no spaces and takes no sign for an
// unsigned value, so "", "-1", " 5" and "12a" give nothing, and so does 4294967296, which does not
// fit 32 bits.
std::optional<std::uint32_t> ParseCount(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// FNV-1a over the bytes of every figure's name, state and node positions, in level order.
class StateHash {
 public:
  // The result depends on the order of the bytes, so callers must add things in a fixed order. The
  // product wraps modulo 2^64, which unsigned arithmetic defines.
  void Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) value_ = (value_ ^ bytes[i]) * 1099511628211ull;
  }
  // The exact bits are hashed with no tolerance: two runs match only when their positions are
  // identical, not merely close.
  void Add(double value) {
    if (value == 0) value = 0;  // -0 and 0 are the same position
    Add(&value, sizeof value);
  }
  std::string Hex() const {
    // Sixteen digits, zero-padded, and the terminator.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
    return text;
  }

 private:
  std::uint64_t value_ = 14695981039346656037ull;
};

std::string FiguresHash(const Location& location) {
  StateHash hash;
  for (const ModelHuman* model : location.Models()) {
    hash.Add(model->Name().data(), model->Name().size());
    const unsigned char flags[] = {model->IsEnabled(), model->IsDeath(), model->IsPhysics()};
    hash.Add(flags, sizeof flags);
    // A figure without a model object still counts through its name and flags.
    if (!model->ModelObject()) continue;
    for (const ModelNode* node : model->ModelObject()->Nodes()) {
      hash.Add(node->Start->X);
      hash.Add(node->Start->Y);
    }
  }
  return hash.Hex();
}

// The ordered JSON type keeps the keys in the order they are assigned here; Run appends the
// messages after them. Without a player the position is null and the counts are 0, so the keys are
// present in every report.
nlohmann::ordered_json Report(const LevelMainController& level, std::uint32_t steps) {
  nlohmann::ordered_json report;
  report["result"] = RunEndName(level.LastEnd());
  report["steps"] = steps;
  const ModelHuman* player = level.UserModel();
  const ModelNode* centre = player && player->ModelObject() ? player->ModelObject()->CenterOfMassNode() : nullptr;
  report["centerOfMass"] = centre ? nlohmann::ordered_json{{"x", centre->Start->X}, {"y", centre->Start->Y}}
                                  : nlohmann::ordered_json(nullptr);
  report["coins"] = player ? player->controllerStatistics().coinsCollected() : 0;
  report["bonuses"] = player ? player->collectedBonusesCount() : 0;
  report["tricks"] = player ? player->collectedTricksCount() : 0;
  report["stateHash"] = FiguresHash(*level.Location());
  return report;
}

std::string ColorText(const Color& color) {
  const auto channel = [](float value) {
    const float clamped = value < 0 ? 0.0f : (value > 1 ? 1.0f : value);
    return static_cast<unsigned>(clamped * 255.0f + 0.5f);
  };
  char text[9];
  std::snprintf(text, sizeof text, "%02X%02X%02X%02X", channel(color.r), channel(color.g), channel(color.b),
                channel(color.a));
  return text;
}

// The messages the services recorded, each with the step it came in.
nlohmann::ordered_json Messages(const HeadlessLevelServices& services) {
  nlohmann::ordered_json messages = nlohmann::ordered_json::array();
  for (const HeadlessLevelServices::Message& message : services.messages) {
    nlohmann::ordered_json entry{{"step", message.step}, {"kind", message.kind}, {"text", message.text}};
    // Only these two kinds carry extra fields; any other kind keeps just step, kind and text.
    if (message.kind == "message") {
      entry["frames"] = message.frames;
      entry["color"] = ColorText(message.color);
    } else if (message.kind == "hint") {
      entry["key"] = message.key;
    }
    messages.push_back(std::move(entry));
  }
  return messages;
}

}  // namespace

// "10:Up,5:Left" gives Left at 5, then Up at 10. An empty script is valid and gives no keys, while
// one bad entry refuses the whole script.
std::optional<std::vector<SimulationKey>> ParseSimulationKeys(std::string_view script, std::string& error) {
  std::vector<SimulationKey> keys;
  while (!script.empty()) {
    const std::size_t comma = script.find(',');
    const std::string_view entry = script.substr(0, comma);
    // What follows the comma is the next round's script. A trailing comma leaves it empty and ends
    // the loop, but an empty entry before another comma, as in "5:Up,,6:Down", has no colon and is
    // refused.
    script = comma == std::string_view::npos ? std::string_view() : script.substr(comma + 1);
    const std::size_t colon = entry.find(':');
    const std::optional<std::uint32_t> step =
        colon == std::string_view::npos ? std::nullopt : ParseCount(entry.substr(0, colon));
    const Key key = colon == std::string_view::npos ? Key::None : KeyVariables::Parse(entry.substr(colon + 1));
    if (!step || key == Key::None) {
      error = "bad key \"" + std::string(entry) + "\" in --keys: expected STEP:KEY with KEY Up, Down, Left or Right";
      return std::nullopt;
    }
    keys.push_back({*step, key});
  }
  // Run walks the keys once with a single iterator, so a later step placed before an earlier one
  // would hold the earlier one back.
  std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.step < b.step; });
  return keys;
}

const char* RunEndName(RunEnd end) {
  switch (end) {
    case RunEnd::Win:
      return "win";
    case RunEnd::Death:
      return "death";
    case RunEnd::Loss:
      return "loss";
    case RunEnd::Arrest:
      return "arrest";
    case RunEnd::Murder:
      return "murder";
    case RunEnd::None:
      // Leaves the switch to share the final return with any value that has no case.
      break;
  }
  return "none";
}

// Arguments are read in name and value pairs, and a repeated option replaces its earlier value.
std::optional<SimulationOptions> ParseSimulationArguments(std::span<const std::string> args, std::string& error) {
  SimulationOptions options;
  bool hasContent = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    // Names are checked before values, so an unknown last argument is reported as unknown rather
    // than as lacking a value.
    if (name != "--content" && name != "--level" && name != "--mode" && name != "--seed" && name != "--keys" &&
        name != "--steps" && name != "--data") {
      error = "unknown argument \"" + name + "\"\n" + std::string(kUsage);
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = name + " needs a value\n" + std::string(kUsage);
      return std::nullopt;
    }
    const std::string& value = args[++i];
    if (name == "--content") {
      options.content = value;
      hasContent = true;
    } else if (name == "--level") {
      options.level = value;
    } else if (name == "--data") {
      // An empty folder is what tells Run to play without a save, so it cannot be accepted as a
      // value.
      if (value.empty()) {
        error = "--data needs a folder";
        return std::nullopt;
      }
      options.data = value;
    } else if (name == "--mode") {
      if (value != "classic" && value != "hunter") {
        error = "bad --mode \"" + value + "\": expected classic or hunter";
        return std::nullopt;
      }
      options.hunterMode = value == "hunter";
    } else if (name == "--seed" || name == "--steps") {
      // A seed may use the full 32 bits; for steps 216000 passes and 216001 is refused. Zero steps
      // is valid: the level is built and reported unplayed.
      const std::uint32_t most = name == "--seed" ? UINT32_MAX : SimulationOptions::kMaxSteps;
      const std::optional<std::uint32_t> number = ParseCount(value);
      if (!number || *number > most) {
        error = "bad " + name + " \"" + value + "\": expected a whole number from 0 to " + std::to_string(most);
        return std::nullopt;
      }
      (name == "--seed" ? options.seed : options.steps) = *number;
    } else {
      std::optional<std::vector<SimulationKey>> keys = ParseSimulationKeys(value, error);
      if (!keys) return std::nullopt;
      options.keys = std::move(*keys);
    }
  }
  // The content option has a default, so its value cannot show whether it was given; the flag
  // does. An empty level name counts as missing.
  if (!hasContent || options.level.empty()) {
    error = std::string(hasContent ? "--level" : "--content") + " is required\n" + std::string(kUsage);
    return std::nullopt;
  }
  return options;
}

LevelSimulator::LevelSimulator(std::filesystem::path content)
    : content_(std::move(content)), library_(std::make_unique<AnimationLibrary>()) {}

// Defined here, where AnimationLibrary is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
LevelSimulator::~LevelSimulator() = default;

std::unique_ptr<LevelSimulator> LevelSimulator::Open(const std::filesystem::path& content, std::string& error) {
  std::error_code ec;
  // The error_code overload does not throw, so a path that cannot be examined is reported like a
  // missing one.
  if (!std::filesystem::is_directory(content, ec)) {
    error = "content folder \"" + content.string() + "\" does not exist";
    return nullptr;
  }
  const ContentRootScope root(content);
  // The constructor is private, which make_unique could not call.
  std::unique_ptr<LevelSimulator> simulator(new LevelSimulator(content));
  if (!LoadMovesAndFrames(*simulator->library_, content, error)) return nullptr;
  return simulator;
}

// Services, clock and engine are made anew for each call, so runs of one simulator share only its
// content root and moves library.
std::optional<nlohmann::ordered_json> LevelSimulator::Run(const SimulationOptions& options, std::string& error,
                                                          const SimulationServicesFactory& makeServices,
                                                          LevelScriptingFactory* scripting,
                                                          const SimulationObserver& observe) const {
  if (!CheckLevelFile(content_, options.level, error)) return std::nullopt;
  // The moves are reached through the current library, which is the newest made.
  if (AnimationLibrary::Current() != library_.get()) {
    error = "the simulator's moves are no longer the current ones: another moves library was made after it";
    return std::nullopt;
  }
  // Stays in force until the function returns, covering the services factory, the build and every
  // step.
  const ContentRootScope root(content_);

  // Before the engine, so the scene (and the level) still find them while the engine tears down.
  std::unique_ptr<LevelServices> services;
  if (options.data.empty()) {
    auto headless = std::make_unique<HeadlessLevelServices>(LevelSelection{options.level, options.hunterMode});
    headless->OwnStartingTricks();
    services = std::move(headless);
  } else if (!makeServices) {
    error = "--data is not supported by this program";
    return std::nullopt;
  } else if (!(services = makeServices(options, error))) {
    // The message is the one the factory left in `error`.
    return std::nullopt;
  }
  auto clock = std::make_unique<engine::ManualClock>();
  // Taken before the clock is moved into the engine; moving the pointer leaves the clock itself in
  // place, so the reference holds while the engine lives.
  engine::ManualClock& time = *clock;
  engine::Engine engine(std::move(clock));
  engine::Object& sceneRoot = engine.CreateObject("Level");
  sceneRoot.AddComponent<LevelSceneController>(*services, options.seed, nullptr, nullptr, scripting);
  // A frame without time: the scene starts and builds the level, no step yet.
  if (!BuildPlayableLevel([&engine] { engine.RunFrame(); }, options.level, error)) return std::nullopt;
  LevelMainController* level = LevelMainController::current();

  // Services that record nothing give an empty list.
  auto* recording = dynamic_cast<HeadlessLevelServices*>(services.get());
  std::uint32_t steps = 0;
  // The observer sees the built level at step 0 and may stop the run before any key or step; a
  // report is still made.
  bool watching = !observe || observe(*level, steps);
  auto nextKey = options.keys.begin();
  while (watching && steps < options.steps && level->LastEnd() == RunEnd::None) {
    // Presses every key that is due before the step is played: a key at 0 comes before the first
    // step, a key at 5 after five steps and before the sixth. Keys at or past the step limit are
    // not reached.
    for (; nextKey != options.keys.end() && nextKey->step <= steps; ++nextKey) {
      level->KeysVariables(KeyVariables(nextKey->key));
    }
    // The clock moves only here, by exactly one fixed step per frame, which keeps the run
    // independent of real time.
    time.Advance(engine::GameTime::kFixedDeltaTime);
    engine.RunFrame();
    ++steps;
    // What comes from here to the end of the next step is stamped with that step's number.
    if (recording) recording->recordStep = steps;
    watching = !observe || observe(*level, steps);
  }
  nlohmann::ordered_json report = Report(*level, steps);
  report["messages"] = recording ? Messages(*recording) : nlohmann::ordered_json::array();
  // The services keep a bounded record: what they left out is counted.
  report["messagesLeftOut"] = recording ? recording->messagesLeftOut : 0;
  // The report already holds its own values, so the scene can go while the engine, services and
  // content root still exist.
  sceneRoot.DestroyImmediate();
  return report;
}

std::optional<nlohmann::ordered_json> RunSimulation(const SimulationOptions& options, std::string& error,
                                                    const SimulationServicesFactory& makeServices,
                                                    LevelScriptingFactory* scripting) {
  // The level file is looked for before the moves are read, so a wrong name is the message, not the moves.
  if (!CheckLevelFile(options.content, options.level, error)) return std::nullopt;
  const std::unique_ptr<LevelSimulator> simulator = LevelSimulator::Open(options.content, error);
  if (!simulator) return std::nullopt;
  // Run checks the level file again because it can also be called directly, with a different level
  // each time.
  return simulator->Run(options, error, makeServices, scripting);
}

int SimulationMain(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const SimulationServicesFactory& services, LevelScriptingFactory* scripting) {
  // Looked for before parsing, so it wins wherever it stands, even beside bad arguments.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    out << kUsage << "\n\n" << kHelp << "\n";
    return 0;
  }
  std::string error;
  const std::optional<SimulationOptions> options = ParseSimulationArguments(args, error);
  if (!options) {
    err << "freerun-sim: " << error << "\n";
    return 2;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  const std::optional<nlohmann::ordered_json> report = RunSimulation(*options, error, services, scripting);
  if (!report) {
    err << "freerun-sim: " << error << "\n";
    return 1;
  }
  // Without an indent argument dump writes everything on a single line.
  out << report->dump() << "\n";
  return 0;
}

}  // namespace freerun
