#pragma once
// The coin choice of a run: switches on coin spots whose weights add up to the level's coin total, spread
// over the spots' groups in a random order, at most one spot per group and round.

#include <map>
#include <span>
#include <vector>

namespace freerun {

class CoinRunner;
class Random;

class CoinSetter {
 public:
  // The coin spots by group.
  struct Groups {
    std::map<int, std::vector<CoinRunner*>> groups;
    // The group ids in the order of their first spot.
    std::vector<int> groupIDs;
  };

  // Switches on spots of `coins` (all off before) for `total`. The group order is shuffled once; then, while
  // some of the total remains and some group has a spot that is off and fits, one round over the groups in
  // that order: each group's list is shuffled and its first spot that is off is switched on when its weight
  // fits what remains (otherwise that group gives nothing this round). Spots of weight 0 are switched on
  // without using up the total; what no spot fits stays unplaced.
  static void SetCoins(std::span<CoinRunner* const> coins, int total, Random& random);

  static Groups Group(std::span<CoinRunner* const> coins);
};

}  // namespace freerun
