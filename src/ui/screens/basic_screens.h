#pragma once
// The screens the dialogs lead to, as far as the dialogs need them: the empty screen (nothing on it; the pause
// screen shows it under the countdown) and the in-level display. Their own widgets and
// behaviour come with the screens' views; until then each is an empty view of its model, shown and hidden by
// the framework like any other.

#include "engine/object.h"
#include "ui/framework/screen.h"
#include "ui/screens/store_screens.h"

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

// Stand-ins, until their screens land (each with its own branch): the pre-game screen is shown by type from
// the selection screens (the store and the coin pages are the store's, in store_screens.h). It is not
// registered here, so showing it logs that it is not and changes nothing; tests register plain views for it.
class PreGameplayScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "PreGameplayScreen";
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
