/*
 * Builds the widgets of the store hub, the three item pages, the coin page and the free-coins
 * page, and ties their buttons to navigation, buying and equipping. The Make functions build each
 * tree and hand the view its widget pointers, Init adds click handlers, PreShow refills an item
 * page's carousel from StoreManager and the player's ShopData, and PostShow snaps it to a starting
 * item. Holder presses and buy buttons meet in StoreTricksScreenView::Buy, which opens a popup and
 * spends nothing itself. Carousel positions run kDummies ahead of catalogue indices, because
 * placeholders stand before the items.
 */
#include "ui/screens/store_screens.h"

#include <algorithm>
#include <any>
#include <optional>
#include <string>

#include "engine/engine.h"
#include "shell/ads/ad_system.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/popup_sounds.h"
#include "ui/popups/purchase_popups.h"
#include "ui/popups/purchase_support.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/selection_layout.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

// Placeholders on each side of the items. Item i sits at carousel position i + kDummies: with 10
// dummies, item 0 is at 10 and item 3 at 13. Every crossing between the two numberings must add or
// subtract this.
constexpr int kDummies = StoreTricksScreenView::kDummies;
constexpr engine::Vec2 kHolderSize{260, 380};
constexpr engine::Vec2 kIconSize{140, 140};
constexpr float kSpacing = 40;
constexpr const char* kForceBlaster = "GADGET_FORCEBLASTER";
// Gear and gadget icons are looked up under this folder as well as tricks.
constexpr const char* kItemIcons = "Icons/Tricks/";

// Null while there is no player data; the callers then treat every item as not owned.
ShopData* Shop() {
  UserDataManager* data = PlayerData();
  return data ? &data->ShopData() : nullptr;
}

// The second flag is true here and for the free-coins page, the two whose back buttons call
// ShowPrevious; the store's other Show calls pass false.
void ShowCoinPage(ScreenManager& manager) { manager.Show<BuyCoinsScreen>(true, true); }

// The gear and gadget pages' way to the coin page, with the click.
void ConnectCoinPageWithClick(uikit::Button& button, ScreenManager& manager) {
  ScreenManager* screens = &manager;
  button.onClick += [screens] {
    ShowCoinPage(*screens);
    PlayClick();
  };
}

// The equip button's text and the check mark after the item's equipped state.
void ShowEquipState(HolderItem& holder, bool equipped) {
  // The label names what the next press will do, so an equipped item reads "store_unequip_but",
  // while the check mark shows the present state.
  holder.EquipButtonText->text = Translate(equipped ? "store_unequip_but" : "store_equip_but");
  holder.ItemShopView->IconCheck->SetActive(equipped);
}

// Records the centred trick or gear of a carousel; one per carousel, so that refilling it adds no listener.
class StoreSnapRecorder : public engine::Component {
 public:
  // Read by the listener at each snap, so changing it redirects the recording without touching the
  // listener.
  StoreItemType type = StoreItemType::Tricks;
};

// The component doubles as the sign that the listener is already connected. Item pages refill on
// every PreShow, so adding a listener on each call would pile them up; a later call only updates
// the type.
void ConnectSnapRecorder(ScrollSnap& scrollSnap, StoreItemType type) {
  StoreSnapRecorder* recorder = scrollSnap.GetObject().GetComponent<StoreSnapRecorder>();
  if (!recorder) {
    recorder = &scrollSnap.GetObject().AddComponent<StoreSnapRecorder>();
    scrollSnap.SnapEvent += [recorder](int index) {
      RuntimeInfo& selection = UserDataManager::RuntimeInfo();
      // Stored as a catalogue index: a snap to position 12 records 2. Gadgets match neither test,
      // so their snaps leave both fields alone.
      if (recorder->type == StoreItemType::Tricks) selection.LastSelectedTrick = index - kDummies;
      if (recorder->type == StoreItemType::Gear) selection.LastSelectedGear = index - kDummies;
    };
  }
  recorder->type = type;
}

// Makes a holder of the template "HolderItem" at the end of `content`.
HolderItem& MakeHolderItem(engine::Object& content, bool gear) {
  // The holder comes out in its unowned state, with lock, check mark, equip button and count badge
  // hidden; FillHolder then turns on what the save calls for.
  selection::Entry entry = selection::MakeEntry(content, "HolderItem", kHolderSize, kIconSize);
  entry.hunterCaption->SetActive(false);
  HolderItem& holder = gear ? entry.root->AddComponent<GearHolderItem>() : entry.root->AddComponent<HolderItem>();
  holder.Button = entry.button;
  holder.Icon = entry.picture;
  holder.Caption = entry.caption;
  holder.IconLock = entry.lock->GetComponent<uikit::Image>();
  // Hidden here because HolderItem::Set can show the lock but never hides it.
  entry.lock->SetActive(false);

  ItemShopView& shop = entry.root->AddComponent<ItemShopView>();
  holder.ItemShopView = &shop;
  // The shop view shares the holder's own button and picture; these are not second widgets.
  shop.Button = entry.button;
  shop.Icon = entry.picture;
  engine::Object& check = layout::Widget(*entry.panel, "IconCheck", {1, 0}, {56, 56}, {-34, 34});
  uikit::Image& checkImage = check.AddComponent<uikit::Image>();
  checkImage.SetSprite(art::kCheck);
  // Keeps the mark out of pointer hits, so a press on it still reaches the holder's button. The
  // coin and the count badge do the same.
  checkImage.raycastTarget = false;
  check.SetActive(false);
  shop.IconCheck = &check;
  // The price under the caption, clear of the equip button at the bottom.
  engine::Object& header = layout::Widget(*entry.panel, "Header", {0.5f, 0}, {200, 48}, {0, 284});
  shop.Header = &header;
  engine::Object& coin = layout::Widget(header, "IconPrice", {0, 0.5f}, {40, 40}, {40, 0});
  shop.IconPrice = &coin.AddComponent<uikit::Image>();
  shop.IconPrice->SetSprite(art::kCoin);
  shop.IconPrice->raycastTarget = false;
  shop.Price = &layout::Caption(header, "Price", {0, 0.5f}, {120, 44}, 30, {124, 0});
  shop.Price->color = art::kTitle;

  // Filled by LabelledButton through its pointer argument, so it can be used only after that call.
  uikit::Label* equipText = nullptr;
  holder.EquipButton = &layout::LabelledButton(*entry.panel, "EquipButton", {0.5f, 1}, {200, 56}, true, &equipText,
                                               {0, -42});
  equipText->fontSize = 24;
  // A plain plate: the carousel scales the holder, and a scaled picture of nine pieces would show its seams.
  if (uikit::Image* plate = holder.EquipButton->GetObject().GetComponent<uikit::Image>()) {
    plate->SetSprite("");
    plate->sliceBorder = 0;
    plate->color = art::kWarm;
  }
  holder.EquipButtonText = equipText;
  // Stays hidden unless FillHolder is given canEquip and the item is owned, so the tricks page
  // never shows it.
  holder.EquipButton->GetObject().SetActive(false);

  engine::Object& count = layout::Widget(*entry.panel, "CountLabel", {0, 0}, {64, 48}, {40, 28});
  uikit::Image& badge = count.AddComponent<uikit::Image>();
  badge.color = art::kInk;
  badge.raycastTarget = false;
  holder.CountLabelText = &layout::Caption(count, "CountLabelText", {0.5f, 0.5f}, {60, 44}, 26);
  holder.CountLabelText->color = art::kTitle;
  count.SetActive(false);
  holder.CountLabel = &count;
  return holder;
}

// Placeholders take the holder's size, so they fill the same room in the row as an item. A count
// of 0 adds none.
void InsertPlaceholders(engine::Object& content, int count, const char* name) {
  for (int i = 0; i < count; ++i) selection::MakePlaceholder(content, name, kHolderSize);
}

// The holder of `item` at position p: its state from the save, its press and, with canEquip, its equip
// button.
void FillHolder(ScreenManager& manager, ScrollSnap& scrollSnap, HolderItem& holder, const Item& item, int p,
                bool canEquip, bool buySeveralTimes) {
  // Used for the first look only; the press handlers below fetch the save again, since a purchase
  // can happen between filling and pressing.
  const ShopData* shop = Shop();
  const int count = shop ? shop->GetCount(item.Id) : 0;
  const bool gadget = item.ItemType == StoreItemType::Gadgets;
  holder.Icon->SetSprite(kItemIcons + item.IconId);
  holder.ItemShopView->Icon->SetSprite(kItemIcons + item.IconId);
  // Checked at the press, because a refill destroys the holders and the handler must not follow a
  // plain pointer to one that is gone.
  const engine::Ref<ScrollSnap> carousel(scrollSnap);
  const engine::Ref<engine::Object> holderObject(holder.GetObject());
  ScreenManager* screens = &manager;
  // The item is captured by value, so the press does not depend on the catalogue list that was
  // passed in. `p` is the catalogue index, without the dummies.
  holder.Button->onClick += [screens, carousel, holderObject, item, p, canEquip, buySeveralTimes] {
    if (!carousel || !holderObject) return;
    const ScrollSnapItem* snapItem = holderObject->GetComponent<ScrollSnapItem>();
    // Off the centre, the press only moves the carousel: the holder with p = 2 snaps to position
    // 12 and the handler ends before any purchase. A holder without a ScrollSnapItem goes straight
    // on to the buying test.
    if (snapItem && !snapItem->IsSelected) {
      carousel->Snap(p + kDummies, false);
      return;
    }
    const ShopData* owned = Shop();
    // Without player data this test passes, but Buy then returns at once.
    if (buySeveralTimes || !owned || !owned->IsBought(item.Id)) StoreTricksScreenView::Buy(*screens, item, canEquip, p);
  };
  // The isEquipped argument is given ownership, so without canEquip the check mark means "owned".
  // With canEquip, ShowEquipState below overwrites it with the real equipped state and so must run
  // after this call. Gadgets pass true for alwaysShowPrice, as they can be bought again.
  holder.Set(Translate("item_" + item.Id), false, count > 0, shop && shop->IsBought(item.Id), item.Price, item.IconId,
             gadget);
  if (!canEquip) return;
  holder.EquipButton->GetObject().SetActive(count > 0);
  ShowEquipState(holder, shop && shop->IsEquipped(item.Id));
  HolderItem* equipped = &holder;
  const std::string id = item.Id;
  // The direction of the toggle comes from the save, not from the button's text. The change is
  // made and saved before the event goes out, so listeners that read the save find the new state.
  holder.EquipButton->onClick += [equipped, id] {
    UserDataManager* data = PlayerData();
    if (!data) return;
    ShopData& owned = data->ShopData();
    const bool equip = !owned.IsEquipped(id);
    if (equip) {
      owned.Equip(id);
    } else {
      owned.Unequip(id);
    }
    ShowEquipState(*equipped, equip);
    data->SaveUserDate();
    // The argument must stay exactly a bool: the gadget page reads it with any_cast<bool>, which
    // yields null for another type and would leave its icon unchanged.
    EventUtil::DispatchEvent(EventTypes::EQUIP_ITEM, {std::any(equip)});
  };
  // Reached only with canEquip; an unowned gadget keeps its badge hidden.
  if (gadget && count > 0) holder.SetCount(static_cast<unsigned>(count));
}

// The page's carousel from the catalogue: placeholders, one holder per item of `type`, placeholders.
void FillPage(ScreenManager& manager, StorePageWidgets& page, StoreItemType type, bool canEquip,
              bool buySeveralTimes, int endIndex) {
  while (page.ContentParent->ChildCount() > 0) page.ContentParent->GetChild(page.ContentParent->ChildCount() - 1).DestroyImmediate();
  // Order matters from here: the content has just been emptied, and these leading dummies are what
  // puts item 0 at position kDummies.
  StoreTricksScreenView::InsertDummies(*page.ContentParent, kDummies);
  // StartIndex and EndIndex are the first and last positions that may be selected, both inclusive
  // and both counted with the dummies.
  page.ScrollSnap->StartIndex = kDummies;
  page.ScrollSnap->EndIndex = endIndex;
  // Stands in for the catalogue when there is no StoreManager; the page then gets placeholders and
  // no holders.
  static const std::vector<Item> none;
  const StoreManager* store = StoreManager::Instance();
  StoreTricksScreenView::PutItemsIntoContent(manager, *page.ScrollSnap, store ? store->GetItems(type) : none, type,
                                             canEquip, buySeveralTimes);
  StoreTricksScreenView::InsertDummies(*page.ContentParent, kDummies);
  // Runs once all children are in place, so that the entries match the new holders before the
  // current index is set below.
  page.ScrollSnap->Recalculate();
  // The new holder under the centre is the selected one: a press on it buys at once, as before the refill.
  if (page.ScrollSnap->HasEntries()) {
    // Keeps the previous position if it is still in range: with a range of 10 to 14, position 12
    // stays 12 and position 0 becomes 10.
    page.ScrollSnap->SetCurrentIndex(
        std::clamp(page.ScrollSnap->CurrentIndex(), page.ScrollSnap->StartIndex, page.ScrollSnap->EndIndex));
  }
}

// The item of `type` under the carousel's centre; none when the carousel rests on no item of the list.
std::optional<std::pair<Item, int>> CentredItem(const StorePageWidgets& page, StoreItemType type) {
  // Returns a copy of the item with its catalogue index, so the caller holds no reference into the
  // list.
  const StoreManager* store = StoreManager::Instance();
  if (!store) return std::nullopt;
  const std::vector<Item>& items = store->GetItems(type);
  const int index = page.ScrollSnap->CurrentIndex() - kDummies;
  // With 5 items, positions 10 to 14 give indices 0 to 4; position 9 gives -1 and 15 gives 5, and
  // both yield none.
  if (index < 0 || index >= static_cast<int>(items.size())) return std::nullopt;
  return std::make_pair(items[static_cast<std::size_t>(index)], index);
}

// Buys the centred item unless it is a single purchase already owned.
void BuyCentred(ScreenManager& manager, const StorePageWidgets& page, StoreItemType type, bool canEquip,
                bool buySeveralTimes) {
  // The index handed to Buy is the catalogue index, the same number a holder's own press passes as
  // `p`.
  const std::optional<std::pair<Item, int>> centred = CentredItem(page, type);
  if (!centred) return;
  const ShopData* shop = Shop();
  // Ownership is read at the press, so an item bought since the page was filled is not offered a
  // second time.
  if (!buySeveralTimes && shop && shop->IsBought(centred->first.Id)) return;
  StoreTricksScreenView::Buy(manager, centred->first, canEquip, centred->second);
}

}  // namespace

// --- Models --------------------------------------------------------------------------------------------

StoreScreen::StoreScreen(ScreenManager& manager) : Screen(manager) {
  BackToLobbyButton.PressedAction = [this] { screenManager.Show<LobbyScreen>(true, false); };
  GadgetsButton.PressedAction = [this] {
    // The false makes the gadget page's back button lead to this hub instead of to the previous
    // screen.
    screenManager.Show<StoreGadgetsScreen, GadgetScreenPayloadData>(GadgetScreenPayloadData(false), true, false);
  };
  TricksButton.PressedAction = [this] { screenManager.Show<StoreTricksScreen>(true, false); };
  GearButton.PressedAction = [this] { screenManager.Show<StoreGearScreen>(true, false); };
}

// Shared by the tricks, gear and gadget models. The gadget view does not connect to this back
// action; it binds its own on each PreShow.
StoreItemsScreen::StoreItemsScreen(ScreenManager& manager) : Screen(manager) {
  BackToLobbyButton.PressedAction = [this] {
    screenManager.Show<StoreScreen>(true, false);
    PlayClick();
  };
}

BuyCoinsScreen::BuyCoinsScreen(ScreenManager& manager) : Screen(manager) {
  BackToLobbyButton.PressedAction = [this] {
    // The coin page can be opened from several screens, so it returns through the manager's
    // history and names no fixed target.
    screenManager.ShowPrevious();
    PlayClick();
  };
  GetFreeButton.PressedAction = [this] { screenManager.CommingSoon(); };
}

// --- Holders -------------------------------------------------------------------------------------------

void HolderItem::Set(const std::string& caption, bool isLocked, bool isBought, bool isEquipped, int price,
                     const std::string& /*icon*/, bool alwaysShowPrice) {
  // There is no else branch: a lock that is already showing stays showing.
  if (isLocked) IconLock->GetObject().SetActive(true);
  Caption->text = caption;
  // An owned item loses its price unless alwaysShowPrice is set, and only an owned item can carry
  // the check mark.
  if (isBought) {
    if (alwaysShowPrice) {
      ItemShopView->Header->SetActive(true);
      ItemShopView->Price->text = std::to_string(price);
    } else {
      ItemShopView->Price->GetObject().SetActive(false);
      ItemShopView->Header->SetActive(false);
    }
    ItemShopView->IconCheck->SetActive(isEquipped);
    return;
  }
  ItemShopView->Header->SetActive(true);
  ItemShopView->Price->text = std::to_string(price);
  ItemShopView->IconPrice->GetObject().SetActive(true);
  // Cleared whatever isEquipped says, since an unowned item has no equipped state.
  ItemShopView->IconCheck->SetActive(false);
}

void HolderItem::SetCount(unsigned count) {
  // A count of 0 hides the badge, though its text is still written.
  CountLabel->SetActive(count != 0);
  CountLabelText->text = std::to_string(count);
}

// --- The holder carousel -------------------------------------------------------------------------------

void StoreTricksScreenView::PutItemsIntoContent(ScreenManager& manager, ui::ScrollSnap& scrollSnap,
                                                const std::vector<Item>& items, StoreItemType itemType,
                                                bool canEquip, bool buySeveralTimes) {
  // Connected on the scroll object itself, which outlives the holders that a refill destroys.
  ConnectSnapRecorder(scrollSnap, itemType);
  // Without a separate content object, the holders go directly under the scroll object.
  engine::Object& content = scrollSnap.Content() ? scrollSnap.Content()->GetObject() : scrollSnap.GetObject();
  for (std::size_t p = 0; p < items.size(); ++p) {
    // The item's own type picks the holder component, while itemType only tells the recorder which
    // selection to store.
    HolderItem& holder = MakeHolderItem(content, items[p].ItemType == StoreItemType::Gear);
    FillHolder(manager, scrollSnap, holder, items[p], static_cast<int>(p), canEquip, buySeveralTimes);
  }
}

// Checks the coins and opens a popup; neither the coins nor the owned items change here. Whether
// the item is already owned is for the callers to test first.
void StoreTricksScreenView::Buy(ScreenManager& manager, const Item& trick, bool canEquip, int index) {
  UserDataManager* data = PlayerData();
  if (!data) return;
  // Exactly enough coins is enough: with a price of 100, a player with 100 gets the buy popup and
  // one with 99 the not-enough-coins popup.
  if (data->MainData().GetCoins() < trick.Price) {
    manager.Popup<BuyCoinsPopup, BuyCoinsPayloadData>(BuyCoinsPayloadData(trick.Price));
    return;
  }
  RuntimeInfo& selection = UserDataManager::RuntimeInfo();
  // Set only past the coin test, so a purchase that falls short leaves the previous selection in
  // place.
  selection.CurentItemId = trick.Id;
  selection.CurentItemType = StoreItemType::Tricks;
  // Stays empty for tricks and gear. The item's type decides this, not the caller's
  // buySeveralTimes.
  std::optional<BuyItemAdditionalPayloadData> additional;
  if (trick.ItemType == StoreItemType::Gadgets) additional.emplace(Translate("store_blaster_des"), true);
  manager.Popup<BuyItemPopup, BuyItemPayloadData>(
      BuyItemPayloadData(SpriteRef{kItemIcons + trick.IconId, ""}, trick.Id, trick.ItemType, canEquip, additional, index));
}

void StoreTricksScreenView::InsertEmptyDummies(engine::Object& content, int count) {
  InsertPlaceholders(content, count, "HolderItemDummyEmpty");
}

void StoreTricksScreenView::InsertDummies(engine::Object& content, int count) {
  InsertPlaceholders(content, count, "HolderItemDummy");
}

// --- Hub -----------------------------------------------------------------------------------------------

void StoreScreenView::Init(StoreScreen& screen) {
  ConnectToModel(*BackToLobbyButton, screen.BackToLobbyButton);
  ConnectToModel(*GadgetsButton, screen.GadgetsButton);
  ConnectToModel(*TricksButton, screen.TricksButton);
  ConnectToModel(*GearButton, screen.GearButton);
  // The handlers keep the manager's address, so the manager must outlive the view's buttons.
  ScreenManager* manager = &screen.screenManager;
  CoinsButton->onClick += [manager] { ShowCoinPage(*manager); };
  BuyCoinsButton->onClick += [manager] { ShowCoinPage(*manager); };
}

// Goes through the button's click, so back does just what pressing the button does and has no
// second path to keep in step.
void StoreScreenView::Back() { BackToLobbyButton->Click(); }

// --- Tricks --------------------------------------------------------------------------------------------

void StoreTricksScreenView::Init(StoreTricksScreen& screen) {
  // Kept for PreShow, which reaches the manager through it without a null test; Init must
  // therefore come first.
  screen_ = &screen;
  ScreenManager* manager = &screen.screenManager;
  ConnectToModel(*BackToLobbyButton, screen.BackToLobbyButton);
  BuyCoinsButton->onClick += [manager] { ShowCoinPage(*manager); };
  // The centred item is looked up at the press, not here, when the carousel is not yet filled. The
  // flags say that tricks cannot be equipped and are bought once.
  BuyButton->onClick += [this, manager] { BuyCentred(*manager, *this, StoreItemType::Tricks, false, false); };
}

void StoreTricksScreenView::PreShow(const CommonPayloadData&) {
  const StoreManager* store = StoreManager::Instance();
  const int count = store ? static_cast<int>(store->GetItems(StoreItemType::Tricks).size()) : 0;
  // The last argument is the last item's position: 5 tricks give 5 + 10 - 1 = 14, so the trailing
  // dummies at 15 and beyond lie outside the range.
  FillPage(screen_->screenManager, *this, StoreItemType::Tricks, false, false, count + kDummies - 1);
}

void StoreTricksScreenView::PostShow(const CommonPayloadData&) {
  ScrollSnap->Recalculate();
  // The recorded index is turned back into a position: a last trick of 3 snaps to 13. It needs the
  // holders that PreShow made.
  ScrollSnap->Snap(UserDataManager::RuntimeInfo().LastSelectedTrick + kDummies, true);
}

void StoreTricksScreenView::Back() { BackToLobbyButton->Click(); }

// --- Gear ----------------------------------------------------------------------------------------------

void StoreGearScreenView::Init(StoreGearScreen& screen) {
  _storeGearScreen = &screen;
  ScreenManager* manager = &screen.screenManager;
  ConnectToModel(*BackToLobbyButton, screen.BackToLobbyButton);
  ConnectCoinPageWithClick(*BuyCoinsButton, *manager);
  // Gear can be equipped but is bought only once, hence true and then false.
  BuyButton->onClick += [this, manager] { BuyCentred(*manager, *this, StoreItemType::Gear, true, false); };
}

void StoreGearScreenView::PreShow(const CommonPayloadData&) {
  const StoreManager* store = StoreManager::Instance();
  const int count = store ? static_cast<int>(store->GetItems(StoreItemType::Gear).size()) : 0;
  // The same range as for tricks: the last gear item is at count + kDummies - 1.
  FillPage(_storeGearScreen->screenManager, *this, StoreItemType::Gear, true, false, count + kDummies - 1);
}

void StoreGearScreenView::PostShow(const CommonPayloadData&) {
  // Takes up the index the snap recorder stored for gear, which is kept apart from the one for
  // tricks.
  ScrollSnap->Snap(UserDataManager::RuntimeInfo().LastSelectedGear + kDummies, true);
}

void StoreGearScreenView::Back() { BackToLobbyButton->Click(); }

// --- Gadgets -------------------------------------------------------------------------------------------

void StoreGadgetsScreenView::Init(StoreGadgetsScreen& screen) {
  _storeGadgetsScreen = &screen;
  ScreenManager* manager = &screen.screenManager;
  ConnectCoinPageWithClick(*BuyCoinsButton, *manager);
  // Both flags are true: gadgets can be equipped, and owning one does not stop another purchase.
  BuyButton->onClick += [this, manager] { BuyCentred(*manager, *this, StoreItemType::Gadgets, true, true); };
  // The template must have set GadgetIcon before Init. The listener belongs to the event bus and
  // not to this view, so it checks that the icon still exists.
  const engine::Ref<engine::Object> icon(GadgetIcon);
  equipListener_ = EventUtil::AddListener(EventTypes::EQUIP_ITEM, [icon](const EventArgs& event) {
    if (!icon || event.args.empty()) return;
    if (const bool* equipped = std::any_cast<bool>(&event.args[0])) icon->SetActive(*equipped);
  });
}

void StoreGadgetsScreenView::PreShow(const GadgetScreenPayloadData& payload) {
  ScreenManager* manager = &_storeGadgetsScreen->screenManager;
  // The view lives through several showings and += only adds, so without the clear one press would
  // run the handlers of earlier showings too. Clearing drops every handler, which is why the back
  // button must not be bound in Init.
  BackToLobbyButton->onClick.Clear();
  if (payload.BackToPrevious) {
    BackToLobbyButton->onClick += [manager] {
      manager->ShowPrevious();
      PlayClick();
    };
  } else {
    BackToLobbyButton->onClick += [manager] {
      manager->Show<StoreScreen>(true, false);
      PlayClick();
    };
  }
  // The end index equals the start index, 10, so the clamp in FillPage always selects the first
  // gadget.
  FillPage(*manager, *this, StoreItemType::Gadgets, true, true, kDummies);
  const ShopData* shop = Shop();
  // The event carries a state but no item id, so each showing takes the mark from the save for
  // this one gadget.
  GadgetIcon->SetActive(shop && shop->IsEquippedGadget(kForceBlaster));
}

void StoreGadgetsScreenView::PostShow(const GadgetScreenPayloadData&) { ScrollSnap->Snap(kDummies, true); }

// Runs whichever handler the latest PreShow bound, so back follows the payload as well.
void StoreGadgetsScreenView::Back() { BackToLobbyButton->Click(); }

// Removes the listener added in Init by its stored id; otherwise the bus would keep calling it
// after the view is gone.
void StoreGadgetsScreenView::OnDestroy() { EventUtil::RemoveListener(EventTypes::EQUIP_ITEM, equipListener_); }

// --- Free coins and the coin page ----------------------------------------------------------------------

void GetFreeScreenView::Init(GetFreeScreen& screen) {
  ScreenManager* manager = &screen.screenManager;
  // Without an ad system the press does nothing. The reward dialog is forced as the decision
  // first, because the next call carries that decision out.
  VideoButton->onClick += [] {
    AdSystem* ads = AdSystem::current();
    if (!ads) return;
    ads->ForceDecisionRewardDialog();
    ads->ExecuteDecision(nullptr);
  };
  BackButton->onClick += [manager] { manager->ShowPrevious(); };
  BuyCoinsButton->onClick += [manager] { ShowCoinPage(*manager); };
}

void GetFreeScreenView::Back() { BackButton->Click(); }

void BuyCoinsScreenView::Init(BuyCoinsScreen& screen) {
  ScreenManager* manager = &screen.screenManager;
  ConnectToModel(*BackToLobbyButton, screen.BackToLobbyButton);
  GetFreeButton->onClick += [manager] { manager->Show<GetFreeScreen>(true, true); };
}

void BuyCoinsScreenView::Back() { BackToLobbyButton->Click(); }

// --- Templates -----------------------------------------------------------------------------------------

namespace {

// The item page's look: heading, back, wallet, carousel, and the buy button under it.
template <class TView>
TView& MakePage(engine::Object& parent, const char* name, const char* titleKey) {
  engine::Object& root = selection::ScreenRoot(parent, name);
  selection::Heading(root, titleKey);
  TView& view = root.AddComponent<TView>();
  // TView must be a component that also derives from StorePageWidgets; through this base one body
  // can fill the shared pointers for all three item pages.
  StorePageWidgets& page = view;
  page.BackToLobbyButton = &selection::BackButton(root, "BackToLobbyButton");
  page.BuyCoinsButton = &selection::WalletWithBuyCoins(root);
  page.ScrollSnap = &MakeCarousel(root, "ScrollSnap", {0.5f, 0.55f}, {1280, 440}, kSpacing);
  page.ScrollSnap->MinVelocity = 400;
  page.ScrollSnap->_radius = 1;
  page.ScrollSnap->_scale = 0.12f;
  // Must be the carousel's own content: FillPage empties ContentParent, while PutItemsIntoContent
  // adds to ScrollSnap's content. If the two differed, old holders would pile up.
  page.ContentParent = &page.ScrollSnap->Content()->GetObject();
  page.BuyButton = &selection::TextButton(root, "BuyButton", {0.5f, 1}, {300, 84}, true, "ctrl_buy", {0, -64});
  // The pages show no item information; the template keeps the button hidden.
  page.ShowInfoButton = &selection::TextButton(root, "ShowInfoButton", {1, 1}, {84, 84}, false, "ctrl_buy", {-90, -64});
  page.ShowInfoButton->GetObject().SetActive(false);
  return view;
}

}  // namespace

engine::Object& MakeStoreScreenView(engine::Object& parent) {
  engine::Object& root = selection::ScreenRoot(parent, StoreScreen::kViewPath);
  selection::Heading(root, "store_title");
  StoreScreenView& view = root.AddComponent<StoreScreenView>();
  view.BackToLobbyButton = &selection::BackButton(root, "BackToLobbyButton");
  view.BuyCoinsButton = &selection::WalletWithBuyCoins(root);
  // The four buttons form two columns and two rows. Columns are 460 apart for buttons 420 wide,
  // leaving a gap of 40; rows are 140 apart for a height of 96, leaving 44.
  view.TricksButton = &selection::TextButton(root, "TricksButton", {0.5f, 0.4f}, {420, 96}, true, "store_tricks_title",
                                             {-230, 0});
  view.GearButton = &selection::TextButton(root, "GearButton", {0.5f, 0.4f}, {420, 96}, true, "store_gear_title",
                                           {230, 0});
  view.GadgetsButton = &selection::TextButton(root, "GadgetsButton", {0.5f, 0.4f}, {420, 96}, true,
                                              "store_gadgets_title", {-230, 140});
  view.CoinsButton = &selection::TextButton(root, "CoinsButton", {0.5f, 0.4f}, {420, 96}, false, "ctrl_buy_coins",
                                            {230, 140});
  return root;
}

engine::Object& MakeStoreTricksScreenView(engine::Object& parent) {
  return MakePage<StoreTricksScreenView>(parent, StoreTricksScreen::kViewPath, "store_tricks_title").GetObject();
}

engine::Object& MakeStoreGearScreenView(engine::Object& parent) {
  return MakePage<StoreGearScreenView>(parent, StoreGearScreen::kViewPath, "store_gear_title").GetObject();
}

engine::Object& MakeStoreGadgetsScreenView(engine::Object& parent) {
  StoreGadgetsScreenView& view =
      MakePage<StoreGadgetsScreenView>(parent, StoreGadgetsScreen::kViewPath, "store_gadgets_title");
  engine::Object& root = view.GetObject();
  engine::Object& area = layout::Widget(root, "GadgetsArea", {0, 1}, {260, 84}, {200, -64});
  view.GadgetsArea = &area;
  engine::Object& icon = layout::Widget(area, "GadgetIcon", {0.5f, 0.5f}, {72, 72});
  uikit::Image& picture = icon.AddComponent<uikit::Image>();
  // The std::string is needed because two character pointers cannot be added; the result is
  // "Icons/Tricks/icon_gadget_forceblaster".
  picture.SetSprite(std::string(kItemIcons) + "icon_gadget_forceblaster");
  picture.raycastTarget = false;
  // Hidden until PreShow reads the equipped state from the save.
  icon.SetActive(false);
  view.GadgetIcon = &icon;
  return root;
}

engine::Object& MakeGetFreeScreenView(engine::Object& parent) {
  engine::Object& root = selection::ScreenRoot(parent, GetFreeScreen::kViewPath);
  selection::Heading(root, "store_getfree_title");
  GetFreeScreenView& view = root.AddComponent<GetFreeScreenView>();
  view.BackButton = &selection::BackButton(root, "BackButton");
  view.BuyCoinsButton = &selection::WalletWithBuyCoins(root);
  uikit::Label& text = layout::Caption(root, "Text", {0.5f, 0.42f}, {760, 120}, 30);
  layout::Translated(text, "store_getfree_video_text");
  view.VideoButton = &selection::TextButton(root, "VideoButton", {0.5f, 0.62f}, {360, 96}, true, "store_video_but");
  return root;
}

engine::Object& MakeBuyCoinsScreenView(engine::Object& parent) {
  engine::Object& root = selection::ScreenRoot(parent, BuyCoinsScreen::kViewPath);
  selection::Heading(root, "ctrl_buy_coins");
  BuyCoinsScreenView& view = root.AddComponent<BuyCoinsScreenView>();
  view.BackToLobbyButton = &selection::BackButton(root, "BackToLobbyButton");
  // The wallet's buy button would lead to this same page, so it is hidden, and the view keeps no
  // pointer to it.
  selection::WalletWithBuyCoins(root).GetObject().SetActive(false);
  uikit::Label& text = layout::Caption(root, "Text", {0.5f, 0.42f}, {760, 120}, 30);
  layout::Translated(text, "store_coins_text");
  view.GetFreeButton = &selection::TextButton(root, "GetFreeButton", {0.5f, 0.62f}, {360, 96}, true, "tapjoy_get");
  return root;
}

}  // namespace freerun::ui
