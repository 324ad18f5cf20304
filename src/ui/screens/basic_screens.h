#pragma once
// The screens the dialogs lead to, as far as the dialogs need them: the empty screen (nothing on it; the pause
// screen shows it under the countdown), the in-level display and the story selection. Their own widgets and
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

class SelectStoryScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "SelectStoryScreen";
  using Screen::Screen;
};

// The screens the lobby, the options and the statistics lead to. Until their pairs are built they are
// models only, not registered: showing one logs that it is not registered and changes nothing.
class ChooseModeScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "ChooseModeScreen";
  using Screen::Screen;
};

class StoreScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "StoreScreen";
  using Screen::Screen;
};

class GetFreeScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "GetFreeScreenView";
  using Screen::Screen;
};

class BuyCoinsScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "BuyCoinsScreen";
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
