#pragma once
// The screens the dialogs, the lobby and the play screens lead to, as far as those need them, until their own
// views come: the store, the coin page, the free-coins page, the gadget page and the result screen, which are
// models only and not registered, so that showing one logs that it is not and changes nothing; tests register
// plain views for them.

#include "engine/object.h"
#include "ui/framework/screen.h"

namespace freerun::ui {

class StoreScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "StoreScreen";
  using Screen::Screen;
};

class BuyCoinsScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "BuyCoinsScreen";
  using Screen::Screen;
};

class GetFreeScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "GetFreeScreenView";
  using Screen::Screen;
};

class StoreGadgetsScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "StoreGadgetsScreenView";
  using Screen::Screen;
};

class PostGameplayWinScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "PostGameplayWinScreen";
  using Screen::Screen;
};

template <class TScreen>
class PlainScreenView : public ScreenViewWithCommonPayload<TScreen> {
 public:
  void Init(TScreen&) override {}
};

// A full-screen view object carrying PlainScreenView<TScreen>.
template <class TScreen>
engine::Object& MakePlainScreenView(engine::Object& parent);

}  // namespace freerun::ui
