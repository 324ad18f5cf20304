#pragma once
// The screens the dialogs lead to, as far as the dialogs need them: the empty screen (nothing on it; the pause
// screen shows it under the countdown) and the in-level display. Their own widgets and
// behaviour come with the screens' views; until then each is an empty view of its model, shown and hidden by
// the framework like any other.

#include "engine/object.h"
#include "ui/framework/screen.h"

namespace freerun::ui {

class EmptyScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "EmptyScreenView";
  using Screen::Screen;
};

class GameplayScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "GameplayScreenView";
  using Screen::Screen;
};

// Stand-ins, until their screens land (each with its own branch): the pre-game screen, the store and the coin
// pages are shown by type from the selection screens, the lobby, the options and the statistics. None is
// registered here, so showing one logs that it is not and changes nothing; tests register plain views for them.
class PreGameplayScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "PreGameplayScreen";
  using Screen::Screen;
};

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

template <class TScreen>
class PlainScreenView : public ScreenViewWithCommonPayload<TScreen> {
 public:
  void Init(TScreen&) override {}
};

// A full-screen view object carrying PlainScreenView<TScreen>.
template <class TScreen>
engine::Object& MakePlainScreenView(engine::Object& parent);

}  // namespace freerun::ui
