#pragma once
// The store catalogue "Commons/Shop_payed.xml", read once at start-up: the items coins buy, in three kinds,
// each with its id, price and icon. Ownership lives in the save (ShopData) under the same ids.

#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "shell/abstract_manager.h"

namespace freerun {

enum class StoreItemType { Gadgets = 0, Tricks = 1, Gear = 2 };

struct Item {
  std::string Id;
  // Coins.
  int Price = 0;
  std::string IconId;
  // The catalogue gives none.
  std::string Description;
  StoreItemType ItemType = StoreItemType::Tricks;
};

class StoreManager : public AbstractManager<StoreManager> {
 public:
  static constexpr const char* kManagerName = "freerun::StoreManager";
  static constexpr const char* kFolder = "Commons";
  static constexpr const char* FilePath = "Shop_payed.xml";

  StoreManager();

  // Reads a catalogue document into the lists; throws ContentError naming the element at the first fault.
  void Read(pugi::xml_node document);

  // The items of that kind in file order (every kind has a list, possibly empty).
  const std::vector<Item>& GetItems(StoreItemType type) const { return items_.at(type); }
  // The first item with that id in any kind, or nothing.
  const Item* Find(const std::string& id) const;

 protected:
  bool InitInternal() override;

 private:
  std::map<StoreItemType, std::vector<Item>> items_;
};

}  // namespace freerun
