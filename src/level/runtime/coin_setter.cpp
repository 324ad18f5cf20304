#include "level/runtime/coin_setter.h"

#include <algorithm>
#include <cstdint>
#include <limits>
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

// The least weight still off of each group by the group's place in the round, as a tree of minima, so a
// round finds its next group that can fit what remains without looking at those that cannot.
class LeastOffByPlace {
 public:
  // A group with no spot off.
  static constexpr std::int64_t kNone = std::numeric_limits<std::int64_t>::max();

  explicit LeastOffByPlace(std::size_t places) {
    while (leaves_ < places) leaves_ *= 2;
    least_.assign(2 * leaves_, kNone);
  }

  void Set(std::size_t place, std::int64_t least) {
    std::size_t node = leaves_ + place;
    least_[node] = least;
    for (node /= 2; node > 0; node /= 2) least_[node] = std::min(least_[2 * node], least_[2 * node + 1]);
  }

  // The first place from `from` on whose least is at most `limit`, or End().
  std::size_t NextAtMost(std::size_t from, std::int64_t limit) const {
    if (from >= leaves_) return End();
    std::size_t node = leaves_ + from;
    // Up and right to the first subtree past what was looked at that holds one...
    while (least_[node] > limit) {
      while (node % 2 == 1) node /= 2;  // a right child ends where its parent does
      if (node == 0) return End();
      ++node;
    }
    // ...then down to its first such place.
    while (node < leaves_) {
      node *= 2;
      if (least_[node] > limit) ++node;
    }
    return node - leaves_;
  }

  std::size_t End() const { return leaves_; }

 private:
  std::size_t leaves_ = 1;
  // Node 1 is the root, node k's children are 2k and 2k + 1, and place p is node leaves_ + p.
  std::vector<std::int64_t> least_;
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
        ++groupsLookedAt_;
        shuffled += spots.size();
        const auto drawn =
            std::find_if(spots.begin(), spots.end(), [](const CoinRunner* spot) { return !spot->enabled; });
        if (drawn != spots.end() && (*drawn)->score <= remaining_) SwitchOn(**drawn);
      }
    }
  }

  // The rest of the rounds, each group's spot drawn straight from those that are off. A round looks only at
  // the groups whose least weight off fits what remains when their turn comes; the others wait, unlooked at,
  // until a spot below 0 raises what remains to their least again. So each look draws, at O(log n); the spot
  // drawn may still be too heavy for what remains, and that look takes nothing.
  void Draw(Random& random) {
    struct Group {
      std::vector<CoinRunner*> off;
      OffWeights weights;
    };
    std::vector<Group> order;
    order.reserve(groups_.size());
    LeastOffByPlace least(groups_.size());
    for (std::vector<CoinRunner*>& spots : groups_) {
      std::erase_if(spots, [](const CoinRunner* spot) { return spot->enabled; });
      OffWeights weights(WeightsOff(spots));
      if (!weights.Empty()) least.Set(order.size(), weights.Least());
      order.push_back({std::move(spots), std::move(weights)});
    }
    while (Open()) {
      for (std::size_t at = least.NextAtMost(0, remaining_); at != least.End();
           at = least.NextAtMost(at + 1, remaining_)) {
        ++groupsLookedAt_;
        Group& group = order[at];
        const auto drawn = static_cast<std::size_t>(random.NextInt(0, static_cast<int>(group.off.size())));
        CoinRunner* spot = group.off[drawn];
        if (spot->score > remaining_) continue;
        SwitchOn(*spot);
        group.weights.Remove(spot->score);
        group.off[drawn] = group.off.back();
        group.off.pop_back();
        least.Set(at, group.weights.Empty() ? LeastOffByPlace::kNone : group.weights.Least());
      }
    }
  }

  std::size_t GroupsLookedAt() const { return groupsLookedAt_; }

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
  std::size_t groupsLookedAt_ = 0;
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

std::size_t CoinSetter::SetCoins(std::span<CoinRunner* const> coins, int total, Random& random,
                                 std::size_t replayedShuffles) {
  if (coins.empty()) return 0;
  Groups groups = Group(coins);
  ListExtension::Shuffle(groups.groupIDs, random);
  Choice choice(std::move(groups), total);
  choice.Replay(random, replayedShuffles);
  if (choice.Open()) choice.Draw(random);
  return choice.GroupsLookedAt();
}

}  // namespace freerun
