#pragma once
// The coins a better result pays from a location's reward template.

#include <map>
#include <optional>

namespace freerun::ui {

class RewardExtensions {
 public:
  // rewardData[baseStars + 1] + ... + rewardData[stars], where rewardData maps a star count (1 to 3) to its
  // coins. Nothing, with a logged error, when baseStars >= stars, either is above 3, baseStars is below 0 or a
  // star count is missing from the template.
  static std::optional<int> GetReward(const std::map<int, int>& rewardData, int baseStars, int stars);
};

}  // namespace freerun::ui
