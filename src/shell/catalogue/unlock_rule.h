#pragma once
// Whether a location or a story is locked for the player, as the selection and result screens decide it.

#include <optional>
#include <string_view>

#include "shell/catalogue/location_info.h"

namespace freerun {

class UserDataManager;

// Open when the player owns the item (bought or unlocked) or it has no rule; a rule without stars stays
// locked until bought; otherwise locked while the stars counted (of the rule's story, else of its location in
// its mode, else of all tracks) are fewer than the rule asks.
bool IsItemLocked(const UserDataManager& playerData, const std::optional<UnlockInfo>& unlockInfo,
                  std::string_view itemName);

}  // namespace freerun
