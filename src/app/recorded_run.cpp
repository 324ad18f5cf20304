/*
 * Reduces a level to a small result record, then works on that record alone. OutcomeOf reads the
 * level; OutcomeJson and CheckOutcome take the finished RunOutcome. The result travels as plain
 * text, so the words chosen in OutcomeOf must match those an expectation uses.
 */
#include "app/recorded_run.h"

#include <nlohmann/json.hpp>

#include "character/model/model_human.h"
#include "level/play/level_main_controller.h"

namespace freerun {

RunOutcome OutcomeOf(const LevelMainController& level, std::uint32_t steps) {
  RunOutcome outcome;
  switch (level.LastEnd()) {
    case RunEnd::Win:
      outcome.result = "win";
      break;
    case RunEnd::Death:
      outcome.result = "death";
      break;
    case RunEnd::Loss:
      outcome.result = "loss";
      break;
    case RunEnd::Arrest:
      outcome.result = "arrest";
      break;
    case RunEnd::Murder:
      outcome.result = "murder";
      break;
    case RunEnd::None:
      outcome.result = "none";
      break;
  }
  outcome.steps = steps;
  // Without a player model the three counts stay at the zeros RunOutcome starts with; result and
  // steps are still filled.
  if (const ModelHuman* player = level.UserModel()) {
    outcome.coins = player->controllerStatistics().coinsCollected();
    outcome.bonuses = player->collectedBonusesCount();
    outcome.tricks = player->collectedTricksCount();
  }
  return outcome;
}

std::string OutcomeJson(const RunOutcome& outcome) {
  // ordered_json writes keys in insertion order; plain json would sort them and put bonuses first.
  nlohmann::ordered_json json;
  json["result"] = outcome.result;
  json["steps"] = outcome.steps;
  json["coins"] = outcome.coins;
  json["bonuses"] = outcome.bonuses;
  json["tricks"] = outcome.tricks;
  return json.dump();
}

std::string CheckOutcome(const RunExpectation& expect, const RunOutcome& outcome) {
  std::string differences;
  const auto add = [&](const std::string& what) { differences += (differences.empty() ? "" : "; ") + what; };
  if (outcome.result != expect.result) add("result " + outcome.result + ", expected " + expect.result);
  const auto atLeast = [&](const char* what, int got, int bound) {
    if (got < bound) add(std::string(what) + " " + std::to_string(got) + ", expected at least " + std::to_string(bound));
  };
  // These are floors: 3 coins against 5 adds "coins 3, expected at least 5", while 5 or more adds
  // nothing.
  atLeast("coins", outcome.coins, expect.coinsAtLeast);
  atLeast("bonuses", outcome.bonuses, expect.bonusesAtLeast);
  atLeast("tricks", outcome.tricks, expect.tricksAtLeast);
  return differences;
}

}  // namespace freerun
