#pragma once
// The coin choice of a run: switches on coin spots whose weights add up to the level's coin total, spread
// over the spots' groups in a random order, at most one spot per group and round.

#include <cstddef>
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

  // Spots shuffled, counted over every group and round, before the choice stops replaying the shuffles.
  // A shipped level's choice shuffles about a thousand.
  static constexpr std::size_t kReplayedShuffles = std::size_t{1} << 18;

  // Switches on spots of `coins` (all off before) for `total`. The group order is shuffled once; then, while
  // some of the total remains and some group has a spot that is off and fits, one round over the groups in
  // that order: each group's list is shuffled and its first spot that is off is switched on when its weight
  // fits what remains (otherwise that group gives nothing this round). Spots of weight 0 are switched on
  // without using up the total; what no spot fits stays unplaced.
  //
  // The shuffles are replayed draw for draw, so a seed gives the same spots and leaves the generator where
  // it always did, until `replayedShuffles` spots have been shuffled: a level whose spots seldom fit would
  // take a shuffle of a whole group for each try. From there each round draws each group's spot straight
  // from its spots that are off (the first one off after a shuffle is any of them with equal odds), passing
  // over the groups where none fits what remains without looking at them: the same odds, and O(log n) per
  // look for n spots. A look draws any spot off, so it can draw one too heavy for what remains and take
  // nothing, as a shuffle could: a group gives a spot once in about (its spots off) / (those that fit) looks,
  // so many heavy spots beside a few light ones in a group cost that many looks.
  //
  // Returns how many times a group was looked at: shuffled, or drawn from.
  static std::size_t SetCoins(std::span<CoinRunner* const> coins, int total, Random& random,
                              std::size_t replayedShuffles = kReplayedShuffles);

  static Groups Group(std::span<CoinRunner* const> coins);
};

}  // namespace freerun
