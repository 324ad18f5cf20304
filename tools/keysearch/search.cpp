#include "search.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <set>
#include <utility>

#include "character/input/key_variables.h"

namespace freerun::keysearch {

namespace {

// The windows a script gets on its turns: coarse near its end, fine near its end, coarse further back,
// coarse back to its last key.
constexpr int kTurns = 4;
constexpr std::uint32_t kFarWindows = 4;

// What items are worth when a winning script is improved: bonus items and tricks before coins.
constexpr double kCoinWorth = 1;
constexpr double kBonusWorth = 100;
constexpr double kTrickWorth = 100;
// What an item adds to a run's progress (level units) in the best-first order while the items are asked
// for: enough to prefer a run that collected to one that ended at the same place, not enough to prefer it to
// one that got an obstacle further.
constexpr double kCoinProgress = 5;
constexpr double kBonusProgress = 40;
constexpr double kTrickProgress = 40;
// Improvement passes over a winning script, and the repairs of broken improvements tried in one pass.
constexpr int kImprovePasses = 8;
constexpr int kRepairsPerPass = 12;
// How much further (in the best-first order's terms, level units for a win) a child must get for its parent's
// window to wait while the child is repaired first.
constexpr double kAdvance = 100;
// Seconds between progress lines.
constexpr double kReportEvery = 2;

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Runs that end alike: the same end, step, state and items.
std::string Signature(const Playthrough& run) {
  return run.result + "|" + std::to_string(run.steps) + "|" + run.stateHash + "|" + std::to_string(run.coins) +
         "|" + std::to_string(run.bonuses) + "|" + std::to_string(run.tricks) + (run.cutShort ? "|cut" : "");
}

bool HasKeyAt(const KeyScript& keys, std::uint32_t step) {
  return std::any_of(keys.begin(), keys.end(), [&](const SimulationKey& key) { return key.step == step; });
}

KeyScript Insert(KeyScript keys, SimulationKey key) {
  const auto at = std::upper_bound(keys.begin(), keys.end(), key.step,
                                   [](std::uint32_t step, const SimulationKey& k) { return step < k.step; });
  keys.insert(at, key);
  return keys;
}

// The keys a run of `steps` steps pressed: a key at a step the run did not reach never mattered.
KeyScript Pressed(KeyScript keys, std::uint32_t steps) {
  std::erase_if(keys, [&](const SimulationKey& key) { return key.step >= steps; });
  return keys;
}

std::string Describe(const Playthrough& run) {
  char text[160];
  std::snprintf(text, sizeof text, "%s at step %u, progress %.0f, coins %d, bonuses %d, tricks %d",
                run.cutShort ? "cut short" : run.result.c_str(), run.steps, run.progress, run.coins, run.bonuses,
                run.tricks);
  return text;
}

}  // namespace

std::string FormatKeys(const KeyScript& keys) {
  std::string text;
  for (const SimulationKey& key : keys) {
    if (!text.empty()) text += ',';
    text += std::to_string(key.step) + ":" + KeyVariables(key.key).ToString();
  }
  return text;
}

bool IsFailure(std::string_view result) {
  return result == "death" || result == "loss" || result == "arrest" || result == "murder";
}

namespace {

class Searcher {
 public:
  Searcher(Simulator& simulator, const SearchOptions& options, const SearchHooks& hooks)
      : simulator_(simulator), options_(options), hooks_(hooks) {
    if (!hooks_.now) hooks_.now = SteadySeconds;
    options_.spacing = std::max<std::uint32_t>(options_.spacing, 1);
    options_.beamWidth = std::max<std::size_t>(options_.beamWidth, 1);
  }

  SearchResult Run();

 private:
  struct Node {
    KeyScript keys;
    std::string text;  // FormatKeys(keys)
    Playthrough run;
    int turns = 0;          // windows tried in full so far
    std::size_t tried = 0;  // keys of the current window tried so far
  };
  using Accept = std::function<bool(const Playthrough&)>;
  using Priority = std::function<double(const Node&)>;

  Node MakeNode(KeyScript keys, const Playthrough& run) const {
    std::string text = FormatKeys(keys);
    return Node{std::move(keys), std::move(text), run, 0, 0};
  }
  double Elapsed() const { return hooks_.now() - start_; }
  void Report(const std::string& line) {
    if (hooks_.progress) hooks_.progress(line);
  }

  const Playthrough* Play(const KeyScript& keys);
  std::vector<std::uint32_t> DecisionSteps(const Node& node, int turn) const;
  // `what` names the search in progress lines.
  std::optional<Node> BestFirst(Node root, std::size_t runLimit, const Accept& accept, const Priority& priority,
                                const std::string& what);
  Node Improve(Node best);
  Node Simplify(Node best, const Accept& keep);

  bool Wins(const Playthrough& run) const { return run.result == "win"; }
  bool Fails(const Playthrough& run) const;
  double WinPriority(const Node& node) const;
  double Worth(const Playthrough& run) const;
  // The items asked for that `run` collected and `than` did not.
  std::vector<int> Gained(const Playthrough& run, const Playthrough& than) const;
  bool Wanted(ItemKind kind) const;
  bool Complete(const Playthrough& run) const;

  Simulator& simulator_;
  SearchOptions options_;
  SearchHooks hooks_;
  double start_ = 0;
  double lastReport_ = 0;
  // Every script played, by its text; std::map keeps the runs where they are as it grows.
  std::map<std::string, Playthrough> played_;
  SearchStats stats_;
  std::string error_;
  bool stopped_ = false;
};

bool Searcher::Fails(const Playthrough& run) const {
  const LevelTotals& least = options_.failAtLeast;
  return IsFailure(run.result) && (options_.failure.empty() || run.result == options_.failure) &&
         run.coins >= least.coins && run.bonuses >= least.bonuses && run.tricks >= least.tricks;
}

const Playthrough* Searcher::Play(const KeyScript& keys) {
  if (stopped_) return nullptr;
  std::string text = FormatKeys(keys);
  if (const auto known = played_.find(text); known != played_.end()) {
    ++stats_.remembered;
    return &known->second;
  }
  if (Elapsed() >= options_.budgetSeconds) {
    stats_.budgetReached = stopped_ = true;
    Report("time budget of " + std::to_string(static_cast<long long>(options_.budgetSeconds)) + " s reached");
    return nullptr;
  }
  std::optional<Playthrough> run = simulator_.Play(keys, options_.steps, error_);
  if (!run) {
    stopped_ = true;
    return nullptr;
  }
  ++stats_.runs;
  stats_.steps += run->steps;
  return &played_.emplace(std::move(text), std::move(*run)).first->second;
}

std::vector<std::uint32_t> Searcher::DecisionSteps(const Node& node, int turn) const {
  const std::uint32_t end = node.run.steps;
  const std::uint32_t first = node.keys.empty() ? 0 : node.keys.back().step + 1;
  const auto back = [&](std::uint64_t steps) {
    return end > steps ? std::max<std::uint64_t>(first, end - steps) : first;
  };
  const std::uint64_t near = back(options_.window);
  const std::uint64_t far = back(std::uint64_t{options_.window} * kFarWindows);
  std::uint64_t from = near;
  std::uint64_t to = end;
  bool coarse = true;
  switch (turn) {
    case 0:
      break;
    case 1:
      coarse = false;
      break;
    case 2:
      from = far;
      to = near;
      break;
    default:
      from = first;
      to = far;
      break;
  }
  std::vector<std::uint32_t> steps;
  for (std::uint64_t step = from; step < to; ++step) {
    if ((step % options_.spacing == 0) == coarse) steps.push_back(static_cast<std::uint32_t>(step));
  }
  return steps;
}

std::optional<Searcher::Node> Searcher::BestFirst(Node root, std::size_t runLimit, const Accept& accept,
                                                   const Priority& priority, const std::string& what) {
  if (accept(root.run)) return root;
  // A total order, so that the search goes the same way on every machine.
  const auto before = [&](const Node& a, const Node& b) {
    const double pa = priority(a);
    const double pb = priority(b);
    if (pa != pb) return pa > pb;
    if (a.keys.size() != b.keys.size()) return a.keys.size() < b.keys.size();
    return a.text < b.text;
  };
  std::vector<Node> open;
  std::set<std::string> seen{Signature(root.run)};
  open.push_back(std::move(root));
  const std::size_t runsBefore = stats_.runs;
  std::size_t round = 0;
  while (!open.empty() && !stopped_) {
    std::sort(open.begin(), open.end(), before);
    const auto picked = static_cast<std::ptrdiff_t>(std::min(open.size(), options_.beamWidth));
    std::vector<Node> turn(std::make_move_iterator(open.begin()), std::make_move_iterator(open.begin() + picked));
    open.erase(open.begin(), open.begin() + picked);
    ++round;
    if (Elapsed() - lastReport_ >= kReportEvery || round == 1) {
      lastReport_ = Elapsed();
      Report(what + " round " + std::to_string(round) + ": furthest " + Describe(turn.front().run) + " with " +
             std::to_string(turn.front().keys.size()) + " keys; " + std::to_string(stats_.runs) + " runs, " +
             std::to_string(stats_.steps) + " steps");
    }
    for (Node& node : turn) {
      // The keys of this turn's window, nearest the run's end first; the node comes back for the rest as
      // soon as one of them gets the run clearly further, so that the furthest run is repaired next.
      const std::vector<std::uint32_t> steps = DecisionSteps(node, node.turns);
      const std::size_t candidates = steps.size() * options_.keys.size();
      const double reach = priority(node) + kAdvance;
      bool advanced = false;
      while (node.tried < candidates && !advanced) {
        const std::size_t at = node.tried++;
        KeyScript child = node.keys;
        child.push_back({steps[steps.size() - 1 - at / options_.keys.size()],
                         options_.keys[at % options_.keys.size()]});
        if (stats_.runs - runsBefore >= runLimit) return std::nullopt;
        const Playthrough* run = Play(child);
        if (!run) return std::nullopt;
        if (accept(*run)) return MakeNode(std::move(child), *run);
        // A key that changed nothing (or ended like another script) adds nothing to try.
        if (!seen.insert(Signature(*run)).second) continue;
        Node next = MakeNode(std::move(child), *run);
        advanced = priority(next) >= reach;
        open.push_back(std::move(next));
      }
      if (node.tried == candidates) {
        ++node.turns;
        node.tried = 0;
      }
      if (node.turns < kTurns) open.push_back(std::move(node));
    }
  }
  return std::nullopt;
}

double Searcher::WinPriority(const Node& node) const {
  const Playthrough& run = node.run;
  double items = 0;
  if (options_.collect.coins) items += kCoinProgress * run.coins;
  if (options_.collect.bonuses) items += kBonusProgress * run.bonuses;
  if (options_.collect.tricks) items += kTrickProgress * run.tricks;
  return run.progress + items;
}

bool Searcher::Wanted(ItemKind kind) const {
  switch (kind) {
    case ItemKind::Coin:
      return options_.collect.coins;
    case ItemKind::Bonus:
      return options_.collect.bonuses;
    case ItemKind::Trick:
      return options_.collect.tricks;
  }
  return false;
}

double Searcher::Worth(const Playthrough& run) const {
  double worth = 0;
  if (options_.collect.coins) worth += kCoinWorth * run.coins;
  if (options_.collect.bonuses) worth += kBonusWorth * run.bonuses;
  if (options_.collect.tricks) worth += kTrickWorth * run.tricks;
  return worth;
}

std::vector<int> Searcher::Gained(const Playthrough& run, const Playthrough& than) const {
  std::set<int> had;
  for (const Pickup& pickup : than.pickups) had.insert(pickup.item);
  std::vector<int> gained;
  for (const Pickup& pickup : run.pickups) {
    if (Wanted(pickup.kind) && !had.contains(pickup.item)) gained.push_back(pickup.item);
  }
  return gained;
}

bool Searcher::Complete(const Playthrough& run) const {
  const LevelTotals totals = simulator_.Totals();
  return (!options_.collect.coins || run.coins >= totals.coins) &&
         (!options_.collect.bonuses || run.bonuses >= totals.bonuses) &&
         (!options_.collect.tricks || run.tricks >= totals.tricks);
}

Searcher::Node Searcher::Improve(Node best) {
  const Priority priority = [this](const Node& node) { return WinPriority(node); };
  for (int pass = 0; pass < kImprovePasses && !stopped_ && !Complete(best.run); ++pass) {
    bool improved = false;
    int repairs = kRepairsPerPass;
    std::set<int> repaired;
    for (std::uint32_t step = 0; step < best.run.steps && !stopped_ && !Complete(best.run);
         step += options_.spacing) {
      for (const Key key : options_.keys) {
        if (HasKeyAt(best.keys, step)) break;
        KeyScript keys = Insert(best.keys, {step, key});
        const Playthrough* run = Play(keys);
        if (!run) return best;
        const double worth = Worth(best.run);
        if (Wins(*run)) {
          if (Worth(*run) > worth) {
            best = MakeNode(std::move(keys), *run);
            improved = true;
            Report("improved: " + Describe(best.run) + " with " + std::to_string(best.keys.size()) + " keys");
          }
          continue;
        }
        // It collected something the winning run misses: repair the rest of it, once for each such item.
        const std::vector<int> gained = Gained(*run, best.run);
        if (repairs == 0 || gained.empty() ||
            std::all_of(gained.begin(), gained.end(), [&](int item) { return repaired.contains(item); })) {
          continue;
        }
        --repairs;
        repaired.insert(gained.begin(), gained.end());
        // The keys after the new one were timed for the run without it: the repair starts from the new key.
        KeyScript upTo = Pressed(std::move(keys), step + 1);
        const Playthrough* start = Play(upTo);
        if (!start) return best;
        const std::optional<Node> fixed = BestFirst(
            MakeNode(std::move(upTo), *start), options_.repairRuns,
            [&](const Playthrough& candidate) { return Wins(candidate) && Worth(candidate) > worth; }, priority,
            "repair");
        if (fixed) {
          best = *fixed;
          improved = true;
          Report("improved after a repair: " + Describe(best.run) + " with " + std::to_string(best.keys.size()) +
                 " keys");
        }
      }
    }
    if (!improved) break;
  }
  return best;
}

Searcher::Node Searcher::Simplify(Node best, const Accept& keep) {
  best.keys = Pressed(std::move(best.keys), best.run.steps);
  best.text = FormatKeys(best.keys);
  for (std::size_t i = best.keys.size(); i-- > 0 && !stopped_;) {
    KeyScript fewer = best.keys;
    fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
    const Playthrough* run = Play(fewer);
    if (run && keep(*run) && run->result == best.run.result && Worth(*run) >= Worth(best.run)) {
      best = MakeNode(std::move(fewer), *run);
    }
  }
  return best;
}

SearchResult Searcher::Run() {
  start_ = lastReport_ = hooks_.now();
  SearchResult result;
  const Playthrough* first = Play({});
  if (first) {
    Report("without keys: " + Describe(*first));
    const bool win = options_.goal == Goal::Win;
    const Accept accept = [this, win](const Playthrough& run) { return win ? Wins(run) : Fails(run); };
    // A failure is looked for among the fewest keys first.
    const Priority priority = [this, win](const Node& node) {
      return win ? WinPriority(node) : -static_cast<double>(node.keys.size());
    };
    std::optional<Node> found;
    if (!options_.start.empty()) {
      const Playthrough* start = Play(options_.start);
      if (start) {
        Report("the script given: " + Describe(*start) + " with " + std::to_string(options_.start.size()) + " keys");
      }
      if (start && accept(*start)) found = MakeNode(options_.start, *start);
    }
    if (!found) {
      found = BestFirst(MakeNode({}, *first), std::numeric_limits<std::size_t>::max(), accept, priority, "search");
    }
    if (found) {
      Report("found: " + Describe(found->run) + " with " + std::to_string(found->keys.size()) + " keys");
      Node best = std::move(*found);
      if (win && options_.collect.Any()) best = Improve(std::move(best));
      // Dropping keys needs runs too: once the budget is spent the script keeps them.
      best = Simplify(std::move(best), accept);
      result.found = true;
      result.keys = std::move(best.keys);
      result.run = std::move(best.run);
    } else {
      result.run = *first;
    }
  }
  result.error = error_;
  stats_.seconds = Elapsed();
  result.stats = stats_;
  return result;
}

}  // namespace

SearchResult Search(Simulator& simulator, const SearchOptions& options, const SearchHooks& hooks) {
  return Searcher(simulator, options, hooks).Run();
}

}  // namespace freerun::keysearch
