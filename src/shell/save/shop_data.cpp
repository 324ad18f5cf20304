/*
 * Holds the owned items in a vector and looks them up by id from the front, so an id must occur
 * once; Add and Migrate search before they append, and Deserialize refuses a repeat. Add, Migrate
 * and Change alter the list in memory first and then call SaveData, which writes before it raises
 * Updated, so subscribers see the new state.
 */
#include "shell/save/shop_data.h"

#include <set>

#include "shell/save/player_data_storage.h"
#include "shell/save/save_values.h"

namespace freerun {

void ShopData::ParseData() {
  const Json& section = Section();
  // Without the member the present list stays. Deserialize throws before the assignment, so bad
  // text leaves the list untouched too.
  if (section.contains("Items")) _items = Deserialize(JsonUtils::GetText(section, "Items", "[]"));
}

void ShopData::WriteData() { Section()["Items"] = Serialize(_items); }

void ShopData::SaveData() {
  BaseUserHolder::SaveData();
  ActionExtenstions::InvokeSafe(Updated, *this);
}

// Counts add up while the flag is replaced: 2 owned and 3 in the older save give 5. The single
// save at the end means one write and one Updated for the whole import.
void ShopData::Migrate(const PlayerDataComponent& data) {
  for (const OwnedItem& item : data.items) {
    if (OwnedItem* owned = Find(item.id)) {
      owned->count = save_values::SaturatingAdd(owned->count, item.count);
      owned->isEquip = item.isEquip;
    } else {
      _items.push_back(item);
    }
  }
  SaveData();
}

void ShopData::Add(const std::string& itemId, int count, bool equip) {
  if (OwnedItem* owned = Find(itemId)) {
    owned->count = save_values::SaturatingAdd(owned->count, count);
    owned->isEquip = equip;
  } else {
    _items.push_back({itemId, count, equip});
  }
  SaveData();
}

int ShopData::GetCount(std::string_view itemId) const {
  const OwnedItem* item = Find(itemId);
  return item ? item->count : 0;
}

bool ShopData::Contains(std::string_view itemId) const { return Find(itemId) != nullptr; }

bool ShopData::IsBought(std::string_view itemId) const { return GetCount(itemId) > 0; }

bool ShopData::IsEquipped(std::string_view itemId) const {
  const OwnedItem* item = Find(itemId);
  // The flag may outlive the last charge, so it does not count at 0.
  return item && item->count > 0 && item->isEquip;
}

bool ShopData::IsEquippedGadgetNotEmpty(std::string_view itemId) const {
  return IsEquipped(itemId) && GetCount(itemId) > 0;
}

bool ShopData::Equip(std::string_view itemId) {
  return Change(itemId, [](OwnedItem& item) { item.isEquip = true; });
}

bool ShopData::Unequip(std::string_view itemId) {
  return Change(itemId, [](OwnedItem& item) { item.isEquip = false; });
}

// Going from 1 to 0 keeps the entry: Contains stays true, IsBought turns false.
bool ShopData::Consume(std::string_view itemId) {
  return Change(itemId, [](OwnedItem& item) { item.count = save_values::SaturatingAdd(item.count, -1); });
}

// Saves and raises Updated even when the change sets the value the item already had.
bool ShopData::Change(std::string_view itemId, const std::function<void(OwnedItem&)>& change) {
  OwnedItem* item = Find(itemId);
  if (!item) return false;
  change(*item);
  SaveData();
  return true;
}

// The pointer goes into the vector and is lost once an item is appended.
OwnedItem* ShopData::Find(std::string_view itemId) {
  for (OwnedItem& item : _items) {
    if (item.id == itemId) return &item;
  }
  return nullptr;
}

// Casting const away is sound here, as the shared search changes nothing and the result is const
// again.
const OwnedItem* ShopData::Find(std::string_view itemId) const {
  return const_cast<ShopData*>(this)->Find(itemId);
}

std::string ShopData::Serialize(const std::vector<OwnedItem>& items) {
  Json list = Json::array();
  for (const OwnedItem& item : items) list.push_back({{"id", item.id}, {"count", item.count}, {"isEquip", item.isEquip}});
  return save_values::Compact(list);
}

std::vector<OwnedItem> ShopData::Deserialize(std::string_view text) {
  const Json list = save_values::ParseEmbedded(text, "Items");
  if (!list.is_array()) throw SaveFormatError("\"Items\" is not a list of items");
  std::vector<OwnedItem> items;
  std::set<std::string, std::less<>> ids;
  for (const Json& entry : list) {
    if (!entry.is_object()) throw SaveFormatError("an entry of \"Items\" is not an object");
    const auto id = entry.find("id");
    if (id == entry.end() || !id->is_string()) throw SaveFormatError("an entry of \"Items\" has no text \"id\"");
    OwnedItem item{id->get<std::string>(), JsonUtils::GetInt(entry, "count", 0), JsonUtils::GetBool(entry, "isEquip", false)};
    // Find would never reach a second entry with the same id, so its count would be lost silently.
    if (!ids.insert(item.id).second) throw SaveFormatError("\"Items\" lists \"" + item.id + "\" twice");
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace freerun
