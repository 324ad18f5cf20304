#pragma once
// The popups that spend the player's coins: buying a store item, buying a location, unlocking a story or a
// location with coins, and the notice that the player has too few coins (which leads to the coins-store page
// or to the free-coins page). Coins change only through MainData, so every wallet follows; owned items go to
// ShopData, which saves.
//
// Each showing binds its Buy button to its own payload: the handler of the showing before is replaced, never
// stacked.

#include "engine/object.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
class Image;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

// --- Models --------------------------------------------------------------------------------------------

// Buy, Cancel and a tap beside the panel close the popup; the view calls Buy's action after a single
// purchase.
class BuyItemPopup : public Screen {
 public:
  static constexpr const char* kViewPath = "BuyItemPopupView";
  explicit BuyItemPopup(ScreenManager& manager);
  Button BuyButton;
  Button CancelButton;
  Button BackgroundButton;
};

// The not-enough-coins notice. Its model's Buy action (close and click) is not what the view's Buy does.
class BuyCoinsPopup : public Screen {
 public:
  static constexpr const char* kViewPath = "BuyCoinsPopupView";
  explicit BuyCoinsPopup(ScreenManager& manager);
  Button BuyButton;
  Button CancelButton;
  Button BackgroundButton;
};

class BuyLocationPopup : public Screen {
 public:
  static constexpr const char* kViewPath = "BuyLocationPopupView";
  using Screen::Screen;
};

// The base of the two unlock popups: Cancel and a tap beside the panel close them; Buy does what the view
// binds.
class UnlockPopup : public Screen {
 public:
  explicit UnlockPopup(ScreenManager& manager);
  Button BuyButton;
  Button CancelButton;
  Button BackgroundButton;
};

class UnlockStoryPopup : public UnlockPopup {
 public:
  static constexpr const char* kViewPath = "UnlockStoryPopupView";
  using UnlockPopup::UnlockPopup;
};

// Registered, opened by nothing.
class UnlockLocationPopup : public UnlockPopup {
 public:
  static constexpr const char* kViewPath = "UnlockLocationPopupView";
  using UnlockPopup::UnlockPopup;
};

// --- Views ---------------------------------------------------------------------------------------------

class BuyItemPopupView : public ScreenView<BuyItemPopup, BuyItemPayloadData> {
 public:
  void Init(BuyItemPopup& screen) override;
  // Fills the texts from the store item of the payload and binds Buy to its purchase.
  void PreShow(const BuyItemPayloadData& payload) override;

  uikit::Button* BuyButton = nullptr;
  uikit::Button* CancelButton = nullptr;
  uikit::Button* BackgroundButton = nullptr;
  uikit::Label* Caption = nullptr;
  uikit::Image* Icon = nullptr;
  uikit::Label* Price = nullptr;
  uikit::Label* Description = nullptr;
  engine::Object* CounterHolder = nullptr;
  uikit::Label* Counter = nullptr;

 private:
  void Purchase(const BuyItemPayloadData& payload, int price);
  BuyItemPopup* _yesNoItemPopup = nullptr;
};

class BuyCoinsPopupView : public ScreenView<BuyCoinsPopup, BuyCoinsPayloadData> {
 public:
  void Init(BuyCoinsPopup& screen) override;
  void PreShow(const BuyCoinsPayloadData& payload) override;

  uikit::Button* BuyButton = nullptr;
  uikit::Button* CancelButton = nullptr;
  uikit::Button* BackgroundButton = nullptr;
  uikit::Button* GetFreeButton = nullptr;
  uikit::Label* Caption = nullptr;
  uikit::Image* Icon = nullptr;
  uikit::Label* Price = nullptr;
  uikit::Label* Description = nullptr;

 private:
  BuyCoinsPopup* _yesNoItemPopup = nullptr;
};

class BuyLocationPopupView : public ScreenView<BuyLocationPopup, BuyLocationPayloadData> {
 public:
  void Init(BuyLocationPopup& screen) override;
  void PreShow(const BuyLocationPayloadData& payload) override;

  uikit::Label* Caption = nullptr;
  uikit::Label* Price = nullptr;
  uikit::Button* Buy = nullptr;
  uikit::Button* Cancel = nullptr;

 private:
  ScreenManager* manager_ = nullptr;
};

// The widgets of both unlock popups; Cancel and Background forward to the model.
template <class TScreen, class TPayload>
class UnlockPopupView : public ScreenView<TScreen, TPayload> {
 public:
  void Init(TScreen& screen) override;

  uikit::Button* BuyButton = nullptr;
  uikit::Button* CancelButton = nullptr;
  uikit::Button* BackgroundButton = nullptr;
  uikit::Label* Caption = nullptr;
  uikit::Image* Icon = nullptr;
  uikit::Label* Price = nullptr;
  uikit::Label* Stars = nullptr;
  uikit::Label* Description = nullptr;

 protected:
  TScreen* model_ = nullptr;
};

class UnlockStoryPopupView : public UnlockPopupView<UnlockStoryPopup, UnlockStoryPopupPayloadData> {
 public:
  // Binds Buy to the unlock: close; too few coins open the not-enough-coins popup with the price; else the
  // coins are spent, the opener's unlock runs, the save is written and the screen beneath redrawn.
  void PreShow(const UnlockStoryPopupPayloadData& payload) override;

  uikit::Label* LocationName = nullptr;
  uikit::Label* Title = nullptr;
};

class UnlockLocationPopupView : public UnlockPopupView<UnlockLocationPopup, UnlockLocationPopupPayloadData> {
 public:
  // With a story: names it and the location, and binds Buy to buying the payload's location in the
  // selected mode (not equipped). Without one it only logs the price.
  void PreShow(const UnlockLocationPopupPayloadData& payload) override;

  uikit::Label* StoryName = nullptr;
  uikit::Label* LocationName = nullptr;
};

// The view templates.
engine::Object& MakeBuyItemPopupView(engine::Object& parent);
engine::Object& MakeBuyCoinsPopupView(engine::Object& parent);
engine::Object& MakeBuyLocationPopupView(engine::Object& parent);
engine::Object& MakeUnlockStoryPopupView(engine::Object& parent);
engine::Object& MakeUnlockLocationPopupView(engine::Object& parent);

}  // namespace freerun::ui
