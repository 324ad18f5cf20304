#pragma once
// Stand-ins for the pages the menu screens lead to that other screens build (mode choice, store, free coins,
// the coin page): an empty view whose back key returns to the page before, as those pages do.

#include "engine/object.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/choose_mode_screen.h"

namespace freerun::ui_testing {

template <class TScreen>
class PageStandIn : public ui::ScreenViewWithCommonPayload<TScreen> {
 public:
  void Init(TScreen& screen) override { screen_ = &screen; }
  void Back() override { screen_->screenManager.ShowPrevious(); }

 private:
  TScreen* screen_ = nullptr;
};

template <class TScreen>
engine::Object& MakePageStandIn(engine::Object& parent) {
  engine::Object& root = ui::MakeWidget(parent, TScreen::kViewPath);
  root.AddComponent<PageStandIn<TScreen>>();
  return root;
}

inline void RegisterPageStandIns(ui::ScreenManager& manager) {
  manager.Register<ui::ChooseModeScreen, ui::CommonPayloadData>(ui::ViewParent::Screens, MakePageStandIn<ui::ChooseModeScreen>);
  manager.Register<ui::StoreScreen, ui::CommonPayloadData>(ui::ViewParent::Screens, MakePageStandIn<ui::StoreScreen>);
  manager.Register<ui::GetFreeScreen, ui::CommonPayloadData>(ui::ViewParent::Screens, MakePageStandIn<ui::GetFreeScreen>);
  manager.Register<ui::BuyCoinsScreen, ui::CommonPayloadData>(ui::ViewParent::Screens, MakePageStandIn<ui::BuyCoinsScreen>);
}

}  // namespace freerun::ui_testing
