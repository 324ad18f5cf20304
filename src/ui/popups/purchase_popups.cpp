/*
 * Runs the dialogs in which the player spends coins, and the offer shown when there are too few. A
 * view's Init wires what stays the same between showings; its PreShow writes the payload into the
 * labels and, where something is bought, binds the buy button anew. The tap looks up the player
 * data again, compares the balance with the price, and either leads to more coins or takes the
 * price and records the purchase. The Make functions build the widgets and must have set the
 * view's pointers before Init, which uses them unchecked.
 */
#include "ui/popups/purchase_popups.h"

#include <string>

#include "engine/log.h"
#include "level/play/level_main_controller.h"
#include "shell/analytics/analytics_handler.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/popup_sounds.h"
#include "ui/popups/purchase_support.h"
#include "ui/screens/basic_screens.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

// The one store item of that kind and id; none, with a content error, when there is not exactly one.
const Item* FindStoreItem(StoreItemType type, const std::string& id) {
  StoreManager* store = StoreManager::Instance();
  // No store gives the same null result as a failed search, but without an error from here.
  if (!store) return nullptr;
  const Item* found = nullptr;
  // The loop counts on after the first match so that duplicates show up: two items with one id
  // give matches = 2, an error and no item, rather than a purchase at whichever price came first.
  int matches = 0;
  for (const Item& item : store->GetItems(type)) {
    if (item.Id != id) continue;
    found = &item;
    ++matches;
  }
  if (matches != 1) {
    engine::Log::Error("The store catalogue has " + std::to_string(matches) + " items \"" + id +
                       "\" of that kind; it can be bought only when it has one");
    return nullptr;
  }
  return found;
}

const char* BuyEventParameter(StoreItemType type) {
  switch (type) {
    case StoreItemType::Gadgets: return "Gadget";
    case StoreItemType::Gear: return "Gear";
    case StoreItemType::Tricks: return "Trick";
  }
  // Reached only by a value outside the three cases above; the event is then logged as a trick.
  return "Trick";
}

int Coins(UserDataManager& data) { return data.MainData().GetCoins(); }

void ShowCoinsStore(ScreenManager& manager) { manager.Show<BuyCoinsScreen>(true, true); }

// Replaces every handler of `button` by `handler`.
void Rebind(uikit::Button& button, Action handler) {
  // The same view is shown again and again, and PreShow binds at each showing. Without the
  // clearing, handlers would pile up and one tap would pay several times, also for items shown
  // earlier.
  button.onClick.Clear();
  button.onClick += std::move(handler);
}

}  // namespace

// --- Models --------------------------------------------------------------------------------------------

BuyItemPopup::BuyItemPopup(ScreenManager& manager) : Screen(manager) {
  // Even the buy button's action only closes the popup. The payment is made in
  // BuyItemPopupView::Purchase, which presses this button once it is done.
  const Action close = [this] { screenManager.ClosePopup(); };
  BuyButton.PressedAction = close;
  CancelButton.PressedAction = close;
  BackgroundButton.PressedAction = close;
}

BuyCoinsPopup::BuyCoinsPopup(ScreenManager& manager) : Screen(manager) {
  const Action closeWithClick = [this] {
    screenManager.ClosePopup();
    PlayClick();
  };
  BuyButton.PressedAction = closeWithClick;
  CancelButton.PressedAction = closeWithClick;
  // A tap beside the panel closes without the click sound, unlike the two buttons above.
  BackgroundButton.PressedAction = [this] { screenManager.ClosePopup(); };
}

UnlockPopup::UnlockPopup(ScreenManager& manager) : Screen(manager) {
  // The model gives its buy button no action: what a purchase does depends on the payload, so the
  // views bind it in PreShow.
  const Action close = [this] { screenManager.ClosePopup(); };
  CancelButton.PressedAction = close;
  BackgroundButton.PressedAction = close;
}

// --- Buy item ------------------------------------------------------------------------------------------

void BuyItemPopupView::Init(BuyItemPopup& screen) {
  _yesNoItemPopup = &screen;
  // The buy button is left out on purpose of this wiring: its model action closes the popup, which
  // must not happen on a tap that lacks coins or belongs to a multiple purchase. Purchase presses
  // it when closing is right.
  ConnectToModel(*CancelButton, screen.CancelButton);
  ConnectToModel(*BackgroundButton, screen.BackgroundButton);
}

void BuyItemPopupView::PreShow(const BuyItemPayloadData& payload) {
  const Item* item = FindStoreItem(payload.ItemType, payload.ItemId);
  Caption->text = Translate("item_" + payload.ItemId);
  // An item that is missing or duplicated in the catalogue shows an empty price, and its buy
  // button is disarmed below.
  Price->text = item ? std::to_string(item->Price) : "";
  Icon->SetSprite(payload.Sprite.atlas, payload.Sprite.frame);
  // The description and the counter appear only for payloads that carry the additional data. Both
  // are switched at every showing, so nothing stays visible from the item before.
  const bool additional = payload.AdditionalPayloadData.has_value();
  Description->GetObject().SetActive(additional);
  CounterHolder->SetActive(additional);
  if (additional) {
    Description->text = payload.AdditionalPayloadData->Description;
    if (UserDataManager* data = PlayerData()) Counter->text = std::to_string(data->ShopData().GetCount(payload.ItemId));
  }
  if (!item) {
    // Drops the handler of an earlier showing; otherwise the button would still buy the previous
    // item.
    BuyButton->onClick.Clear();
    return;
  }
  const int price = item->Price;
  // The payload and the price are copied into the handler, since the tap comes after PreShow has
  // returned and its reference may be gone. The price charged is therefore the one on the label.
  Rebind(*BuyButton, [this, payload, price] { Purchase(payload, price); });
}

void BuyItemPopupView::Purchase(const BuyItemPayloadData& payload, int price) {
  UserDataManager* data = PlayerData();
  if (!data) return;
  ScreenManager& manager = _yesNoItemPopup->screenManager;
  // A balance equal to the price is enough: 100 coins buy an item for 100 and leave 0. With 99 the
  // coin store opens and nothing is taken.
  if (Coins(*data) < price) {
    ShowCoinsStore(manager);
    return;
  }
  data->MainData().AddCoins(-price);
  data->ShopData().Add(payload.ItemId, 1, true);
  // Saved after both changes, so the payment and the item go into the same save.
  data->SaveUserDate();
  // Gear and tricks become the current selection as soon as they are bought, by their index in the
  // payload; a gadget changes neither selection.
  RuntimeInfo& selection = UserDataManager::RuntimeInfo();
  if (payload.ItemType == StoreItemType::Gear) selection.LastSelectedGear = payload.Index;
  if (payload.ItemType == StoreItemType::Tricks) selection.LastSelectedTrick = payload.Index;
  if (AnalyticsHandler* analytics = AnalyticsHandler::instance()) {
    analytics->AnalyticLogEvent("Buy", BuyEventParameter(payload.ItemType), payload.ItemId);
  }
  manager.Refresh();
  // A multiple purchase keeps the popup open and runs PreShow again, which reads the new count
  // after Add and binds the button for the next tap. Any other purchase presses the model's
  // button, which closes the popup.
  if (payload.AdditionalPayloadData && payload.AdditionalPayloadData->MultiplePurchase) {
    PreShow(payload);
  } else {
    PressModelButton(_yesNoItemPopup->BuyButton);
  }
  // The popup can also be used with no level running; then there are no tricks to refresh.
  if (LevelMainController* level = LevelMainController::current()) level->RefreshTricks();
}

// --- Not enough coins ----------------------------------------------------------------------------------

void BuyCoinsPopupView::Init(BuyCoinsPopup& screen) {
  _yesNoItemPopup = &screen;
  // The handlers capture this pointer by value, so they need neither the view nor the screen at
  // the tap, only the manager.
  ScreenManager* manager = &screen.screenManager;
  BuyButton->onClick += [manager] {
    ShowCoinsStore(*manager);
    PlayClick();
  };
  GetFreeButton->onClick += [manager] { manager->Show<GetFreeScreen>(true, true); };
  ConnectToModel(*CancelButton, screen.CancelButton);
  ConnectToModel(*BackgroundButton, screen.BackgroundButton);
}

// The unlock popups pass the full price of what was wanted, not the shortfall: with 120 coins and
// a price of 500 this shows 500.
void BuyCoinsPopupView::PreShow(const BuyCoinsPayloadData& payload) { Price->text = std::to_string(payload.Price); }

// --- Buy location --------------------------------------------------------------------------------------

void BuyLocationPopupView::Init(BuyLocationPopup& screen) {
  manager_ = &screen.screenManager;
  ScreenManager* manager = manager_;
  // Cancel needs nothing from the payload, so it is bound once here, while the buy button is bound
  // again at each showing.
  Cancel->onClick += [manager] { manager->ClosePopup(); };
}

void BuyLocationPopupView::PreShow(const BuyLocationPayloadData& payload) {
  Caption->text = payload.LocationId;
  Price->text = std::to_string(payload.Price);
  ScreenManager* manager = manager_;
  // The payload is copied, as the handler outlives this call. With no player data the tap does
  // nothing, and with too few coins it opens the coin store; in both cases no coins are taken.
  Rebind(*Buy, [manager, payload] {
    UserDataManager* data = PlayerData();
    if (!data) return;
    if (Coins(*data) < payload.Price) {
      ShowCoinsStore(*manager);
      return;
    }
    data->MainData().AddCoins(-payload.Price);
    data->ShopData().Add(payload.LocationId, 1, true);
    manager->ClosePopup();
    manager->Refresh();
  });
}

// --- Unlock popups -------------------------------------------------------------------------------------

template <class TScreen, class TPayload>
void UnlockPopupView<TScreen, TPayload>::Init(TScreen& screen) {
  // Kept for the PreShow of the derived views, which reach the screen manager through it.
  model_ = &screen;
  ConnectToModel(*BuyButton, screen.BuyButton);
  ConnectToModel(*CancelButton, screen.CancelButton);
  ConnectToModel(*BackgroundButton, screen.BackgroundButton);
}

// Init is a template defined in this source file, so other files can link to it only for the pairs
// instantiated here. A further unlock popup with its own screen and payload needs its own line.
template class UnlockPopupView<UnlockStoryPopup, UnlockStoryPopupPayloadData>;
template class UnlockPopupView<UnlockLocationPopup, UnlockLocationPopupPayloadData>;

void UnlockStoryPopupView::PreShow(const UnlockStoryPopupPayloadData& payload) {
  Title->text = payload.Caption;
  Caption->text = payload.Caption;
  LocationName->text = payload.StoryName;
  Price->text = std::to_string(payload.Price);
  Stars->text = std::to_string(payload.StarsNumber);
  ScreenManager* manager = &model_->screenManager;
  Rebind(*BuyButton, [manager, payload] {
    // Closed before anything is checked, so the popup goes away whatever follows: no player data,
    // too few coins or a purchase. The coin offer below then opens after this popup has been
    // closed, not before.
    manager->ClosePopup();
    UserDataManager* data = PlayerData();
    if (!data) return;
    const int coins = Coins(*data);
    if (coins < payload.Price) {
      manager->Popup<BuyCoinsPopup, BuyCoinsPayloadData>(BuyCoinsPayloadData(payload.Price));
      return;
    }
    // With 500 coins and a price of 300 the balance becomes 200. The callback runs between this
    // and the save, so what it writes to the player data is saved together with the payment. An
    // empty callback is skipped.
    data->MainData().SetCoins(coins - payload.Price);
    ActionExtenstions::InvokeSafe(payload.Action);
    data->SaveUserDate();
    manager->Refresh();
  });
}

void UnlockLocationPopupView::PreShow(const UnlockLocationPopupPayloadData& payload) {
  if (payload.StoryInfo.Name.empty()) {
    engine::Log::Info("UnlockLocationPopup: price " + std::to_string(payload.Price));
    return;
  }
  const RuntimeInfo& selection = UserDataManager::RuntimeInfo();
  StoryName->text = Translate("item_" + payload.StoryInfo.Name) + " (" + ModeText() + ")";
  UserDataManager* data = PlayerData();
  // The heading names the player's current location, which is looked up here and does not come
  // from the payload. Without player data or a current location it is left empty.
  const LocationInfo* current = data ? data->CurrentBalanceLocation() : nullptr;
  Caption->text = current ? Translate("item_" + WithoutHunter(current->Name)) : "";
  Price->text = std::to_string(payload.Price);
  Stars->text = std::to_string(payload.StarsNumber);
  ScreenManager* manager = &model_->screenManager;
  // Copied at the time of showing, because `selection` refers to shared state that can change
  // before the tap. The location bought is then the one for the mode named in the popup.
  const LocationModeType mode = selection.LocationModeType;
  Rebind(*BuyButton, [manager, payload, mode] {
    UserDataManager* player = PlayerData();
    if (!player) return;
    if (Coins(*player) < payload.Price) {
      manager->Popup<BuyCoinsPopup, BuyCoinsPayloadData>(BuyCoinsPayloadData(payload.Price));
      return;
    }
    // Looked up before any coins are taken, so a location missing from the catalogue in this mode
    // costs the player nothing. The name recorded as bought comes from this entry, not from the
    // payload.
    const LocationManager* catalogue = LocationManager::Instance();
    const LocationInfo* location = catalogue ? catalogue->GetLocationInfo(payload.LocationType, mode) : nullptr;
    if (!location) {
      engine::Log::Error("UnlockLocationPopup: the catalogue has no such location in this mode");
      return;
    }
    player->MainData().AddCoins(-payload.Price);
    player->ShopData().Add(location->Name, 1, false);
    player->SaveUserDate();
    manager->Refresh();
  });
}

// --- Templates -----------------------------------------------------------------------------------------

namespace {

// A picture of `atlas` beside a number: the price with the coin, the stars with the star.
uikit::Label& Amount(engine::Object& parent, std::string name, const char* atlas, engine::Vec2 offset,
                     uikit::Image** icon = nullptr) {
  // In the 220-wide row the icon covers 6 to 54 and the text 65 to 215. The text is aligned left,
  // so a short number stays close to its icon instead of floating in the middle of its box.
  engine::Object& row = layout::Widget(parent, std::move(name), {0.5f, 0.5f}, {220, 56}, offset);
  engine::Object& picture = layout::Widget(row, "Icon", {0, 0.5f}, {48, 48}, {30, 0});
  uikit::Image& image = picture.AddComponent<uikit::Image>();
  image.SetSprite(atlas);
  // Handed out only to callers that keep the picture in their view; the others pass nothing.
  if (icon) *icon = &image;
  uikit::Label& text = layout::Caption(row, "Value", {0, 0.5f}, {150, 56}, 34, {140, 0});
  text.align = engine::TextAlign::Left;
  text.color = art::kTitle;
  return text;
}

// Buy on the right (warm), Cancel on the left.
void BuyAndCancel(engine::Object& panel, uikit::Button*& buy, uikit::Button*& cancel, const char* buyKey) {
  uikit::Label* buyText = nullptr;
  uikit::Label* cancelText = nullptr;
  // The two buttons are returned through references, so a view's own fields are filled directly
  // whatever they are called. At 220 wide and 130 off the middle they cover 20 to 240 on each
  // side, with 40 between them.
  buy = &layout::LabelledButton(panel, "BuyButton", {0.5f, 1}, {220, 76}, true, &buyText, {130, -70});
  layout::Translated(*buyText, buyKey);
  cancel = &layout::LabelledButton(panel, "CancelButton", {0.5f, 1}, {220, 76}, false, &cancelText, {-130, -70});
  layout::Translated(*cancelText, "ctrl_cancel");
}

}  // namespace

engine::Object& MakeBuyItemPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, BuyItemPopup::kViewPath);
  BuyItemPopupView& view = root.AddComponent<BuyItemPopupView>();
  view.BackgroundButton = &layout::BackgroundButton(root);
  engine::Object& panel = layout::Panel(root, {680, 440});
  // The heading, description, counter and price get no translation key here, since PreShow writes
  // their texts.
  view.Caption = &layout::Title(panel);
  view.Icon = &layout::Widget(panel, "Icon", {0.5f, 0.5f}, {120, 120}, {-170, -40}).AddComponent<uikit::Image>();
  view.Description = &layout::Caption(panel, "Description", {0.5f, 0.5f}, {380, 110}, 24, {90, -50});
  view.CounterHolder = &layout::Widget(panel, "CounterHolder", {0.5f, 0.5f}, {160, 44}, {-170, 40});
  // A child of the holder, so PreShow shows or hides the counter by switching the holder alone.
  view.Counter = &layout::Caption(*view.CounterHolder, "Counter", {0.5f, 0.5f}, {160, 44}, 26);
  view.Price = &Amount(panel, "Price", art::kCoin, {40, 50});
  BuyAndCancel(panel, view.BuyButton, view.CancelButton, "ctrl_buy");
  return root;
}

engine::Object& MakeBuyCoinsPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, BuyCoinsPopup::kViewPath);
  BuyCoinsPopupView& view = root.AddComponent<BuyCoinsPopupView>();
  view.BackgroundButton = &layout::BackgroundButton(root);
  // Three buttons in a row: the panel is wide enough for each to hold its label.
  engine::Object& panel = layout::Panel(root, {780, 420});
  view.Caption = &layout::Title(panel);
  layout::Translated(*view.Caption, "not_enough_coins_title");
  view.Description = &layout::Caption(panel, "Description", {0.5f, 0.5f}, {680, 80}, 26, {0, -70});
  layout::Translated(*view.Description, "not_enough_coins_text");
  view.Price = &Amount(panel, "Price", art::kCoin, {0, 10}, &view.Icon);
  constexpr engine::Vec2 kButton{232, 76};
  // Buttons 232 wide and 248 apart leave gaps of 16. The row reaches 248 + 116 = 364 from the
  // middle, inside the panel's half width of 390.
  constexpr float kApart = 248;
  uikit::Label* freeText = nullptr;
  view.GetFreeButton = &layout::LabelledButton(panel, "GetFreeButton", {0.5f, 1}, kButton, false, &freeText, {0, -70});
  layout::Translated(*freeText, "tapjoy_get");
  uikit::Label* buyText = nullptr;
  uikit::Label* cancelText = nullptr;
  view.BuyButton = &layout::LabelledButton(panel, "BuyButton", {0.5f, 1}, kButton, true, &buyText, {kApart, -70});
  layout::Translated(*buyText, "ctrl_buy_coins");
  view.CancelButton = &layout::LabelledButton(panel, "CancelButton", {0.5f, 1}, kButton, false, &cancelText, {-kApart, -70});
  layout::Translated(*cancelText, "ctrl_cancel");
  return root;
}

engine::Object& MakeBuyLocationPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, BuyLocationPopup::kViewPath);
  BuyLocationPopupView& view = root.AddComponent<BuyLocationPopupView>();
  // This popup has no background button: a tap beside the panel lands on the shade and does
  // nothing, so the player leaves by one of the two buttons.
  engine::Object& panel = layout::Panel(root, {640, 380});
  view.Caption = &layout::Title(panel);
  layout::Translated(layout::Caption(panel, "Message", {0.5f, 0.5f}, {560, 70}, 26, {0, -50}), "buy_location_text");
  view.Price = &Amount(panel, "Price", art::kCoin, {0, 20});
  BuyAndCancel(panel, view.Buy, view.Cancel, "ctrl_buy");
  return root;
}

namespace {

// The widgets both unlock popups share: the heading line, the stars the rule asks and the price.
template <class TView>
TView& MakeUnlockView(engine::Object& root, engine::Object*& panelOut) {
  TView& view = root.AddComponent<TView>();
  view.BackgroundButton = &layout::BackgroundButton(root);
  engine::Object& panel = layout::Panel(root, {700, 460});
  // Passed back so that the caller can add the lines that differ between the two popups to the
  // same panel.
  panelOut = &panel;
  view.Caption = &layout::Caption(panel, "Caption", {0.5f, 0}, {600, 40}, 24, {0, 108});
  view.Caption->GetObject().SetActive(false);  // the heading shows the same text
  layout::Translated(layout::Caption(panel, "StarsText", {0.5f, 0.5f}, {640, 40}, 24, {0, -30}), "unlock_stars_text");
  view.Stars = &Amount(panel, "Stars", art::kStar, {-100, 30});
  // The rows are 220 wide: the stars cover -210 to 10 and the price 10 to 230, so they meet
  // without overlapping. Moving or widening one means moving the other.
  view.Price = &Amount(panel, "Price", art::kCoin, {120, 30}, &view.Icon);
  // Nothing writes the description: the template keeps it hidden.
  view.Description = &layout::Caption(panel, "Description", {0.5f, 0.5f}, {600, 40}, 24, {0, 80});
  view.Description->GetObject().SetActive(false);
  BuyAndCancel(panel, view.BuyButton, view.CancelButton, "ctrl_unlock");
  return view;
}

}  // namespace

engine::Object& MakeUnlockStoryPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, UnlockStoryPopup::kViewPath);
  engine::Object* panel = nullptr;
  UnlockStoryPopupView& view = MakeUnlockView<UnlockStoryPopupView>(root, panel);
  view.Title = &layout::Title(*panel);
  // Takes the place of the shared caption, which stays hidden in this popup; showing both would
  // print one over the other.
  view.LocationName = &layout::Caption(*panel, "LocationName", {0.5f, 0}, {600, 40}, 26, {0, 108});
  return root;
}

engine::Object& MakeUnlockLocationPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, UnlockLocationPopup::kViewPath);
  engine::Object* panel = nullptr;
  UnlockLocationPopupView& view = MakeUnlockView<UnlockLocationPopupView>(root, panel);
  // Here the shared caption serves as the heading instead: it is switched back on and given the
  // position, size and colour that layout::Title uses. The move also frees the line at 108 for the
  // story name below.
  view.Caption->GetObject().SetActive(true);
  view.Caption->GetObject().GetComponent<uikit::RectTransform>()->anchoredPosition = {0, 56};
  view.Caption->fontSize = 38;
  view.Caption->color = art::kTitle;
  // Nothing writes the location's own line: the heading names it.
  view.LocationName = &layout::Caption(*panel, "LocationName", {0.5f, 0}, {600, 40}, 24, {0, 150});
  view.LocationName->GetObject().SetActive(false);
  view.StoryName = &layout::Caption(*panel, "StoryName", {0.5f, 0}, {600, 40}, 26, {0, 108});
  return root;
}

}  // namespace freerun::ui
