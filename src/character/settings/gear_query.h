#pragma once
// What the player's figure wears: the store's gear items that the save marks as equipped.

#include <string>
#include <vector>

namespace freerun {

class GearQuery {
 public:
  virtual ~GearQuery() = default;
  // Ids of the equipped gear items, in store catalogue order.
  virtual std::vector<std::string> EquippedGearIds() const = 0;
};

}  // namespace freerun
