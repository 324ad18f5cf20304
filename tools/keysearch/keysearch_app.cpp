/*
 * Turns a command line into a search for key timings and reports what came of it. Flags, or a
 * recorded run file being remade, are parsed into one options object; the output place is tried;
 * the search then plays the level through a probe, and the script it returns is replayed once in
 * full. A run file is written when that replay agrees with the search and falls short of nothing
 * the remade run expected. The replay's result and counts, not the search's, go into both the file
 * and the JSON summary. Failing steps describe themselves in a shared `error` string, which the
 * main function prints before it picks the exit code.
 */
#include "keysearch_app.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "level_probe.h"
#include "triggers/level/trigger_level.h"

namespace freerun::keysearch {

namespace {

// The line starting with "Searches" also ends the short usage shown with argument errors:
// ParseKeysearchArguments cuts the text just before it. If that line began with another word,
// those errors would carry the whole help text.
constexpr std::string_view kUsage =
    "usage: keysearch --content DIR --level FILE [--mode classic|hunter] [--seed N] [--steps N]\n"
    "                 [--goal win|fail] [--collect coins,bonuses,tricks] [--out FILE] [--budget SECONDS]\n"
    "       keysearch --content DIR --remake RUN_FILE [--collect ...] [--out FILE] [--budget SECONDS]\n"
    "Searches the key timings of a level over the simulator for a script whose run wins (collecting as many of\n"
    "the items named by --collect as it can) or fails, and writes it as a recorded run with --out.\n"
    "--remake plays the level, mode, seed and steps of a recorded run again, searches for the same result\n"
    "(a win collects every kind of item unless --collect says otherwise; a failure is the same failure, a\n"
    "death a death, a murder a murder, collecting at least what the file expects), starting from the file's\n"
    "own keys while they still come to it, and rewrites the file, unless the new run would collect less\n"
    "than the file expects. --out's folder is checked first (--out naming a folder is refused).\n"
    "  --steps N      the longest run, in steps (default 3600, at most 216000)\n"
    "  --budget S     seconds of searching (default 120); the search stops with what it has\n"
    "  --spacing N, --window N, --beam N\n"
    "                 steps between decision points (4), steps before a run's end tried first (120),\n"
    "                 scripts repaired per round (2)\n"
    "Progress goes to stderr, a JSON summary to stdout. Exit 0: found; 1: not found or the level cannot be\n"
    "played; 2: bad arguments or an --out that cannot be written.";

// Takes plain decimal digits that fill the whole text. "12x" stops at the x and gives none, as do
// "-1", " 5" and the overflowing "4294967296". Zero passes here, so callers that need at least one
// step refuse it themselves.
std::optional<std::uint32_t> ParseWhole(const std::string& text) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<double> ParseSeconds(const std::string& text) {
  double value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Written as !(value > 0) so that NaN, which from_chars accepts as "nan", is refused along with
  // zero and negative numbers. The upper bound of one day also catches "inf".
  if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !(value > 0) || value > 86400) {
    return std::nullopt;
  }
  return value;
}

// Reads names separated by commas, in whatever order; a repeated name just sets its flag again. An
// empty text is not an error here but gives a Collect with nothing set, which the caller refuses
// through Any(). An unknown or empty name, as in ",coins", gives none.
std::optional<Collect> ParseCollect(std::string_view text) {
  Collect collect;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    // The last name has no comma after it and needs its own case: npos + 1 wraps to 0, so substr
    // would hand back the same text and the loop would not end.
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (name == "coins") {
      collect.coins = true;
    } else if (name == "bonuses") {
      collect.bonuses = true;
    } else if (name == "tricks") {
      collect.tricks = true;
    } else {
      return std::nullopt;
    }
  }
  return collect;
}

const char* ModeName(const SimulationOptions& level) { return level.hunterMode ? "hunter" : "classic"; }

// Beside the file and renamed over it, so a failed write never leaves half a run.
std::filesystem::path TemporaryBeside(const std::filesystem::path& path) { return path.string() + ".tmp"; }

// Whether the file can be written where it is to go, tried before a search that may take minutes.
bool CanWriteBeside(const std::filesystem::path& path, std::string& error) {
  std::error_code ec;
  // The overload with an error code answers false for a path that does not exist yet, the usual
  // case for a new run file, instead of throwing.
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot write --out \"" + path.string() + "\": it is a folder; name the run file to write";
    return false;
  }
  // The trial goes to the temporary name, so a run file already at `path` is neither truncated nor
  // touched, whatever the search finds later.
  const std::filesystem::path temporary = TemporaryBeside(path);
  // The stream lives only within this expression, so the file is closed before it is removed;
  // Windows does not delete a file that is still open this way.
  const bool writable = static_cast<bool>(std::ofstream(temporary, std::ios::binary | std::ios::trunc));
  std::filesystem::remove(temporary, ec);
  if (!writable) error = "cannot write --out \"" + path.string() + "\": its folder is missing or not writable";
  return writable;
}

bool WriteFile(const std::filesystem::path& path, const std::string& text, std::string& error) {
  const std::filesystem::path temporary = TemporaryBeside(path);
  {
    // The inner scope closes the stream before the rename below, since an open file cannot be
    // renamed on Windows.
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << text;
    // Text still in the buffer has not failed yet, so the stream is flushed before its state is
    // checked; a full disk would otherwise go unnoticed until after the check.
    file.flush();
    if (!file) {
      error = "cannot write \"" + temporary.string() + "\"";
      return false;
    }
  }
  std::error_code ec;
  // An existing file at `path` is replaced in this one step, so a reader finds the old run or the
  // new one.
  std::filesystem::rename(temporary, path, ec);
  if (ec) {
    std::filesystem::remove(temporary, ec);
    error = "cannot write \"" + path.string() + "\"";
    return false;
  }
  return true;
}

// What a recorded run file asks for.
struct RunFile {
  SimulationOptions level;
  // Kept as the file words it; the caller decides whether it is a result that can be searched for.
  std::string result;
  KeyScript keys;
  // The least the run must collect, taken from "expect". A bound the file leaves out stays 0 and
  // asks for nothing.
  int coins = 0;
  int bonuses = 0;
  int tricks = 0;
};

// The members of a recorded run that a remake keeps; none, with `error` naming the file, for a file that
// cannot be read or lacks them. The level, mode, seed and steps are checked as freerun-sim checks them.
std::optional<RunFile> ReadRunFile(const std::filesystem::path& path, const std::string& content,
                                   std::string& error) {
  const std::string name = "run \"" + path.string() + "\": ";
  // A folder opens as a stream on Linux, and reading it throws.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    error = name + "is a folder, not a run file";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = name + "cannot be opened";
    return std::nullopt;
  }
  // Parsing without exceptions gives a discarded value for malformed text. That is not an object
  // either, so the next check covers both broken JSON and JSON of another kind.
  const nlohmann::json root = nlohmann::json::parse(in, nullptr, false);
  if (!root.is_object()) {
    error = name + "not a JSON object";
    return std::nullopt;
  }
  // A missing member takes the fallback if there is one. A member that is present with another
  // type gives none even then, so a wrong "mode" is reported instead of quietly becoming
  // "classic".
  const auto text = [&](const char* key, const char* fallback) -> std::optional<std::string> {
    const auto it = root.find(key);
    if (it == root.end() && fallback) return fallback;
    if (it == root.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
  };
  // Gives the number back as text, because it goes into an argument list: 3600 becomes "3600".
  // Negative and fractional numbers are not stored as unsigned by the JSON parser and are refused
  // here.
  const auto whole = [](const nlohmann::json& object, const char* key, const char* fallback)
      -> std::optional<std::string> {
    const auto it = object.find(key);
    if (it == object.end() && fallback) return fallback;
    if (it == object.end() || !it->is_number_unsigned()) return std::nullopt;
    return std::to_string(it->get<std::uint64_t>());
  };
  const auto expect = root.find("expect");
  const std::optional<std::string> level = text("level", nullptr);
  const std::optional<std::string> mode = text("mode", "classic");
  const std::optional<std::string> seed = whole(root, "seed", "0");
  const std::optional<std::string> steps = whole(root, "steps", nullptr);
  if (!level || !mode || !seed || !steps || expect == root.end() || !expect->is_object() ||
      !expect->contains("result") || !(*expect)["result"].is_string()) {
    error = name + "needs \"level\", \"steps\" and \"expect\" with its \"result\"";
    return std::nullopt;
  }
  // The file's values are laid out as a command line so that the simulator's own argument parser
  // applies its ranges to them, and the two tools cannot disagree on what is valid.
  const std::vector<std::string> args{"--content", content, "--level", *level, "--mode", *mode,
                                      "--seed",    *seed,   "--steps", *steps};
  std::optional<SimulationOptions> options = ParseSimulationArguments(args, error);
  if (!options) {
    // Keeps the first line of the parser's message. For a message of one line, find gives npos and
    // substr keeps it whole.
    error = name + error.substr(0, error.find('\n'));
    return std::nullopt;
  }
  const std::optional<std::string> keys = text("keys", "");
  // There are two ways to end without a script: "keys" is not a text, or it is a text the key
  // parser refuses. The message below tells them apart by whether `keys` holds a value. A file
  // without "keys" is read as an empty script.
  std::optional<std::vector<SimulationKey>> script = keys ? ParseSimulationKeys(*keys, error) : std::nullopt;
  if (!script) {
    error = name + (keys ? error : "\"keys\" must be a text");
    return std::nullopt;
  }
  RunFile run{std::move(*options), (*expect)["result"].get<std::string>(), std::move(*script)};
  // Pairs each member name with the field it fills. With "expect" holding just "coinsAtLeast": 30,
  // coins becomes 30 and the other two become 0. Values are capped at 1000000 before the cast, so
  // a huge number cannot overflow the int.
  for (auto [key, bound] : {std::pair{"coinsAtLeast", &run.coins}, std::pair{"bonusesAtLeast", &run.bonuses},
                            std::pair{"tricksAtLeast", &run.tricks}}) {
    const std::optional<std::string> value = whole(*expect, key, "0");
    if (!value) {
      error = name + "\"expect." + key + "\" must be a whole number";
      return std::nullopt;
    }
    *bound = static_cast<int>(std::min<std::uint64_t>(std::stoull(*value), 1000000));
  }
  return run;
}

// The run's result and what it collected, as freerun-sim reports them.
struct Outcome {
  std::string result;
  std::uint32_t steps = 0;
  int coins = 0;
  int bonuses = 0;
  int tricks = 0;

  // The report must hold all five members with these types: looking up a missing key in a const
  // JSON object does not add it, and get throws on a wrong type.
  explicit Outcome(const nlohmann::ordered_json& report)
      : result(report["result"].get<std::string>()),
        steps(report["steps"].get<std::uint32_t>()),
        coins(report["coins"].get<int>()),
        bonuses(report["bonuses"].get<int>()),
        tricks(report["tricks"].get<int>()) {}
  // The step is left out of the comparison: a replay that ends at another step with the same
  // result and counts still agrees.
  bool Same(const Playthrough& run) const {
    return result == run.result && coins == run.coins && bonuses == run.bonuses && tricks == run.tricks;
  }
  std::string Text() const {
    return result + " at step " + std::to_string(steps) + " with " + std::to_string(coins) + " coins, " +
           std::to_string(bonuses) + " bonus items, " + std::to_string(tricks) + " tricks";
  }
};

// What in `outcome` falls short of what the replaced run expected; empty when nothing does.
std::string ShortOf(const LevelTotals& old, const Outcome& outcome) {
  // Builds one phrase per shortfall, joined by "; ". With 30 coins and 2 bonus items expected and
  // 25 and 2 collected, the text is "25 coins instead of at least 30". Exactly meeting a bound is
  // enough.
  std::string shortOf;
  const auto add = [&](const char* what, int got, int bound) {
    if (got >= bound) return;
    shortOf += (shortOf.empty() ? "" : "; ") + std::to_string(got) + " " + what + " instead of at least " +
               std::to_string(bound);
  };
  add("coins", outcome.coins, old.coins);
  add("bonus items", outcome.bonuses, old.bonuses);
  add("tricks", outcome.tricks, old.tricks);
  return shortOf;
}

}  // namespace

// Works in three stages: split the arguments into names and values, take the level and goal from
// the run file or from the flags, then apply the settings shared by both ways. The last stage
// relies on the goal being settled by then.
std::optional<KeysearchOptions> ParseKeysearchArguments(std::span<const std::string> args, std::string& error) {
  const std::string usage(kUsage.substr(0, kUsage.find("\nSearches")));
  KeysearchOptions options;
  // Help wins over whatever else is on the line, bad arguments included. The other options are
  // left unfilled, so the caller must look at `help` before using them.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    options.help = true;
    return options;
  }
  static const std::vector<std::string> kKnown{"--content", "--level",  "--mode",    "--seed",   "--steps",
                                               "--goal",    "--collect", "--out",    "--budget", "--remake",
                                               "--spacing", "--window", "--beam"};
  // Values are gathered before they are interpreted, so the order of the flags does not matter and
  // clashing ones can be seen together.
  std::map<std::string, std::string, std::less<>> values;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    if (std::find(kKnown.begin(), kKnown.end(), name) == kKnown.end()) {
      error = "unknown argument \"" + name + "\"\n" + usage;
      return std::nullopt;
    }
    // A flag takes the next argument as its value whatever it looks like: in "--level --seed", the
    // level is "--seed".
    if (i + 1 >= args.size()) {
      error = name + " needs a value\n" + usage;
      return std::nullopt;
    }
    if (values.contains(name)) {
      error = name + " is given twice\n" + usage;
      return std::nullopt;
    }
    values[name] = args[++i];
  }
  // Guards the lookups below: operator[] on an absent name would insert an empty value, and the
  // flag would then count as given.
  const auto has = [&](const char* name) { return values.contains(name); };
  if (!has("--content")) {
    error = "--content is required\n" + usage;
    return std::nullopt;
  }
  // This reference stays valid while other entries are read or added, as std::map does not move
  // its elements.
  const std::string& content = values["--content"];

  if (has("--remake")) {
    for (const char* name : {"--level", "--mode", "--seed", "--steps", "--goal"}) {
      if (has(name)) {
        error = std::string(name) + " cannot be used with --remake: the run file gives it\n" + usage;
        return std::nullopt;
      }
    }
    options.remake = values["--remake"];
    std::optional<RunFile> run = ReadRunFile(options.remake, content, error);
    if (!run) return std::nullopt;
    if (run->result != "win" && !IsFailure(run->result)) {
      error = "run \"" + options.remake.string() + "\" expects \"" + run->result +
              "\": only a win or a failure can be searched for";
      return std::nullopt;
    }
    options.level = std::move(run->level);
    options.remakeAtLeast = {run->coins, run->bonuses, run->tricks};
    // The file's own script, where it still comes to its result, is improved rather than searched for anew.
    options.search.start = std::move(run->keys);
    options.search.goal = run->result == "win" ? Goal::Win : Goal::Fail;
    if (options.search.goal == Goal::Win) {
      // The default for a remade win; a --collect further down replaces the whole set.
      options.search.collect = {true, true, true};
    } else {
      // A caught run is caught again: the same failure, collecting what the file expects.
      options.search.failure = run->result;
      options.search.failAtLeast = options.remakeAtLeast;
    }
    // A remake writes over its source unless --out, handled below, names another file.
    options.out = options.remake;
  } else {
    if (!has("--level")) {
      error = "--level (or --remake) is required\n" + usage;
      return std::nullopt;
    }
    // A search needs at least one step, and no more than the simulator takes.
    if (has("--steps")) {
      const std::optional<std::uint32_t> steps = ParseWhole(values["--steps"]);
      if (!steps || *steps == 0 || *steps > SimulationOptions::kMaxSteps) {
        error = "bad --steps \"" + values["--steps"] + "\": expected 1 to " + std::to_string(SimulationOptions::kMaxSteps);
        return std::nullopt;
      }
    }
    // Passes on just the flags that were given, so the simulator's own defaults hold for the rest.
    std::vector<std::string> level{"--content", content, "--level", values["--level"]};
    for (const char* name : {"--mode", "--seed", "--steps"}) {
      if (has(name)) level.insert(level.end(), {name, values[name]});
    }
    std::optional<SimulationOptions> play = ParseSimulationArguments(level, error);
    if (!play) {
      // Whatever follows the first line of the simulator's message is dropped and this tool's
      // usage is put in its place.
      error = error.substr(0, error.find('\n')) + "\n" + usage;
      return std::nullopt;
    }
    options.level = std::move(*play);
    if (has("--goal")) {
      const std::string& goal = values["--goal"];
      if (goal != "win" && goal != "fail") {
        error = "bad --goal \"" + goal + "\": expected win or fail";
        return std::nullopt;
      }
      options.search.goal = goal == "win" ? Goal::Win : Goal::Fail;
    }
  }
  // An explicit --steps 0 was refused above; this catches a run file whose "steps" is 0, which is
  // why the message names that file.
  if (options.level.steps == 0) {
    error = "run \"" + options.remake.string() + "\": \"steps\" must be 1 to " +
            std::to_string(SimulationOptions::kMaxSteps);
    return std::nullopt;
  }
  options.search.steps = options.level.steps;

  if (has("--collect")) {
    const std::optional<Collect> collect = ParseCollect(values["--collect"]);
    // Any() refuses a list that parses but names nothing, such as an empty value.
    if (!collect || !collect->Any()) {
      error = "bad --collect \"" + values["--collect"] + "\": expected a list of coins, bonuses and tricks";
      return std::nullopt;
    }
    // The goal may come from --goal or from the remade file, so this check has to follow both; it
    // also refuses --collect when a failing run is remade.
    if (options.search.goal == Goal::Fail) {
      error = "--collect goes with a winning run";
      return std::nullopt;
    }
    // Replaces the set instead of adding to it: "coins" on a remade win turns bonuses and tricks
    // off as aims. What the old file expects still binds the new run through remakeAtLeast.
    options.search.collect = *collect;
  }
  if (has("--out")) {
    if (values["--out"].empty()) {
      error = "--out needs a file";
      return std::nullopt;
    }
    options.out = values["--out"];
  }
  options.search.budgetSeconds = KeysearchOptions::kDefaultBudget;
  if (has("--budget")) {
    const std::optional<double> budget = ParseSeconds(values["--budget"]);
    if (!budget) {
      error = "bad --budget \"" + values["--budget"] + "\": expected seconds above 0, at most 86400";
      return std::nullopt;
    }
    options.search.budgetSeconds = *budget;
  }
  // The largest value each flag accepts; the smallest is 1 for all three.
  const struct {
    const char* name;
    std::uint32_t most;
  } tuning[] = {{"--spacing", 600}, {"--window", 216000}, {"--beam", 1000}};
  for (const auto& [name, most] : tuning) {
    // A flag that is not given leaves the search's own default in place.
    if (!has(name)) continue;
    const std::optional<std::uint32_t> value = ParseWhole(values[name]);
    if (!value || *value == 0 || *value > most) {
      error = "bad " + std::string(name) + " \"" + values[name] + "\": expected 1 to " + std::to_string(most);
      return std::nullopt;
    }
    // Wrapped in a string_view so that the characters are compared, not the two pointers.
    if (std::string_view(name) == "--spacing") options.search.spacing = *value;
    if (std::string_view(name) == "--window") options.search.window = *value;
    if (std::string_view(name) == "--beam") options.search.beamWidth = *value;
  }
  return options;
}

// The keys come from `keys`, not from the options, whose own keys are ignored. The ordered JSON
// type keeps the members in the order they are set here.
std::string RecordedRunText(const SimulationOptions& level, const KeyScript& keys, const std::string& result,
                            int coins, int bonuses, int tricks) {
  nlohmann::ordered_json run;
  run["level"] = level.level;
  run["mode"] = ModeName(level);
  run["seed"] = level.seed;
  // This is the limit the run was played under, not the step it ended at, so a remake searches
  // within the same length.
  run["steps"] = level.steps;
  run["keys"] = FormatKeys(keys);
  nlohmann::ordered_json expect;
  expect["result"] = result;
  // A count of 0 is left out, and ReadRunFile reads a missing bound as 0. With 12 coins, no
  // bonuses and 3 tricks, "expect" holds the result, "coinsAtLeast" 12 and "tricksAtLeast" 3.
  if (coins > 0) expect["coinsAtLeast"] = coins;
  if (bonuses > 0) expect["bonusesAtLeast"] = bonuses;
  if (tricks > 0) expect["tricksAtLeast"] = tricks;
  run["expect"] = std::move(expect);
  return run.dump() + "\n";
}

int KeysearchMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  std::string error;
  std::optional<KeysearchOptions> parsed = ParseKeysearchArguments(args, error);
  if (!parsed) {
    err << "keysearch: " << error << "\n";
    return 2;
  }
  if (parsed->help) {
    out << kUsage << "\n";
    return 0;
  }
  const KeysearchOptions& options = *parsed;
  if (!options.out.empty() && !CanWriteBeside(options.out, error)) {
    err << "keysearch: " << error << "\n";
    return 2;
  }
  // Thousands of runs: only errors are worth a line.
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const std::unique_ptr<LevelSimulator> simulator = LevelSimulator::Open(options.level.content, error);
  if (!simulator) {
    err << "keysearch: " << error << "\n";
    return 1;
  }
  // The probe and the replay below are handed a pointer to this object, so it must outlive both.
  TriggerScripting scripting;
  LevelProbe probe(*simulator, options.level, &scripting);
  SearchHooks hooks;
  // Flushed line by line, so progress shows during a long search even when `err` is buffered.
  hooks.progress = [&err](const std::string& line) { err << "keysearch: " << line << "\n" << std::flush; };
  const SearchResult found = Search(probe, options.search, hooks);
  // An error means the search could not be carried out. Finding no script is not an error: it goes
  // on to the summary and gets its exit code there.
  if (!found.error.empty()) {
    err << "keysearch: " << found.error << "\n";
    return 1;
  }

  // The script is played once more as freerun-sim and the recorded-run test play it, with nothing cutting it
  // short; what that run collects is what the file expects.
  SimulationOptions replay = options.level;
  replay.keys = found.keys;
  const std::optional<nlohmann::ordered_json> report = simulator->Run(replay, error, {}, &scripting);
  if (!report) {
    err << "keysearch: " << error << "\n";
    return 1;
  }
  const Outcome outcome(*report);

  // Read after the search because the probe fills the totals when a run starts.
  const LevelTotals totals = probe.Totals();
  nlohmann::ordered_json summary;
  summary["level"] = options.level.level;
  summary["mode"] = ModeName(options.level);
  summary["seed"] = options.level.seed;
  summary["goal"] = options.search.goal == Goal::Win ? "win" : "fail";
  summary["found"] = found.found;
  summary["result"] = outcome.result;
  summary["steps"] = outcome.steps;
  summary["keys"] = FormatKeys(found.keys);
  summary["coins"] = outcome.coins;
  summary["bonuses"] = outcome.bonuses;
  summary["tricks"] = outcome.tricks;
  summary["levelTotals"] = {{"coins", totals.coins}, {"bonuses", totals.bonuses}, {"tricks", totals.tricks}};
  summary["runs"] = found.stats.runs;
  summary["simulatedSteps"] = found.stats.steps;
  summary["seconds"] = found.stats.seconds;
  // A search too quick to measure reports 0 instead of dividing by zero.
  summary["stepsPerSecond"] =
      found.stats.seconds > 0 ? static_cast<double>(found.stats.steps) / found.stats.seconds : 0.0;
  summary["budgetReached"] = found.stats.budgetReached;

  // From here on a failure sets the code without returning, so the summary is printed in these
  // cases too.
  int code = 0;
  if (!found.found) {
    err << "keysearch: no " << (options.search.goal == Goal::Win    ? "winning script"
                                : options.search.failure.empty() ? "failing script"
                                                                 : "script ending in " + options.search.failure)
        << " found"
        << (found.stats.budgetReached ? " within the budget" : "") << "; the run without keys ends "
        << outcome.Text() << "\n";
    code = 1;
  } else if (!outcome.Same(found.run)) {
    err << "keysearch: the script found replays differently: " << outcome.Text() << "\n";
    code = 1;
  } else if (!options.out.empty()) {
    // The bounds are checked against the replay before anything is written, so a remake that
    // collects less leaves the old file as it was.
    const std::string shortOf = ShortOf(options.remakeAtLeast, outcome);
    if (!shortOf.empty()) {
      err << "keysearch: the new run falls short of \"" << options.remake.string() << "\" (" << shortOf
          << "); the file is kept\n";
      code = 1;
    } else if (!WriteFile(options.out,
                          RecordedRunText(options.level, found.keys, outcome.result, outcome.coins, outcome.bonuses,
                                          outcome.tricks),
                          error)) {
      err << "keysearch: " << error << "\n";
      code = 1;
    } else {
      // Set after a successful write, so a summary with "out" tells a script that the file is
      // there.
      summary["out"] = options.out.string();
    }
  }
  out << summary.dump() << "\n";
  return code;
}

}  // namespace freerun::keysearch
