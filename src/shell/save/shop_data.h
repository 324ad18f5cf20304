#pragma once
// Owned items ("ShopData": "Items", the list as compact JSON text): store items, and locations and stories
// bought or unlocked with coins, in the order they were first owned.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/runtime/action_extenstions.h"
#include "shell/save/base_user_holder.h"

namespace freerun {

struct OwnedItem {
  std::string id;
  // How many are owned; for gadgets the charges, for everything else only whether it is above 0 matters.
  int count = 0;
  bool isEquip = false;
};

class ShopData : public BaseUserHolder {
 public:
  using BaseUserHolder::BaseUserHolder;

  void ParseData() override;
  void WriteData() override;
  // Rewrites the file, then raises Updated.
  void SaveData() override;
  std::string_view JSONName() const override { return "ShopData"; }
  // Adds every item of the older save with its count and equipped flag.
  void Migrate(const PlayerDataComponent& data) override;

  // An owned id gets `count` more (held to the int range, as is Consume) and its flag set to `equip`; a new
  // id is added. Saves.
  void Add(const std::string& itemId, int count, bool equip);
  int GetCount(std::string_view itemId) const;
  // Present at all, also with count 0.
  bool Contains(std::string_view itemId) const;
  // Present with a count above 0.
  bool IsBought(std::string_view itemId) const;
  bool IsEquipped(std::string_view itemId) const;
  bool IsEquippedGadget(std::string_view itemId) const { return IsEquipped(itemId); }
  bool IsEquippedGadgetNotEmpty(std::string_view itemId) const;
  int GetGadgetCount(std::string_view itemId) const { return GetCount(itemId); }
  // Each saves; false (nothing changes, nothing is saved) for an id that is not owned.
  bool Equip(std::string_view itemId);
  bool Unequip(std::string_view itemId);
  // Takes one from the count.
  bool Consume(std::string_view itemId);

  const std::vector<OwnedItem>& items() const { return _items; }

  static std::string Serialize(const std::vector<OwnedItem>& items);
  // SaveFormatError for text that is no such list or that repeats an id.
  static std::vector<OwnedItem> Deserialize(std::string_view text);

  // Every view that follows the owned items subscribes.
  Multicast<const ShopData&> Updated;

 private:
  // Changes an owned item and saves; false for an id that is not owned.
  bool Change(std::string_view itemId, const std::function<void(OwnedItem&)>& change);
  OwnedItem* Find(std::string_view itemId);
  const OwnedItem* Find(std::string_view itemId) const;

  std::vector<OwnedItem> _items;
};

}  // namespace freerun
