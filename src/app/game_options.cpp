/*
 * Turns the argument list into options in stages: flags and their values are first gathered in a
 * map, then checked against each other, and last turned into the settings to play. A recorded run
 * is read from its file, while the other starts are rebuilt as a short argument list and handed to
 * the simulation's own parser. A bad command line gives no options and leaves the reason in the
 * error text.
 */
#include "app/game_options.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <random>
#include <vector>

namespace freerun {

std::uint32_t SystemSeed() {
  std::random_device device;
  return device();
}

std::optional<std::uint32_t> ParseWholeNumber(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end pointer must reach the end of the text, so 12x fails although from_chars reads 12; a
  // sign or a leading space fails at the first character, and 4294967296 fails as out of range.
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<GameOptions> ParseGameArguments(std::span<const std::string> args, std::string& error,
                                              const SeedSource& seeds) {
  const std::string usage(GameOptions::kUsage);
  std::map<std::string, std::string, std::less<>> values;
  GameOptions options;
  // Help wins over a mistake elsewhere on the line, since the arguments are not yet checked.
  if (std::find(args.begin(), args.end(), "--help") != args.end()) {
    options.help = true;
    return options;
  }
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& name = args[i];
    static const std::vector<std::string> kKnown{"--content", "--data", "--level",      "--mode",
                                                 "--seed",    "--keys", "--run", "--quit-after"};
    if (std::find(kKnown.begin(), kKnown.end(), name) == kKnown.end()) {
      error = "unknown argument \"" + name + "\"\n" + usage;
      return std::nullopt;
    }
    if (i + 1 >= args.size()) {
      error = name + " needs a value\n" + usage;
      return std::nullopt;
    }
    if (values.contains(name)) {
      error = name + " is given twice\n" + usage;
      return std::nullopt;
    }
    // The next argument is taken as the value whatever it looks like, so --level --mode makes
    // --mode the level's file name.
    values[name] = args[++i];
  }
  const auto has = [&](const char* name) { return values.contains(name); };
  const std::string content = has("--content") ? values["--content"] : "content";
  if (has("--level") && has("--run")) {
    error = "--level and --run cannot be used together\n" + usage;
    return std::nullopt;
  }
  for (const char* name : {"--mode", "--seed", "--keys"}) {
    // With --run these are refused too, because --run and --level together were turned away above.
    if (has(name) && !has("--level")) {
      error = std::string(name) + " goes with --level\n" + usage;
      return std::nullopt;
    }
  }
  if (has("--quit-after")) {
    options.quitAfter = ParseWholeNumber(values["--quit-after"]);
    if (!options.quitAfter || *options.quitAfter > SimulationOptions::kMaxSteps) {
      error = "bad --quit-after \"" + values["--quit-after"] + "\": expected a whole number of steps, at most " +
              std::to_string(SimulationOptions::kMaxSteps);
      return std::nullopt;
    }
  }
  if (has("--data")) options.dataFolder = values["--data"];
  options.playerStart = !has("--level") && !has("--run");

  if (has("--run")) {
    std::optional<RecordedRun> run = RecordedRun::Read(values["--run"], content, error);
    if (!run) return std::nullopt;
    options.play = std::move(run->options);
    options.expect = std::move(run->expect);
    return options;
  }
  std::vector<std::string> level{"--content", content, "--level", has("--level") ? values["--level"] : GameOptions::kFirstLevel};
  for (const char* name : {"--mode", "--seed", "--keys"}) {
    if (has(name)) level.insert(level.end(), {name, values[name]});
  }
  std::optional<SimulationOptions> play = ParseSimulationArguments(level, error);
  if (!play) {
    // Keeps the first line of the parser's message, or all of it without a line break, and puts
    // this program's usage after it.
    error = error.substr(0, error.find('\n')) + "\n" + usage;
    return std::nullopt;
  }
  options.play = std::move(*play);
  if (options.playerStart) options.play.seed = seeds();
  return options;
}

}  // namespace freerun
