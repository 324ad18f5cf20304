// The store pages: what each item holder shows for what the save owns, presses that centre, buy or do nothing,
// buying and equipping through the popups with the save read back, the "equip_item" event, the gadget page's
// way back, the pages' memory of the centred item, and the coin and free-coins pages.

#include <any>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "foundation/events/event_bus.h"
#include "ui/popups/alert_popup.h"
#include "ui/popups/purchase_popups.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/store_screens.h"
#include "ui/widgets/scroll_snap.h"
#include "store_result_test_support.h"

namespace freerun::ui_testing {
namespace {

using ui::GadgetScreenPayloadData;
using ui::HolderItem;
using ui::StoreGadgetsScreen;
using ui::StoreGadgetsScreenView;
using ui::StoreGearScreen;
using ui::StoreGearScreenView;
using ui::StoreScreen;
using ui::StoreTricksScreen;
using ui::StoreTricksScreenView;

// Opens the store pages on the fixture's screen manager, taps their widgets and compares what they
// show with the save. A test sets coins, owned items and the remembered selection before it opens
// a page, since the page is filled from them, and lets it settle before reading widgets. The
// enumerators choose the screen and its view, and their numeric order (0, 1, 2) also indexes the
// tables of item ids in the tests, so reordering them means reordering those tables.
enum class Page { Tricks, Gear, Gadgets };

class StorePagesTest : public StoreResultTest {
 protected:
  // The gadget page is the one that takes a payload. False is the ordinary opening; the test of
  // the way back passes true when the page is opened from the pre-game screen.
  void Open(Page page) {
    switch (page) {
      case Page::Tricks: manager->Show<StoreTricksScreen>(true, false); break;
      case Page::Gear: manager->Show<StoreGearScreen>(true, false); break;
      case Page::Gadgets:
        manager->Show<StoreGadgetsScreen, GadgetScreenPayloadData>(GadgetScreenPayloadData(false), true, false);
        break;
    }
    Settle();
  }
  // Returns the part the three views have in common, so one test body can run over the pages.
  // Gadgets leaves the switch and is served by the last line, which gives the function a return on
  // every path.
  ui::StorePageWidgets& Widgets(Page page) const {
    switch (page) {
      case Page::Tricks: return ViewOf<StoreTricksScreenView>();
      case Page::Gear: return ViewOf<StoreGearScreenView>();
      case Page::Gadgets: break;
    }
    return ViewOf<StoreGadgetsScreenView>();
  }
  // Item p of the page's list.
  HolderItem& Holder(Page page, int p) const {
    // Ten other children come before the items, so item 0 is child 10 and item 1 is child 11. The
    // carousel's CurrentIndex counts the same way.
    return *Widgets(page).ContentParent->GetChild(static_cast<std::size_t>(p + 10)).GetComponent<HolderItem>();
  }
  template <class TPopup>
  bool PopupOpen() const {
    // Two conditions: the popup has to occupy the slot and also be visible.
    return manager->PopupSlot() == manager->ViewObject<TPopup>() && Shown<TPopup>();
  }
  // The save offers a change, not an assignment, so the difference is added: going from 200 to 149
  // adds -51.
  void SetCoins(int coins) { data->MainData().AddCoins(coins - Coins()); }
  // Nothing owned or equipped any more.
  void ForgetOwned() {
    // Works on a copy, because Add changes the list the loop would otherwise be walking through.
    const std::vector<OwnedItem> owned = data->ShopData().items();
    // Adding the negative count brings the item to zero, for example 3 + (-3), and false takes it
    // off as well.
    for (const OwnedItem& item : owned) data->ShopData().Add(item.id, -item.count, false);
  }
};

// One row: what the save holds for an item, then what its holder should show. An empty optional
// means that the widget is hidden; a value means that it is visible with exactly this text.
struct HolderCase {
  const char* name;
  Page page;
  // Position in the page's list, used both to look up the id and to find the holder, so the id
  // table has to follow the catalogue's order.
  int item;
  int owned;
  bool equipped;
  // Expected: the price group (with its text), the check mark, the equip button (with its text), the count.
  std::optional<std::string> price;
  bool check;
  std::optional<std::string> equipText;
  std::optional<std::string> count;
};

TEST_F(StorePagesTest, EachHolderShowsThePriceOrWhatIsOwnedAndEquipped) {
  const std::vector<HolderCase> cases = {
      {"a trick not owned", Page::Tricks, 0, 0, false, "150", false, std::nullopt, std::nullopt},
      {"a trick owned", Page::Tricks, 1, 1, false, std::nullopt, true, std::nullopt, std::nullopt},
      {"gear not owned", Page::Gear, 0, 0, false, "75", false, std::nullopt, std::nullopt},
      {"gear owned", Page::Gear, 0, 1, false, std::nullopt, false, "Equip", std::nullopt},
      {"gear equipped", Page::Gear, 1, 1, true, std::nullopt, true, "Take off", std::nullopt},
      {"a gadget not owned", Page::Gadgets, 0, 0, false, "40", false, std::nullopt, std::nullopt},
      // Used up: it counts as neither owned nor equipped.
      {"a gadget owned, used up", Page::Gadgets, 0, 0, true, "40", false, std::nullopt, std::nullopt},
      {"a gadget owned and equipped", Page::Gadgets, 0, 3, true, "40", true, "Take off", "3"},
  };
  // Rows follow Page and columns the item's position. The cases use a single gadget.
  const char* ids[3][2] = {{"TRICK_A", "TRICK_B"}, {"GEAR_SCARF", "GEAR_CAP"}, {"GADGET_FORCEBLASTER", ""}};
  for (const HolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string id = ids[static_cast<int>(c.page)][c.item];
    // A used-up gadget is still in the list with count 0.
    if (c.owned > 0 || c.equipped) data->ShopData().Add(id, c.owned, c.equipped);
    // Opened after the save was changed, and again for each case, so the holders are filled from
    // the current state even when the same page was already showing.
    Open(c.page);
    const HolderItem& holder = Holder(c.page, c.item);
    // The price hides once a trick or a piece of gear is owned, but stays for a gadget, which can
    // be bought again: the case with three blasters still shows 40.
    EXPECT_EQ(holder.ItemShopView->Header->ActiveSelf(), c.price.has_value());
    if (c.price) {
      EXPECT_EQ(holder.ItemShopView->Price->text, *c.price);
    }
    // The mark means owned for a trick but equipped for gear and gadgets, so gear that is owned
    // and not worn shows "Equip" and no mark.
    EXPECT_EQ(holder.ItemShopView->IconCheck->ActiveSelf(), c.check);
    EXPECT_EQ(holder.EquipButton->GetObject().ActiveSelf(), c.equipText.has_value());
    if (c.equipText) {
      EXPECT_EQ(holder.EquipButtonText->text, *c.equipText);
    }
    EXPECT_EQ(holder.CountLabel->ActiveSelf(), c.count.has_value());
    if (c.count) {
      EXPECT_EQ(holder.CountLabelText->text, *c.count);
    }
    EXPECT_FALSE(holder.IconLock->GetObject().ActiveSelf());
    // Reset what the case owned.
    ForgetOwned();
  }
  // Only a caller that asks for it shows the lock.
  HolderItem& holder = Holder(Page::Gadgets, 0);
  holder.Set("Locked", true, false, false, 5, "", false);
  EXPECT_TRUE(holder.IconLock->GetObject().ActiveSelf());
  EXPECT_EQ(holder.Caption->text, "Locked");
}

TEST_F(StorePagesTest, TheFirstPressCentresAHolderAndTheNextStartsBuyingIt) {
  SetCoins(500);
  Open(Page::Tricks);
  // Index 10 is item 0, so item 1, tapped next, is off centre.
  ASSERT_EQ(Widgets(Page::Tricks).ScrollSnap->CurrentIndex(), 10);
  Tap(*Holder(Page::Tricks, 1).Button);
  // Checked before the carousel settles: the first tap may scroll but must not open a popup.
  EXPECT_EQ(manager->PopupSlot(), nullptr);
  Settle();
  EXPECT_EQ(Widgets(Page::Tricks).ScrollSnap->CurrentIndex(), 11);
  // The remembered value is the item's position and not the carousel's index: 11 - 10 = 1.
  EXPECT_EQ(UserDataManager::RuntimeInfo().LastSelectedTrick, 1);
  Tap(*Holder(Page::Tricks, 1).Button);
  EXPECT_TRUE(PopupOpen<ui::BuyItemPopup>());
  EXPECT_EQ(ViewOf<ui::BuyItemPopupView>().Price->text, "90");
  EXPECT_EQ(UserDataManager::RuntimeInfo().CurentItemId, "TRICK_B");
}

// One row: the page, the purse and the number owned, then the popup that a press on the centred
// item should open.
struct PressCase {
  const char* name;
  Page page;
  int coins;
  int owned;
  // An unnamed enum declared together with its field; its values are written PressCase::BuyPopup
  // and so on.
  enum { Nothing, BuyPopup, NotEnoughPopup } opens;
};

// The rows sit on the borders of the rule: 150 coins buy the trick and 149 do not, and the same
// goes for 39 coins and a gadget at 40. Owning the item stops the purchase of tricks and gear, not
// of gadgets.
TEST_F(StorePagesTest, PressingTheCentredItemBuysItUnlessItIsASinglePurchaseAlreadyOwned) {
  const std::vector<PressCase> cases = {
      {"exactly the price", Page::Tricks, 150, 0, PressCase::BuyPopup},
      {"one coin short", Page::Tricks, 149, 0, PressCase::NotEnoughPopup},
      {"a trick owned", Page::Tricks, 500, 1, PressCase::Nothing},
      {"gear owned", Page::Gear, 500, 1, PressCase::Nothing},
      {"gear not owned", Page::Gear, 75, 0, PressCase::BuyPopup},
      {"a gadget owned", Page::Gadgets, 500, 2, PressCase::BuyPopup},
      {"a gadget owned, too few coins", Page::Gadgets, 39, 2, PressCase::NotEnoughPopup},
  };
  const char* ids[3] = {"TRICK_A", "GEAR_SCARF", "GADGET_FORCEBLASTER"};
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The buy button acts on the centred item, so it has to give the same result as a tap on that
    // item's holder.
    for (bool viaBuyButton : {false, true}) {
      SCOPED_TRACE(viaBuyButton ? "the buy button" : "the holder");
      // The round before may have left items owned, which would turn an expected purchase into no
      // reaction.
      ForgetOwned();
      if (c.owned > 0) data->ShopData().Add(ids[static_cast<int>(c.page)], c.owned, true);
      SetCoins(c.coins);
      // The gear page opens at the remembered item. With 0 remembered the scarf is centred, so a
      // tap on its holder buys instead of scrolling.
      UserDataManager::RuntimeInfo().LastSelectedGear = 0;
      Open(c.page);
      Tap(viaBuyButton ? *Widgets(c.page).BuyButton : *Holder(c.page, 0).Button);
      // Both popups are checked in each round, so a row that expects one also proves that the
      // other stayed shut.
      EXPECT_EQ(PopupOpen<ui::BuyItemPopup>(), c.opens == PressCase::BuyPopup);
      EXPECT_EQ(PopupOpen<ui::BuyCoinsPopup>(), c.opens == PressCase::NotEnoughPopup);
      if (c.opens == PressCase::BuyPopup) {
        // A gadget says what it does and may be bought again; the kind recorded is always Tricks.
        EXPECT_EQ(ViewOf<ui::BuyItemPopupView>().Description->GetObject().ActiveSelf(), c.page == Page::Gadgets);
        EXPECT_EQ(UserDataManager::RuntimeInfo().CurentItemType, StoreItemType::Tricks);
      }
      // Empties the slot, so the next round cannot mistake this popup for its own.
      manager->ClosePopup();
    }
  }
}

TEST_F(StorePagesTest, BuyingGearPaysOwnsAndEquipsItAndThePageShowsIt) {
  SetCoins(200);
  // Makes the page open with the cap centred, at index 10 + 1 = 11, so the buy button can be used
  // without scrolling first.
  UserDataManager::RuntimeInfo().LastSelectedGear = 1;
  Open(Page::Gear);
  ASSERT_EQ(Widgets(Page::Gear).ScrollSnap->CurrentIndex(), 11);
  // Opens the confirmation and takes no coins yet; the popup's own button further down makes the
  // purchase.
  Tap(*Widgets(Page::Gear).BuyButton);
  ASSERT_TRUE(PopupOpen<ui::BuyItemPopup>());
  Tap(*ViewOf<ui::BuyItemPopupView>().BuyButton);
  Settle();
  // The cap costs 60, so 200 - 60 = 140. The saved document has to show the same sum.
  EXPECT_EQ(Coins(), 140);
  const HolderItem& cap = Holder(Page::Gear, 1);
  EXPECT_EQ(cap.EquipButtonText->text, "Take off");
  EXPECT_TRUE(cap.ItemShopView->IconCheck->ActiveSelf());
  EXPECT_FALSE(cap.ItemShopView->Header->ActiveSelf());
  EXPECT_EQ(UserDataManager::RuntimeInfo().LastSelectedGear, 1);
  // Reads the save back, so a purchase that changed the page but was not written would be noticed.
  InSavedDocument([](UserDataManager& saved) {
    EXPECT_TRUE(saved.ShopData().IsBought("GEAR_CAP"));
    EXPECT_TRUE(saved.ShopData().IsEquipped("GEAR_CAP"));
    EXPECT_EQ(saved.MainData().GetCoins(), 140);
  });
}

TEST_F(StorePagesTest, TheEquipButtonTogglesSavesAndTellsTheOtherPages) {
  std::vector<bool> events;
  // The listener holds a reference to the local vector, so its id is kept and it is removed before
  // the test ends.
  const EventHandlerId listener = EventUtil::AddListener(EventTypes::EQUIP_ITEM, [&events](const EventArgs& e) {
    // Guards the access to args[0]. The any_cast after it throws unless the argument is exactly a
    // bool.
    ASSERT_EQ(e.args.size(), 1u);
    events.push_back(std::any_cast<bool>(e.args[0]));
  });
  // Both items are owned but not worn; an item that is not owned has no equip button to tap.
  data->ShopData().Add("GEAR_SCARF", 1, false);
  data->ShopData().Add("GADGET_FORCEBLASTER", 2, false);
  Open(Page::Gear);
  HolderItem& scarf = Holder(Page::Gear, 0);
  Tap(*scarf.EquipButton);
  EXPECT_EQ(scarf.EquipButtonText->text, "Take off");
  EXPECT_TRUE(scarf.ItemShopView->IconCheck->ActiveSelf());
  // The event carries the new state: true for putting on and, after the second tap, false for
  // taking off.
  EXPECT_EQ(events, std::vector<bool>{true});
  InSavedDocument([](UserDataManager& saved) { EXPECT_TRUE(saved.ShopData().IsEquipped("GEAR_SCARF")); });
  // The read-back works with the manager, so the fixture's pointer is fetched again before the
  // test goes on using it.
  data = UserDataManager::Instance();
  Tap(*scarf.EquipButton);
  EXPECT_EQ(scarf.EquipButtonText->text, "Equip");
  EXPECT_FALSE(scarf.ItemShopView->IconCheck->ActiveSelf());
  EXPECT_EQ(events, (std::vector<bool>{true, false}));
  InSavedDocument([](UserDataManager& saved) { EXPECT_FALSE(saved.ShopData().IsEquipped("GEAR_SCARF")); });
  data = UserDataManager::Instance();

  // The gadget page's mark follows the blaster's equip button.
  Open(Page::Gadgets);
  const StoreGadgetsScreenView& gadgets = ViewOf<StoreGadgetsScreenView>();
  EXPECT_FALSE(gadgets.GadgetIcon->ActiveSelf());
  // The page's own icon is not part of the holder, so it shows whether the page reacts to the
  // button and not just the holder.
  Tap(*Holder(Page::Gadgets, 0).EquipButton);
  EXPECT_TRUE(gadgets.GadgetIcon->ActiveSelf());
  EXPECT_TRUE(data->ShopData().IsEquippedGadget("GADGET_FORCEBLASTER"));
  Tap(*Holder(Page::Gadgets, 0).EquipButton);
  EXPECT_FALSE(gadgets.GadgetIcon->ActiveSelf());
  EventUtil::RemoveListener(EventTypes::EQUIP_ITEM, listener);
}

TEST_F(StorePagesTest, TheGadgetPageGoesBackToItsOpener) {
  // From the pre-game screen (the pause screen opens it the same way).
  manager->Show<ui::PreGameplayScreen>(true, false);
  Settle();
  // The payload's true tells the gadget page that it was opened from outside the hub, so its back
  // button leads to the pre-game screen.
  manager->Show<StoreGadgetsScreen, GadgetScreenPayloadData>(GadgetScreenPayloadData(true), true, true);
  Settle();
  Tap(*Widgets(Page::Gadgets).BackToLobbyButton);
  Settle();
  EXPECT_TRUE(Shown<ui::PreGameplayScreen>());
  EXPECT_EQ(Clicks(), 1);

  // From the hub, back to the hub; the device back key too.
  manager->Show<StoreScreen>(true, false);
  Settle();
  // Adds the second click counted below. The back key after it closes the page without a click, so
  // the total stays at 2.
  Tap(*ViewOf<ui::StoreScreenView>().GadgetsButton);
  Settle();
  ASSERT_TRUE(Shown<StoreGadgetsScreen>());
  BackKey();
  Settle();
  EXPECT_TRUE(Shown<StoreScreen>());
  // The hub has to be the one screen left, so going back does not pile a second one on top of the
  // gadget page.
  EXPECT_EQ(manager->StackSize(), 1u);
  EXPECT_EQ(Clicks(), 2);
}

TEST_F(StorePagesTest, TheTricksPageReopensAtTheTrickCentredLastWithOneSnapListener) {
  Open(Page::Tricks);
  // The reference is kept across the reopenings below, so the checks at the end look at the same
  // carousel.
  ui::ScrollSnap& carousel = *Widgets(Page::Tricks).ScrollSnap;
  carousel.Snap(11, false);
  Settle();
  manager->Show<StoreScreen>(true, false);
  Settle();
  Open(Page::Tricks);
  // Opened twice in a row on purpose: if each opening added a listener without removing the
  // earlier one, the count below would be more than 1.
  Open(Page::Tricks);
  EXPECT_EQ(carousel.CurrentIndex(), 11);
  EXPECT_EQ(carousel.SnapEvent.Subscribers().size(), 1u);
  // The carousel of another screen filled with gear records the gear.
  StoreTricksScreenView::PutItemsIntoContent(*manager, carousel, StoreManager::Instance()->GetItems(StoreItemType::Gear),
                                             StoreItemType::Gear, true, false);
  // Index 10 is now the first piece of gear. The remembered trick has to stay at 1, which shows
  // that the tricks listener was replaced and no longer records.
  carousel.Snap(10, false);
  Settle();
  EXPECT_EQ(UserDataManager::RuntimeInfo().LastSelectedGear, 0);
  EXPECT_EQ(UserDataManager::RuntimeInfo().LastSelectedTrick, 1);
  EXPECT_EQ(carousel.SnapEvent.Subscribers().size(), 1u);
}

TEST_F(StorePagesTest, TheCoinPageAndTheFreeCoinsPageReturnToTheirOpeners) {
  Open(Page::Tricks);
  Tap(*Widgets(Page::Tricks).BuyCoinsButton);
  Settle();
  ASSERT_TRUE(Shown<ui::BuyCoinsScreen>());
  Tap(*ViewOf<ui::BuyCoinsScreenView>().GetFreeButton);
  Settle();
  ASSERT_TRUE(Shown<ui::GetFreeScreen>());
  // The video offer is the ad policy's reward dialog; the back key declines it.
  Tap(*ViewOf<ui::GetFreeScreenView>().VideoButton);
  EXPECT_TRUE(PopupOpen<ui::AlertPopup>());
  // One back per layer: this one closes the dialog and leaves the free-coins page open, and the
  // next one leaves the page.
  BackKey();
  EXPECT_FALSE(PopupOpen<ui::AlertPopup>());
  // Declining has to clear the pending decision as well as close the dialog.
  EXPECT_TRUE(Policy().isDecisionNone());
  BackKey();
  Settle();
  EXPECT_TRUE(Shown<ui::BuyCoinsScreen>());
  Tap(*ViewOf<ui::BuyCoinsScreenView>().BackToLobbyButton);
  Settle();
  EXPECT_TRUE(Shown<StoreTricksScreen>());
}

// A store with nothing to sell.
class EmptyStoreTest : public StorePagesTest {
 protected:
  // The folder has to be complete before the base SetUp runs, because Content() hands it out as
  // the content to use.
  void SetUp() override {
    content_ = ScratchFolder("freerun_empty_store_");
    // Leftovers from an earlier run would make the copy fail on files that already exist.
    fs::remove_all(content_);
    fs::copy(kStoreResultContent, content_, fs::copy_options::recursive);
    // Replaces the copied catalogue. The three categories stay but hold no items, so the pages
    // find their category with an empty list.
    std::ofstream(content_ / "Commons" / "Shop_payed.xml")
        << "<Shop><Category Name=\"TRICK\"/><Category Name=\"GADGETS\"/><Category Name=\"CLOTHING\"/></Shop>\n";
    StorePagesTest::SetUp();
  }
  void TearDown() override {
    // The base goes first, so that the folder is not deleted while the fixture's objects still
    // exist.
    StorePagesTest::TearDown();
    fs::remove_all(content_);
  }
  fs::path Content() const override { return content_; }
  fs::path content_;
};

TEST_F(EmptyStoreTest, TheBuyButtonsDoNothing) {
  SetCoins(1000);
  for (Page page : {Page::Tricks, Page::Gear, Page::Gadgets}) {
    Open(page);
    // The 20 children are there without any item, so the carousel has something centred although
    // nothing is for sale.
    EXPECT_EQ(Widgets(page).ContentParent->ChildCount(), 20u);
    // With 1000 coins in the purse a lack of money cannot be the reason that nothing opens.
    Tap(*Widgets(page).BuyButton);
    EXPECT_EQ(manager->PopupSlot(), nullptr);
  }
  EXPECT_EQ(Coins(), 1000);
}

}  // namespace
}  // namespace freerun::ui_testing
