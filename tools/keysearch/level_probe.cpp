/*
 * Plays key scripts on the simulator and measures what its report does not give: how near the
 * runner came to the finish, when each pickup happened, and whether the run was stopped early.
 * Play hands the simulator a Watch, which is called with the level and step, fills a Playthrough
 * and can end the run; the report's result and counts are added afterwards. At step 0 the Watch
 * stores the level's totals in the probe, and the finish zone the first time, so these can be used
 * once a run has started.
 */
#include "level_probe.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string_view>
#include <utility>

#include "character/controllers/controller_statistics.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "foundation/resources/resource_manager.h"
#include "level/build/sets.h"
#include "level/play/level_main_controller.h"
#include "level/play/location.h"
#include "level/runtime/coin_runner.h"
#include "level/runtime/item_runner.h"
#include "level/runtime/quad_runner.h"

namespace freerun::keysearch {

namespace {

// The runner's centre of mass, if the level has a runner with a skeleton.
const ModelNode* CentreOfMass(const LevelMainController& level) {
  const ModelHuman* player = level.UserModel();
  return player && player->ModelObject() ? player->ModelObject()->CenterOfMassNode() : nullptr;
}

// Zero inside the zone, otherwise the straight distance to its nearest edge or corner. For a zone
// from x 100 to 200, x = 70 gives max(30, 0, -130) = 30; if y lies 40 outside, the result is 50.
double DistanceTo(const Rectangle& zone, double x, double y) {
  const double dx = std::max({static_cast<double>(zone.MinX()) - x, 0.0, x - zone.MaxX()});
  const double dy = std::max({static_cast<double>(zone.MinY()) - y, 0.0, y - zone.MaxY()});
  return std::hypot(dx, dy);
}

bool IsWinningEndGame(pugi::xml_node node) {
  return std::string_view(node.name()) == "EndGame" && std::string_view(node.attribute("Result").value()) == "Win";
}

std::optional<pugi::xml_document> OpenLevelXml(const std::string& file) {
  const std::string text = ResourceManager::GetTextFromResources(std::string(Sets::kFolder) + "/" + file);
  // Built in place because an xml_document cannot be copied. load_buffer makes its own copy of the
  // text, so the document outlives `text`.
  std::optional<pugi::xml_document> document(std::in_place);
  if (text.empty() || !document->load_buffer(text.data(), text.size())) return std::nullopt;
  return document;
}

// The template references that bring in a win: "T" (all loops of template T) and "T.L" (its loop L) for every
// loop L of the templates file with a winning EndGame.
std::set<std::string, std::less<>> WinningTemplates() {
  std::set<std::string, std::less<>> names;
  const std::optional<pugi::xml_document> templates = OpenLevelXml("TriggerTemplates.xml");
  if (!templates) return names;
  for (pugi::xml_node entry : templates->child("Templates").children()) {
    const std::string name = entry.attribute("Name").value();
    for (pugi::xml_node loop : entry.children("Loop")) {
      if (!loop.find_node(IsWinningEndGame)) continue;
      // A winning loop "End" in template "Gate" adds "Gate" and "Gate.End". A reference to
      // "Gate.Start" does not match unless that loop wins as well.
      names.insert(name);
      names.insert(name + "." + loop.attribute("Name").value());
    }
  }
  return names;
}

// Looks through the whole subtree for a winning EndGame or a reference to a winning template,
// named by a Template element's Name or by another element's Template attribute.
bool EndsInAWin(pugi::xml_node trigger, const std::set<std::string, std::less<>>& templates) {
  return static_cast<bool>(trigger.find_node([&](pugi::xml_node node) {
    if (IsWinningEndGame(node)) return true;
    const std::string_view name = std::string_view(node.name()) == "Template" ? node.attribute("Name").value()
                                                                              : node.attribute("Template").value();
    return !name.empty() && templates.contains(name);
  }));
}

// The names of the Trigger elements of `files` that end the game with a win.
std::set<std::string, std::less<>> FinishNames(const std::vector<std::string>& files) {
  const std::set<std::string, std::less<>> templates = WinningTemplates();
  std::set<std::string, std::less<>> names;
  for (const std::string& file : files) {
    const std::optional<pugi::xml_document> document = OpenLevelXml(file);
    if (!document) continue;
    for (const pugi::xpath_node& trigger : document->select_nodes("//Trigger")) {
      const std::string name = trigger.node().attribute("Name").value();
      if (!name.empty() && EndsInAWin(trigger.node(), templates)) names.insert(name);
    }
  }
  return names;
}

}  // namespace

// The XML tells which trigger names win, and the built level gives their rectangles. If several
// zones match, the first in the level's trigger list is taken.
std::optional<Rectangle> FindFinishZone(const LevelMainController& level, const std::string& levelFile) {
  const Sets& sets = level.Location()->Sets();
  std::vector<std::string> files{levelFile};
  files.insert(files.end(), sets.LoadedFiles().begin(), sets.LoadedFiles().end());
  const std::set<std::string, std::less<>> names = FinishNames(files);
  for (const QuadRunner* zone : sets.Triggers) {
    if (names.contains(zone->Name)) return zone->rectangle;
  }
  return std::nullopt;
}

// Follows one run step by step: the level's facts once it is built, then the runner's progress, its
// pickups, and whether the run should be cut short.
class LevelProbe::Watch {
 public:
  explicit Watch(LevelProbe& probe) : probe_(probe) {}

  // Returns true to play on and false to stop. Start has to run first at step 0, because
  // CountPickups indexes the list it fills.
  bool operator()(const LevelMainController& level, std::uint32_t steps) {
    if (steps == 0) Start(level);
    const ModelNode* centre = CentreOfMass(level);
    if (!centre) return true;
    const double x = centre->Start->X;
    const double y = centre->Start->Y;
    // Larger is better either way: 30 units from the finish is -30 and inside it is 0; without a
    // known finish, being further right counts. The value is overwritten at each call, so it tells
    // where the run ended.
    run_.progress = probe_.finish_ ? -DistanceTo(*probe_.finish_, x, y) : x;
    // Counted before the checks that may stop the run, so a pickup on its last step is kept.
    CountPickups(level, steps);
    if (y > lowestTop_ + kFallDepth) return Cut();
    // The runner is compared with the place last stored, not with the previous step, so slow
    // movement adds up and still counts as moving.
    if (std::abs(x - stillX_) > kStillDistance || std::abs(y - stillY_) > kStillDistance) {
      stillX_ = x;
      stillY_ = y;
      stillSince_ = steps;
    } else if (steps - stillSince_ >= kStillSteps) {
      return Cut();
    }
    return true;
  }

  Playthrough& Run() { return run_; }

 private:
  void Start(const LevelMainController& level) {
    const Location& location = *level.Location();
    lowestTop_ = -std::numeric_limits<double>::infinity();
    for (const QuadRunner* quad : location.Sets().Quads) lowestTop_ = std::max<double>(lowestTop_, quad->rectangle.MinY());
    // Without quads there is nothing to fall below, and infinity keeps the fall check from firing.
    if (location.Sets().Quads.empty()) lowestTop_ = std::numeric_limits<double>::infinity();
    // A separate flag, since finding no zone is also an answer; testing finish_ alone would read
    // the XML again on each run of such a level.
    if (!probe_.finishLookedFor_) {
      probe_.finish_ = FindFinishZone(level, probe_.level_.level);
      probe_.finishLookedFor_ = true;
    }
    for (const ItemRunner* item : location.Sets().Items) open_.push_back(!item->inclusion);
    LevelTotals totals;
    for (const CoinRunner* coin : location.GetAllCoins()) {
      // Adds up coin values, not the number of coins, to match the score recorded for a pickup.
      if (coin->IsCoinEnabled()) totals.coins += coin->score;
    }
    totals.bonuses = location.BonusOnLocation();
    totals.tricks = location.TrickOnLocation();
    probe_.totals_ = totals;
    if (const ModelNode* centre = CentreOfMass(level)) {
      stillX_ = centre->Start->X;
      stillY_ = centre->Start->Y;
    }
  }

  // An item that could be picked up and now cannot was picked up by the runner (bots pick up nothing); it is
  // known by its place in the level's item list. Tricks are known by their order in the run.
  void CountPickups(const LevelMainController& level, std::uint32_t steps) {
    const std::vector<ItemRunner*>& items = level.Location()->Sets().Items;
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (!open_[i] || !items[i]->inclusion) continue;
      open_[i] = false;
      const auto* coin = dynamic_cast<const CoinRunner*>(items[i]);
      run_.pickups.push_back({steps, coin ? ItemKind::Coin : ItemKind::Bonus, coin ? coin->score : 1,
                              static_cast<int>(i)});
    }
    const int tricks = level.UserModel()->collectedTricksCount();
    // Tricks get the ids -1, -2 and so on, which cannot clash with item places from 0 up. If the
    // count goes from 1 to 3 in one step, ids -2 and -3 are both added at that step.
    for (; tricksSeen_ < tricks; ++tricksSeen_) run_.pickups.push_back({steps, ItemKind::Trick, 1, -1 - tricksSeen_});
  }

  bool Cut() {
    run_.cutShort = true;
    return false;
  }

  LevelProbe& probe_;
  Playthrough run_;
  double lowestTop_ = 0;
  double stillX_ = 0;
  double stillY_ = 0;
  std::uint32_t stillSince_ = 0;
  // Per item of the level: it could still be picked up.
  std::vector<bool> open_;
  int tricksSeen_ = 0;
};

LevelProbe::LevelProbe(const LevelSimulator& simulator, SimulationOptions level, LevelScriptingFactory* scripting)
    : simulator_(simulator), scripting_(scripting), level_(std::move(level)) {}

std::optional<Playthrough> LevelProbe::Play(const KeyScript& keys, std::uint32_t steps, std::string& error) {
  SimulationOptions options = level_;
  options.keys = keys;
  options.steps = steps;
  Watch watch(*this);
  // The lambda refers to `watch`, so what it measures is still there to be read once the simulator
  // returns.
  const std::optional<nlohmann::ordered_json> report =
      simulator_.Run(options, error, {}, scripting_, [&watch](const LevelMainController& level, std::uint32_t step) {
        return watch(level, step);
      });
  if (!report) return std::nullopt;
  // The Watch's progress, pickups and cut mark are kept; the fields below come from the report.
  Playthrough run = std::move(watch.Run());
  run.result = (*report)["result"].get<std::string>();
  run.steps = (*report)["steps"].get<std::uint32_t>();
  run.coins = (*report)["coins"].get<int>();
  run.bonuses = (*report)["bonuses"].get<int>();
  run.tricks = (*report)["tricks"].get<int>();
  run.stateHash = (*report)["stateHash"].get<std::string>();
  return run;
}

}  // namespace freerun::keysearch
