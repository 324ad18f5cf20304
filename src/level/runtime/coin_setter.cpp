#include "level/runtime/coin_setter.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "foundation/util/list_extension.h"
#include "level/runtime/coin_runner.h"

namespace freerun {

namespace {

// The weights of the spots still off, as a count per weight, and the least of them.
class OffWeights {
 public:
  explicit OffWeights(std::vector<int> weights) {
    std::sort(weights.begin(), weights.end());
    for (const int weight : weights) {
      if (counts_.empty() || counts_.back().weight != weight) counts_.push_back({weight, 0});
      ++counts_.back().count;
    }
  }

  bool Empty() const { return least_ == counts_.size(); }
  // Only while not empty.
  int Least() const { return counts_[least_].weight; }
  // `weight` is one of the spots still off.
  void Remove(int weight) {
    const auto it = std::lower_bound(counts_.begin(), counts_.end(), weight,
                                     [](const Count& c, int w) { return c.weight < w; });
    --it->count;
    while (least_ < counts_.size() && counts_[least_].count == 0) ++least_;
  }

 private:
  struct Count {
    int weight;
    int count;
  };
  std::vector<Count> counts_;
  std::size_t least_ = 0;
};

std::vector<int> WeightsOff(const std::vector<CoinRunner*>& spots) {
  std::vector<int> weights;
  for (const CoinRunner* spot : spots) {
    if (!spot->enabled) weights.push_back(spot->score);
  }
  return weights;
}

class Choice {
 public:
  Choice(CoinSetter::Groups grouped, int total) : remaining_(total) {
    groups_.reserve(grouped.groupIDs.size());
    std::vector<int> weights;
    for (const int id : grouped.groupIDs) {
      const std::vector<int> off = WeightsOff(groups_.emplace_back(std::move(grouped.groups[id])));
      weights.insert(weights.end(), off.begin(), off.end());
    }
    offWeights_ = OffWeights(std::move(weights));
  }

  // Some of the total remains and some spot that is off fits it.
  bool Open() const { return remaining_ > 0 && !offWeights_.Empty() && offWeights_.Least() <= remaining_; }

  // Rounds of the shuffles, draw for draw, while fewer than `limit` spots have been shuffled.
  void Replay(Random& random, std::size_t limit) {
    std::size_t shuffled = 0;
    while (Open() && shuffled < limit) {
      for (std::vector<CoinRunner*>& spots : groups_) {
        ListExtension::Shuffle(spots, random);
        shuffled += spots.size();
        const auto drawn =
            std::find_if(spots.begin(), spots.end(), [](const CoinRunner* spot) { return !spot->enabled; });
        if (drawn != spots.end() && (*drawn)->score <= remaining_) SwitchOn(**drawn);
      }
    }
  }

  // The rest of the rounds, each group's spot drawn straight from those that are off.
  void Draw(Random& random) {
    struct Live {
      std::vector<CoinRunner*> off;
      OffWeights weights;
    };
    std::vector<Live> live;
    for (std::vector<CoinRunner*>& spots : groups_) {
      std::erase_if(spots, [](const CoinRunner* spot) { return spot->enabled; });
      if (spots.empty()) continue;
      OffWeights weights(WeightsOff(spots));
      live.push_back({std::move(spots), std::move(weights)});
    }
    while (Open()) {
      // Without a weight below 0 still off, what remains only shrinks: a group none of whose spots fits now
      // never gives one again.
      const bool canGrow = offWeights_.Least() < 0;
      std::size_t kept = 0;
      for (std::size_t at = 0; at < live.size(); ++at) {
        Live& group = live[at];
        if (group.weights.Least() <= remaining_) {
          const auto drawn = static_cast<std::size_t>(random.NextInt(0, static_cast<int>(group.off.size())));
          CoinRunner* spot = group.off[drawn];
          if (spot->score <= remaining_) {
            SwitchOn(*spot);
            group.weights.Remove(spot->score);
            group.off[drawn] = group.off.back();
            group.off.pop_back();
          }
        } else if (!canGrow) {
          continue;
        }
        if (group.off.empty()) continue;
        if (kept != at) live[kept] = std::move(group);
        ++kept;
      }
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(kept), live.end());
    }
  }

 private:
  void SwitchOn(CoinRunner& spot) {
    spot.SetEnable(true);
    remaining_ -= spot.score;
    offWeights_.Remove(spot.score);
  }

  // The spots of each group, in the shuffled order of the groups.
  std::vector<std::vector<CoinRunner*>> groups_;
  OffWeights offWeights_{std::vector<int>()};
  // Wide: weights below 0 raise it, and no content may overflow it.
  std::int64_t remaining_;
};

}  // namespace

CoinSetter::Groups CoinSetter::Group(std::span<CoinRunner* const> coins) {
  Groups result;
  for (CoinRunner* coin : coins) {
    auto [it, added] = result.groups.try_emplace(coin->groupID);
    if (added) result.groupIDs.push_back(coin->groupID);
    it->second.push_back(coin);
  }
  return result;
}

void CoinSetter::SetCoins(std::span<CoinRunner* const> coins, int total, Random& random,
                          std::size_t replayedShuffles) {
  if (coins.empty()) return;
  Groups groups = Group(coins);
  ListExtension::Shuffle(groups.groupIDs, random);
  Choice choice(std::move(groups), total);
  choice.Replay(random, replayedShuffles);
  if (choice.Open()) choice.Draw(random);
}

}  // namespace freerun
