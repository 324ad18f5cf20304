#pragma once
// A recorded run of a level (tests/runs/<level stem>.<mode>.<what>.json): the level, mode, seed, step count and
// key script that play it, and what the run must come to:
//
//   {"level": "DOWNTOWN_STORY_01.xml", "mode": "classic", "seed": 1, "steps": 3000,
//    "keys": "120:Up,232:Up", "expect": {"result": "win", "coinsAtLeast": 3}}
//
// "mode" (default classic), "seed" (default 0), "keys" (default none) and the "expect" bounds coinsAtLeast,
// bonusesAtLeast and tricksAtLeast are optional; "level", "steps" and "expect.result" are required.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "level/play/level_simulation.h"

namespace freerun {

struct RunExpectation {
  std::string result;  ///< win, death, loss, arrest, murder or none
  int coinsAtLeast = 0;
  int bonusesAtLeast = 0;
  int tricksAtLeast = 0;
};

// What a run came to, in the terms of an expectation.
struct RunOutcome {
  std::string result;
  std::uint32_t steps = 0;
  int coins = 0;
  int bonuses = 0;
  int tricks = 0;
};

struct RecordedRun {
  // The options that play it (content root as given); the run's "steps" is options.steps.
  SimulationOptions options;
  RunExpectation expect;

  // Reads a run file; none, with `error` naming the file and the fault, for a missing or malformed one.
  static std::optional<RecordedRun> Read(const std::filesystem::path& file, const std::filesystem::path& content,
                                         std::string& error);
  // The same from a text; `name` names it in errors.
  static std::optional<RecordedRun> Parse(std::string_view json, const std::string& name,
                                          const std::filesystem::path& content, std::string& error);
};

class LevelMainController;

// The level's outcome so far, after `steps` steps.
RunOutcome OutcomeOf(const LevelMainController& level, std::uint32_t steps);
// The outcome as one JSON line: {"result":..,"steps":..,"coins":..,"bonuses":..,"tricks":..}.
std::string OutcomeJson(const RunOutcome& outcome);

// Empty when `outcome` meets `expect`; otherwise what differs.
std::string CheckOutcome(const RunExpectation& expect, const RunOutcome& outcome);

}  // namespace freerun
