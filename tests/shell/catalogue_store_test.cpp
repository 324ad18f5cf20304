// The store catalogue: kinds by category name, file order within a kind, empty kinds, and malformed files.

#include <gtest/gtest.h>

#include "shell/catalogue/store_manager.h"
#include "shell_test_support.h"

namespace freerun::shell_testing {
namespace {

// Checks how the store's XML becomes lists of items per kind, reading the result through the
// StoreManager singleton. Two tests compare complete id lists, which this helper pulls out of
// GetItems, so a missing, extra or reordered item fails in one expectation. The last test writes
// its own store files, runs Init on each and looks for the reason in the captured log.
std::vector<std::string> Ids(StoreItemType type) {
  std::vector<std::string> ids;
  for (const Item& item : StoreManager::Instance()->GetItems(type)) ids.push_back(item.Id);
  return ids;
}

using StoreCatalogueTest = ShellTest;

TEST_F(StoreCatalogueTest, KindsAndOrderFollowTheCategories) {
  // A second TRICK category after CLOTHING appends; another name counts as tricks.
  EXPECT_EQ(Ids(StoreItemType::Tricks), (std::vector<std::string>{"TRICK_A", "TRICK_B", "TRICK_C", "TRICK_D"}));
  // The scarf before the cap is the order of the file; a list sorted by id would put them the
  // other way round.
  EXPECT_EQ(Ids(StoreItemType::Gear), (std::vector<std::string>{"GEAR_SCARF", "GEAR_CAP"}));
  // No gadgets category: an empty list, not a missing one.
  EXPECT_TRUE(StoreManager::Instance()->GetItems(StoreItemType::Gadgets).empty());
  const Item& b = StoreManager::Instance()->GetItems(StoreItemType::Tricks)[1];
  EXPECT_EQ(b.Price, 150);
  EXPECT_EQ(b.IconId, "icon_b");
  EXPECT_EQ(b.ItemType, StoreItemType::Tricks);
  EXPECT_TRUE(b.Description.empty());
  EXPECT_EQ(StoreManager::Instance()->Find("GEAR_CAP")->ItemType, StoreItemType::Gear);
}

TEST_F(StoreCatalogueTest, ThePacksStoreHasTheStartingTricksTheGadgetAndGear) {
  UseCatalogues(FREERUN_CONTENT_DIR);
  EXPECT_EQ(Ids(StoreItemType::Tricks), (std::vector<std::string>{"TRICK_JUMPTUMBLE", "TRICK_SPINNINGVAULT", "TRICK_DIVEROLL"}));
  EXPECT_EQ(Ids(StoreItemType::Gadgets), std::vector<std::string>{"GADGET_FORCEBLASTER"});
  EXPECT_EQ(Ids(StoreItemType::Gear), std::vector<std::string>{"GEAR_SCARF"});
  EXPECT_TRUE(fs::exists(fs::path(FREERUN_CONTENT_DIR) / "Models" / "GEAR_SCARF.xml"));
}

TEST_F(StoreCatalogueTest, MalformedStoresFailNamingTheElement) {
  const fs::path root = data_ / "content";
  fs::create_directories(root / "Commons");
  ResourceManager::SetRoot(root);
  struct Case {
    const char* text;
    const char* expected;
  };
  // Both items of the GADGETS case lack ShopImage, and the expected path carries an index because
  // the category has two of them; a lone Item, as in the Price case, is named without one.
  for (const Case& c : {
           Case{"<Store/>", R"(the root element "Shop" is missing)"},
           Case{R"(<Shop><Category><Item Name="A" Price="1" ShopImage="i"/></Category></Shop>)",
                R"(element "Shop/Category", attribute "Name")"},
           Case{R"(<Shop><Category Name="TRICK"><Item Name="A" ShopImage="i"/></Category></Shop>)",
                R"(element "Shop/Category/Item", attribute "Price")"},
           Case{R"(<Shop><Category Name="TRICK"><Item Name="A" Price="cheap" ShopImage="i"/></Category></Shop>)",
                R"(attribute "Price": value "cheap")"},
           Case{R"(<Shop><Category Name="GADGETS"><Item Name="A" Price="1"/><Item Name="B" Price="1"/></Category></Shop>)",
                R"(element "Shop/Category/Item[1]", attribute "ShopImage")"},
           Case{R"(<Shop><Category Name="TRICK"><Item Price="1" ShopImage="i"/></Category></Shop>)",
                R"(attribute "Name")"},
       }) {
    WriteText(root / "Commons" / "Shop_payed.xml", c.text);
    // A fresh capture for each case, opened before Init, so a message from an earlier case cannot
    // satisfy this one.
    engine::LogCapture log;
    EXPECT_EQ(StoreManager::Init(), nullptr) << c.text;
    EXPECT_TRUE(log.Contains("Commons/Shop_payed.xml")) << c.text;
    // The last record is printed to show what was logged instead; back() on an empty list is
    // undefined, hence the check.
    EXPECT_TRUE(log.Contains(c.expected)) << c.text << "\n" << (log.Records().empty() ? "" : log.Records().back().text);
  }
}

}  // namespace
}  // namespace freerun::shell_testing
