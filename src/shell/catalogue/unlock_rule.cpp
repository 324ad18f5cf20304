/*
 * Decides a lock by testing ownership first, then the kind of rule, then the player's star count.
 */
#include "shell/catalogue/unlock_rule.h"

#include "shell/save/user_data_manager.h"

namespace freerun {

bool IsItemLocked(const UserDataManager& playerData, const std::optional<UnlockInfo>& unlockInfo,
                  std::string_view itemName) {
  // An owned item is open even when its stars fall short.
  if (playerData.ShopData().Contains(itemName) || !unlockInfo) return false;
  if (!unlockInfo->StarsLocation) return true;
  const StarsLocationUnlockInfo& rule = *unlockInfo->StarsLocation;
  const GameStats& stats = playerData.GameStats();
  int stars = 0;
  if (!rule.StoryId.empty()) {
    stars = stats.GetStarsCount(rule.StoryId);
  } else if (rule.Locator) {
    stars = stats.GetLocationStars(rule.Locator->locationModeType, rule.Locator->locationType);
  } else {
    stars = stats.GetAllStars();
  }
  // Reaching the number is enough: for a rule of 10 stars, 9 keep it locked and 10 open it.
  return stars < rule.Stars;
}

}  // namespace freerun
