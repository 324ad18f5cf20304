#pragma once
// Recorded runs: a level played from a key script, and what that run must come to. Every level we ship is
// proven by such files (tests/runs/<level stem>.<mode>.<what>.json); the tests play them headless through
// the simulator and the game plays one in the window (freerun --run FILE).
//
//   {"level": "DOWNTOWN_STORY_01.xml", "mode": "classic", "seed": 1, "steps": 3000,
//    "keys": "120:Up,232:Up", "expect": {"result": "win", "coinsAtLeast": 3}}
//
// "level" (a file of LevelXmls), "steps" (at least 1) and "expect" with its "result" (win, death, loss,
// arrest, murder or none) are required. "mode" (classic or hunter, default classic), "seed" (default 0),
// "keys" (the simulator's key script, default none) and the bounds coinsAtLeast, bonusesAtLeast and
// tricksAtLeast (default 0) are optional. Any other member is an error, so that a misspelt bound cannot
// loosen a run unnoticed.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "level/play/level_simulation.h"

namespace freerun {

struct RunExpectation {
  // How the run ends, in the simulator's words: win, death, loss, arrest, murder or none.
  std::string result;
  int coinsAtLeast = 0;
  int bonusesAtLeast = 0;
  int tricksAtLeast = 0;
};

struct RecordedRun {
  // What plays the run: level, mode, seed, keys and steps, with the content root given to Read or Parse.
  SimulationOptions options;
  RunExpectation expect;

  // Reads a run file; nothing, with `error` naming the file and the fault, for a missing or malformed one.
  static std::optional<RecordedRun> Read(const std::filesystem::path& file, const std::filesystem::path& content,
                                         std::string& error);
  // The same from a text; `name` stands for the file in errors.
  static std::optional<RecordedRun> Parse(std::string_view json, std::string_view name,
                                          const std::filesystem::path& content, std::string& error);
};

// Empty when the simulator's report meets the expectation; otherwise every shortfall, "; " between them.
std::string CheckRunReport(const RunExpectation& expect, const nlohmann::ordered_json& report);

// Reads the run file and plays it through the simulator on `content`, the level's trigger scripts made by
// `scripting` (none: the zones have no scripts); empty when it meets its expectation, otherwise what failed,
// naming the file.
std::string PlayRecordedRun(const std::filesystem::path& file, const std::filesystem::path& content,
                            LevelScriptingFactory* scripting = nullptr);

struct RunFolderResult {
  int runs = 0;
  // What failed, one entry per failing file.
  std::vector<std::string> failures;
};

// Plays every .json file of `folder`, in name order, as PlayRecordedRun does; a file must be named
// <level stem>.<mode>.<what>.json after the level and mode it plays.
RunFolderResult PlayRecordedRuns(const std::filesystem::path& folder, const std::filesystem::path& content,
                                 LevelScriptingFactory* scripting = nullptr);

}  // namespace freerun
