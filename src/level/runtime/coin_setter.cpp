#include "level/runtime/coin_setter.h"

#include <algorithm>

#include "foundation/util/list_extension.h"
#include "level/runtime/coin_runner.h"

namespace freerun {

namespace {

bool Fits(const CoinRunner& coin, int remaining) { return !coin.enabled && coin.score <= remaining; }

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

void CoinSetter::SetCoins(std::span<CoinRunner* const> coins, int total, Random& random) {
  if (coins.empty()) return;
  Groups groups = Group(coins);
  ListExtension::Shuffle(groups.groupIDs, random);
  int remaining = total;
  while (remaining > 0) {
    const bool anyFits = std::any_of(groups.groups.begin(), groups.groups.end(), [remaining](const auto& group) {
      return std::any_of(group.second.begin(), group.second.end(),
                         [remaining](const CoinRunner* coin) { return Fits(*coin, remaining); });
    });
    if (!anyFits) return;
    for (const int id : groups.groupIDs) {
      std::vector<CoinRunner*>& group = groups.groups[id];
      ListExtension::Shuffle(group, random);
      const auto drawn =
          std::find_if(group.begin(), group.end(), [](const CoinRunner* coin) { return !coin->enabled; });
      if (drawn == group.end() || (*drawn)->score > remaining) continue;
      (*drawn)->SetEnable(true);
      remaining -= (*drawn)->score;
    }
  }
}

}  // namespace freerun
