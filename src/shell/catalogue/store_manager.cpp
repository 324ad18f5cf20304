#include "shell/catalogue/store_manager.h"

#include <memory>

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

namespace {

StoreItemType CategoryOf(std::string_view name) {
  if (name == "GADGETS") return StoreItemType::Gadgets;
  if (name == "CLOTHING") return StoreItemType::Gear;
  return StoreItemType::Tricks;  // "TRICK" and every other name
}

}  // namespace

StoreManager::StoreManager() {
  for (StoreItemType type : {StoreItemType::Tricks, StoreItemType::Gadgets, StoreItemType::Gear}) items_[type];
}

bool StoreManager::InitInternal() {
  const std::string file = std::string(kFolder) + "/" + FilePath;
  const std::unique_ptr<pugi::xml_document> document =
      XmlUtils::OpenXMLDocument(kFolder, FilePath, XmlUtils::OpenXmlType::Normal, true);
  if (!document) {
    engine::Log::Error("Store catalogue " + file + " cannot be read");
    return false;
  }
  try {
    Read(*document);
  } catch (const ContentError& e) {
    engine::Log::Error(e.InFile(file, *document).what());
    return false;
  }
  return true;
}

void StoreManager::Read(pugi::xml_node document) {
  const pugi::xml_node shop = document.child("Shop");
  if (!shop) throw ContentError("the root element \"Shop\" is missing");
  for (pugi::xml_node category : shop.children()) {
    if (category.type() != pugi::node_element) continue;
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
  for (const auto& [type, items] : items_) {
    for (const Item& item : items) {
      if (item.Id == id) return &item;
    }
  }
  return nullptr;
}

}  // namespace freerun
