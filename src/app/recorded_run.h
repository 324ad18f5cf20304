#pragma once
// A recorded run as the game window plays it: the outcome read off the live level, checked against the
// run's expectation (the run files and their reader are the level's, level/play/recorded_run.h).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "level/play/recorded_run.h"

namespace freerun {

// What a run came to, in the terms of an expectation.
struct RunOutcome {
  std::string result;
  std::uint32_t steps = 0;
  int coins = 0;
  int bonuses = 0;
  int tricks = 0;
};

class LevelMainController;

// The level's outcome so far, after `steps` steps.
RunOutcome OutcomeOf(const LevelMainController& level, std::uint32_t steps);
// The outcome as one JSON line: {"result":..,"steps":..,"coins":..,"bonuses":..,"tricks":..}.
std::string OutcomeJson(const RunOutcome& outcome);

// Empty when `outcome` meets `expect`; otherwise what differs.
std::string CheckOutcome(const RunExpectation& expect, const RunOutcome& outcome);

}  // namespace freerun
