/*
 * Tells the player that a mode is locked and offers nothing but ways to close the notice. The
 * template function creates the widgets and stores the buttons in the view; Init then attaches the
 * handlers, so it must run after the template has filled both pointers.
 */
#include "ui/popups/hunter_unlock_popup.h"

#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/popups/dialog_layout.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

void HunterUnlockPopupView::Init(HunterUnlockPopup& screen) {
  // The handlers hold the manager rather than the view or the screen, so the manager has to
  // outlive the buttons.
  ScreenManager* manager = &screen.screenManager;
  CancelButton->onClick += [manager] { manager->ClosePopup(); };
  BackgroundButton->onClick += [manager] { manager->ClosePopup(); };
}

engine::Object& MakeHunterUnlockPopupView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, HunterUnlockPopup::kViewPath);
  HunterUnlockPopupView& view = root.AddComponent<HunterUnlockPopupView>();
  view.BackgroundButton = &layout::BackgroundButton(root);
  // The title, the message (up to three lines), the locked badge and the button, each clear of the next.
  engine::Object& panel = layout::Panel(root, {640, 420});
  layout::Translated(layout::Title(panel), "hunter_locked_title");
  layout::Translated(layout::Caption(panel, "Message", {0.5f, 0.5f}, {560, 120}, 28, {0, -54}), "hunter_locked_text");
  // A locked badge: the lock beside the mode's name.
  engine::Object& lock = layout::Widget(panel, "Lock", {0.5f, 0.5f}, {56, 56}, {-90, 48});
  lock.AddComponent<uikit::Image>().SetSprite(art::kLock);
  // Measured from the panel's middle, the lock covers x -118 to -62 and this text -60 to 140, so
  // they read as one badge. Vertically the badge covers 20 to 76, between the message, which ends
  // at 6, and the button, which starts at 102.
  view.Coins = &layout::Caption(panel, "Coins", {0.5f, 0.5f}, {200, 56}, 32, {40, 48});
  view.Coins->color = art::kWarm;
  layout::Translated(*view.Coins, "item_mode_hunter");
  uikit::Label* cancel = nullptr;
  view.CancelButton = &layout::LabelledButton(panel, "CancelButton", {0.5f, 1}, {220, 76}, false, &cancel, {0, -70});
  layout::Translated(*cancel, "ctrl_ok");
  return root;
}

}  // namespace freerun::ui
