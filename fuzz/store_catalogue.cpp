// Arbitrary bytes as the store catalogue "Commons/Shop_payed.xml". It reads or is refused with a logged
// error; what reads has a list for every kind, and every item listed is found by its id. A crash or a
// sanitizer report is a fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "content_root.h"
#include "shell/catalogue/store_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace freerun;
  fuzz::WriteContent(std::string(StoreManager::kFolder) + "/" + StoreManager::FilePath,
                     std::string_view(reinterpret_cast<const char*>(data), size));
  StoreManager* store = StoreManager::Init();
  if (!store) return 0;
  for (StoreItemType type : {StoreItemType::Gadgets, StoreItemType::Tricks, StoreItemType::Gear}) {
    for (const Item& item : store->GetItems(type)) {
      const Item* found = store->Find(item.Id);
      if (!found || found->Id != item.Id) std::abort();
    }
  }
  StoreManager::Clear();
  return 0;
}
