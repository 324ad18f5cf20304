#pragma once
// keysearch: finds a key script that plays a level to a win (collecting what it can) or to a failure, and
// writes it as a recorded run (tests/runs/<level stem>.<mode>.<what>.json).
//
//   keysearch --content DIR --level FILE [--mode classic|hunter] [--seed N] [--steps N] [--goal win|fail]
//             [--collect coins,bonuses,tricks] [--out FILE] [--budget SECONDS] [--spacing N] [--window N] [--beam N]
//   keysearch --content DIR --remake RUN_FILE [--collect ...] [--out FILE] [--budget SECONDS]
//
// Progress goes to stderr, a one-line JSON summary to stdout.

#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "level/play/level_simulation.h"
#include "search.h"

namespace freerun::keysearch {

struct KeysearchOptions {
  static constexpr double kDefaultBudget = 120;

  // The level, mode, seed and step limit (no keys).
  SimulationOptions level;
  SearchOptions search;
  std::filesystem::path out;
  // The recorded run remade; its level, mode, seed, steps and kind of result are kept, and the new run must
  // collect at least what it expects.
  std::filesystem::path remake;
  LevelTotals remakeAtLeast;
  bool help = false;
};

// The options of a command line without the program name; none, with `error` set, for a bad one.
std::optional<KeysearchOptions> ParseKeysearchArguments(std::span<const std::string> args, std::string& error);

// The recorded-run file of a script and the run it played: the level, mode, seed, step limit and keys, and
// the result with the items it collected as the least the run must collect again.
std::string RecordedRunText(const SimulationOptions& level, const KeyScript& keys, const std::string& result,
                            int coins, int bonuses, int tricks);

// The whole tool: 0 when a script was found (and written), 1 when none was found or the level cannot be
// played, 2 for bad arguments or an --out that cannot be written (tried before the search).
int KeysearchMain(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace freerun::keysearch
