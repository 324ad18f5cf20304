#include "ui/popups/hunter_unlock_popup.h"

#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/popups/dialog_layout.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

void HunterUnlockPopupView::Init(HunterUnlockPopup& screen) {
  ScreenManager* manager = &screen.screenManager;
  CancelButton->onClick += [manager] { manager->ClosePopup(); };
  BackgroundButton->onClick += [manager] { manager->ClosePopup(); };
}

engine::Object& MakeHunterUnlockPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, HunterUnlockPopup::kViewPath);
  HunterUnlockPopupView& view = root.AddComponent<HunterUnlockPopupView>();
  view.BackgroundButton = &layout::BackgroundButton(root);
  engine::Object& panel = layout::Panel(root, {640, 360});
  layout::Translated(layout::Caption(panel, "Title", {0.5f, 0}, {560, 64}, 38, {0, 56}), "hunter_locked_title");
  layout::Translated(layout::Caption(panel, "Message", {0.5f, 0.5f}, {560, 110}, 28, {0, -30}), "hunter_locked_text");
  engine::Object& lock = layout::Widget(panel, "Lock", {0.5f, 0.5f}, {56, 56}, {-40, 50});
  lock.AddComponent<uikit::Image>().SetSprite(art::kLock);
  view.Coins = &layout::Caption(panel, "Coins", {0.5f, 0.5f}, {120, 56}, 32, {40, 50});
  view.Coins->text = "1";
  view.Coins->color = art::kWarm;
  uikit::Label* cancel = nullptr;
  view.CancelButton = &layout::LabelledButton(panel, "CancelButton", {0.5f, 1}, {220, 76}, false, &cancel, {0, -70});
  layout::Translated(*cancel, "ctrl_ok");
  return root;
}

}  // namespace freerun::ui
