#pragma once
// The store: a hub with one page per kind of item (tricks, gear, gadgets), the coin page and the free-coins
// page. Each item page shows the catalogue's items of its kind in a carousel of item holders; buying goes
// through the buy-item popup, or the not-enough-coins popup when the coins fall short.
//
// - Tricks are bought once. Gear is bought once, then equipped or taken off. Gadgets are bought any number of
//   times and equipped; their holders always show the price, and the count once owned.
// - The first press on a holder off the centre only centres it; the next press buys it, unless it is a single
//   purchase already owned.
// - The tricks and gear pages reopen at the item last centred there (RuntimeInfo); the gadget page always at
//   its first item. The gadget page goes back to whoever opened it when its payload says so (the pre-game and
//   pause screens), else to the hub.
// - Equipping or taking off an item saves and dispatches "equip_item" with the new state; the gadget page
//   shows its equipped mark by it.
//
// The holder carousel (PutItemsIntoContent, Buy) also fills the pre-game and pause screens' trick carousels.
// Its snap listener is connected once per carousel, however often it is filled.

#include <vector>

#include "engine/object.h"
#include "engine/ref.h"
#include "foundation/events/event_bus.h"
#include "shell/catalogue/store_manager.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
class Image;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

class ScrollSnap;

// --- Models --------------------------------------------------------------------------------------------

// None of its buttons plays a sound; CoinsButton and BuyCoinsButton are the view's own.
class StoreScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "StoreScreenView";
  explicit StoreScreen(ScreenManager& manager);
  Button BackToLobbyButton;
  Button GadgetsButton;
  Button TricksButton;
  Button GearButton;
  Button CoinsButton;
  Button BuyCoinsButton;
};

// The commands of an item page: back to the hub (with the click); the others are the views' own.
class StoreItemsScreen : public Screen {
 public:
  explicit StoreItemsScreen(ScreenManager& manager);
  Button BackToLobbyButton;
  Button BuyCoinsButton;
  Button BuyButton;
  Button ShowInfoButton;
};

class StoreTricksScreen : public StoreItemsScreen {
 public:
  static constexpr const char* kViewPath = "StoreTricksScreenView";
  using StoreItemsScreen::StoreItemsScreen;
};

class StoreGearScreen : public StoreItemsScreen {
 public:
  static constexpr const char* kViewPath = "StoreGearScreenView";
  using StoreItemsScreen::StoreItemsScreen;
};

// Registered with GadgetScreenPayloadData.
class StoreGadgetsScreen : public StoreItemsScreen {
 public:
  static constexpr const char* kViewPath = "StoreGadgetsScreenView";
  using StoreItemsScreen::StoreItemsScreen;
};

class GetFreeScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "GetFreeScreenView";
  using Screen::Screen;
};

// The coin page: back to whichever screen opened it (the click too). Its GetFreeButton action (the
// coming-soon popup) is not what the view binds.
class BuyCoinsScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "BuyCoinsScreen";
  explicit BuyCoinsScreen(ScreenManager& manager);
  Button BackToLobbyButton;
  Button GetFreeButton;
};

// --- Item holders --------------------------------------------------------------------------------------

// The price group and marks of a holder.
class ItemShopView : public engine::Component {
 public:
  uikit::Button* Button = nullptr;
  uikit::Image* Icon = nullptr;
  engine::Object* IconCheck = nullptr;  ///< owned or equipped
  engine::Object* Header = nullptr;     ///< the price group
  uikit::Image* IconPrice = nullptr;
  uikit::Label* Price = nullptr;
};

// One store item in a carousel (the template "HolderItem").
class HolderItem : public engine::Component {
 public:
  // The holder's look: the lock (only ever shown here), the caption, then the price or the owned marks.
  // `icon` is not used.
  void Set(const std::string& caption, bool isLocked, bool isBought, bool isEquipped, int price,
           const std::string& icon, bool alwaysShowPrice);
  // CountLabel shown when `count` is not 0, with the count.
  void SetCount(unsigned count);

  uikit::Button* EquipButton = nullptr;
  uikit::Label* EquipButtonText = nullptr;
  engine::Object* CountLabel = nullptr;
  uikit::Label* CountLabelText = nullptr;
  uikit::Button* Button = nullptr;
  ui::ItemShopView* ItemShopView = nullptr;
  uikit::Image* IconLock = nullptr;
  uikit::Label* Caption = nullptr;
  uikit::Image* Icon = nullptr;
};

class GearHolderItem : public HolderItem {};

// --- Views ---------------------------------------------------------------------------------------------

class StoreScreenView : public ScreenViewWithCommonPayload<StoreScreen> {
 public:
  void Init(StoreScreen& screen) override;
  void Back() override;

  uikit::Button* BackToLobbyButton = nullptr;
  uikit::Button* GadgetsButton = nullptr;
  uikit::Button* TricksButton = nullptr;
  uikit::Button* GearButton = nullptr;
  uikit::Button* CoinsButton = nullptr;
  uikit::Button* BuyCoinsButton = nullptr;
};

// The widgets every item page has.
struct StorePageWidgets {
  uikit::Button* BackToLobbyButton = nullptr;
  uikit::Button* BuyCoinsButton = nullptr;
  uikit::Button* BuyButton = nullptr;
  uikit::Button* ShowInfoButton = nullptr;
  engine::Object* ContentParent = nullptr;
  ui::ScrollSnap* ScrollSnap = nullptr;
};

class StoreTricksScreenView : public ScreenViewWithCommonPayload<StoreTricksScreen>, public StorePageWidgets {
 public:
  static constexpr int kDummies = 10;

  // One holder per item at the end of the carousel's content, and the carousel's snap connected to record
  // the centred trick or gear (RuntimeInfo.LastSelectedTrick / LastSelectedGear). Holder p's press centres
  // it, then buys it (Buy(manager, item, canEquip, p)) when buySeveralTimes or it is not owned. With
  // canEquip, an owned item gets its equip button.
  static void PutItemsIntoContent(ScreenManager& manager, ui::ScrollSnap& scrollSnap, const std::vector<Item>& items,
                                  StoreItemType itemType, bool canEquip, bool buySeveralTimes);
  // Starts buying `item`: the not-enough-coins popup when the coins are fewer than its price, else the
  // buy-item popup (with the gadget's description and multiple purchase for a gadget).
  static void Buy(ScreenManager& manager, const Item& item, bool canEquip, int index);
  // `count` placeholders at the end of `content`: "HolderItemDummyEmpty" (the pre-game and pause screens')
  // or "HolderItemDummy" (the store pages').
  static void InsertEmptyDummies(engine::Object& content, int count);
  static void InsertDummies(engine::Object& content, int count);

  void Init(StoreTricksScreen& screen) override;
  void PreShow(const CommonPayloadData& payload) override;
  void PostShow(const CommonPayloadData& payload) override;
  void Back() override;

 private:
  StoreTricksScreen* screen_ = nullptr;
};

class StoreGearScreenView : public ScreenViewWithCommonPayload<StoreGearScreen>, public StorePageWidgets {
 public:
  void Init(StoreGearScreen& screen) override;
  void PreShow(const CommonPayloadData& payload) override;
  void PostShow(const CommonPayloadData& payload) override;
  void Back() override;

 private:
  StoreGearScreen* _storeGearScreen = nullptr;
};

class StoreGadgetsScreenView : public ScreenView<StoreGadgetsScreen, GadgetScreenPayloadData>,
                               public StorePageWidgets {
 public:
  void Init(StoreGadgetsScreen& screen) override;
  // Binds the back button for this showing (to the opener or to the hub), then fills the page.
  void PreShow(const GadgetScreenPayloadData& payload) override;
  void PostShow(const GadgetScreenPayloadData& payload) override;
  void Back() override;
  void OnDestroy() override;

  engine::Object* GadgetsArea = nullptr;
  engine::Object* GadgetIcon = nullptr;  ///< shown while the force blaster is equipped

 private:
  StoreGadgetsScreen* _storeGadgetsScreen = nullptr;
  EventHandlerId equipListener_ = 0;
};

class GetFreeScreenView : public ScreenViewWithCommonPayload<GetFreeScreen> {
 public:
  void Init(GetFreeScreen& screen) override;
  void Back() override;

  uikit::Button* BackButton = nullptr;
  uikit::Button* VideoButton = nullptr;
  uikit::Button* BuyCoinsButton = nullptr;
};

class BuyCoinsScreenView : public ScreenViewWithCommonPayload<BuyCoinsScreen> {
 public:
  void Init(BuyCoinsScreen& screen) override;
  void Back() override;

  uikit::Button* BackToLobbyButton = nullptr;
  uikit::Button* GetFreeButton = nullptr;
};

// The view templates.
engine::Object& MakeStoreScreenView(engine::Object& parent);
engine::Object& MakeStoreTricksScreenView(engine::Object& parent);
engine::Object& MakeStoreGearScreenView(engine::Object& parent);
engine::Object& MakeStoreGadgetsScreenView(engine::Object& parent);
engine::Object& MakeGetFreeScreenView(engine::Object& parent);
engine::Object& MakeBuyCoinsScreenView(engine::Object& parent);

}  // namespace freerun::ui
