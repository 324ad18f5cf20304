/*
 * Adds up the coins for the stars gained over an earlier result, and returns nothing rather than a
 * partial sum.
 */
#include "ui/popups/reward_extensions.h"

#include <string>

#include "engine/log.h"

namespace freerun::ui {

std::optional<int> RewardExtensions::GetReward(const std::map<int, int>& rewardData, int baseStars, int stars) {
  if (baseStars >= stars || baseStars > 3 || stars > 3 || baseStars < 0) {
    engine::Log::Error("GetReward: no reward from " + std::to_string(baseStars) + " to " + std::to_string(stars) +
                       " stars");
    return std::nullopt;
  }
  int coins = 0;
  // Stars up to baseStars are left out: going from 1 to 3 adds the entries for 2 and 3.
  for (int count = baseStars + 1; count <= stars; ++count) {
    const auto it = rewardData.find(count);
    if (it == rewardData.end()) {
      engine::Log::Error("GetReward: the reward template has no coins for " + std::to_string(count) + " stars");
      return std::nullopt;
    }
    coins += it->second;
  }
  return coins;
}

}  // namespace freerun::ui
