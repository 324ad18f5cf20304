#include "app/recorded_run.h"

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "character/model/model_human.h"
#include "level/play/level_main_controller.h"

namespace freerun {

namespace {

using Json = nlohmann::json;

struct RunFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

const std::set<std::string, std::less<>> kResults{"win", "death", "loss", "arrest", "murder", "none"};

std::string Text(const Json& root, const char* key, const char* fallback) {
  const auto it = root.find(key);
  if (it == root.end()) {
    if (fallback) return fallback;
    throw RunFault(std::string("\"") + key + "\" is missing");
  }
  if (!it->is_string()) throw RunFault(std::string("\"") + key + "\" must be a text");
  return it->get<std::string>();
}

std::string Count(const Json& root, const char* key, const char* fallback) {
  const auto it = root.find(key);
  if (it == root.end()) {
    if (fallback) return fallback;
    throw RunFault(std::string("\"") + key + "\" is missing");
  }
  if (!it->is_number_unsigned()) throw RunFault(std::string("\"") + key + "\" must be a whole number from 0");
  return std::to_string(it->get<std::uint64_t>());
}

int AtLeast(const Json& expect, const char* key) {
  const auto it = expect.find(key);
  if (it == expect.end()) return 0;
  if (!it->is_number_unsigned() || it->get<std::uint64_t>() > 1000000) {
    throw RunFault(std::string("\"expect.") + key + "\" must be a whole number from 0 to 1000000");
  }
  return static_cast<int>(it->get<std::uint64_t>());
}

}  // namespace

std::optional<RecordedRun> RecordedRun::Parse(std::string_view json, const std::string& name,
                                              const std::filesystem::path& content, std::string& error) {
  try {
    const Json root = Json::parse(json.begin(), json.end());
    if (!root.is_object()) throw RunFault("the run is not a JSON object");
    // The simulator's own argument reader checks the values, so a run means what its command line would.
    const std::vector<std::string> args{"--content", content.string(),         "--level", Text(root, "level", nullptr),
                                        "--mode",    Text(root, "mode", "classic"), "--seed",  Count(root, "seed", "0"),
                                        "--keys",    Text(root, "keys", ""),    "--steps", Count(root, "steps", nullptr)};
    std::string why;
    std::optional<SimulationOptions> options = ParseSimulationArguments(args, why);
    if (!options) throw RunFault(why.substr(0, why.find('\n')));
    const auto expect = root.find("expect");
    if (expect == root.end() || !expect->is_object()) throw RunFault("\"expect\" must be an object");
    RecordedRun run{std::move(*options), {}};
    run.expect.result = Text(*expect, "result", nullptr);
    if (!kResults.contains(run.expect.result)) {
      throw RunFault("\"expect.result\" must be win, death, loss, arrest, murder or none, not \"" +
                     run.expect.result + "\"");
    }
    run.expect.coinsAtLeast = AtLeast(*expect, "coinsAtLeast");
    run.expect.bonusesAtLeast = AtLeast(*expect, "bonusesAtLeast");
    run.expect.tricksAtLeast = AtLeast(*expect, "tricksAtLeast");
    return run;
  } catch (const Json::exception& e) {
    error = "run \"" + name + "\": not valid JSON: " + e.what();
  } catch (const RunFault& e) {
    error = "run \"" + name + "\": " + e.what();
  }
  return std::nullopt;
}

std::optional<RecordedRun> RecordedRun::Read(const std::filesystem::path& file, const std::filesystem::path& content,
                                             std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "run \"" + file.string() + "\" cannot be opened";
    return std::nullopt;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string(), content, error);
}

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
  if (const ModelHuman* player = level.UserModel()) {
    outcome.coins = player->controllerStatistics().coinsCollected();
    outcome.bonuses = player->collectedBonusesCount();
    outcome.tricks = player->collectedTricksCount();
  }
  return outcome;
}

std::string OutcomeJson(const RunOutcome& outcome) {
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
  atLeast("coins", outcome.coins, expect.coinsAtLeast);
  atLeast("bonuses", outcome.bonuses, expect.bonusesAtLeast);
  atLeast("tricks", outcome.tricks, expect.tricksAtLeast);
  return differences;
}

}  // namespace freerun
