/*
 * Sorts the shop file's entries into one list per item kind, keeping file order. InitInternal
 * feeds the opened document to Read, which appends to the lists that GetItems and Find later
 * search.
 */
#include "shell/catalogue/store_manager.h"

#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"
#include "shell/catalogue/catalogue_file.h"

namespace freerun {

namespace {

StoreItemType CategoryOf(std::string_view name) {
  if (name == "GADGETS") return StoreItemType::Gadgets;
  if (name == "CLOTHING") return StoreItemType::Gear;
  return StoreItemType::Tricks;  // "TRICK" and every other name
}

}  // namespace

StoreManager::StoreManager() {
  // operator[] creates the empty lists up front; GetItems uses at(), which would throw for a kind
  // without an entry.
  for (StoreItemType type : {StoreItemType::Tricks, StoreItemType::Gadgets, StoreItemType::Gear}) items_[type];
}

bool StoreManager::InitInternal() {
  return ReadCatalogueFile(kFolder, FilePath, "Store catalogue", [this](pugi::xml_node document) { Read(document); });
}

void StoreManager::Read(pugi::xml_node document) {
  const pugi::xml_node shop = document.child("Shop");
  if (!shop) throw ContentError("the root element \"Shop\" is missing");
  for (pugi::xml_node category : shop.children()) {
    if (category.type() != pugi::node_element) continue;
    // Several categories can map to the same kind, and their items then follow one another in a
    // single list.
    const StoreItemType type = CategoryOf(XmlUtils::Require(category, "Name").value());
    for (pugi::xml_node entry : category.children()) {
      if (entry.type() != pugi::node_element) continue;
      Item item;
      item.Id = XmlUtils::Require(entry, "Name").value();
      item.Price = XmlUtils::ParseInt(XmlUtils::Require(entry, "Price"), 0);
      item.IconId = XmlUtils::Require(entry, "ShopImage").value();
      item.ItemType = type;
      items_[type].push_back(std::move(item));
    }
  }
}

const Item* StoreManager::Find(const std::string& id) const {
  // The map iterates by enum value, so gadgets are searched first, then tricks, then gear.
  // Duplicate ids are not rejected on reading, and this order decides which one is found.
  for (const auto& [type, items] : items_) {
    for (const Item& item : items) {
      if (item.Id == id) return &item;
    }
  }
  return nullptr;
}

}  // namespace freerun
