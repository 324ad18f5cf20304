/*
 * Runs the display over a level: it turns presses and the Escape key into calls on the current
 * level, and shows the gadget panel according to the save's inventory. MakeGameplayView creates
 * the widgets, and Init then subscribes to the buttons, the inventory and the root's key events.
 * The level is looked up at each press and not stored, so a level that has gone is not acted on.
 * OnDestroy removes the inventory and key subscriptions if their sources are still there.
 */
#include "ui/screens/gameplay_screen.h"

#include <string>

#include "character/controllers/gadget_type.h"
#include "character/gadgets/controller_gadgets.h"
#include "level/play/level_main_controller.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/screens/current_story.h"
#include "ui/screens/gameplay_pause_screen.h"
#include "ui/screens/play_layout.h"
#include "ui/widgets/play_art.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

// The owned items of the save now in use; none without a save.
ShopData* Inventory() { return UserDataManager::IsInited() ? &UserDataManager::Instance()->ShopData() : nullptr; }

}  // namespace

LevelMainController* GameplayView::PausableLevel() {
  LevelMainController* level = LevelMainController::current();
  if (!level || level->IsCleared()) return nullptr;
  // The conditional takes the whole || expression as its test. A built level that refuses a pause
  // gives null, while one that was not built is returned even if it refuses.
  return level->CanPauseOrReload() || !level->IsBuilt() ? level : nullptr;
}

void GameplayView::Init(GameplayScreen& screen) {
  screen_ = &screen;
  ButtonPause->onClick += [this] { Pause(); };
  ButtonReplay->onClick += [this] { Replay(); };
  UseGadgetsButton->onClick += [this] { UseGadget(); };
  // The inventory is remembered along with the handler, so that OnDestroy can tell whether the
  // save still holds the same one.
  if ((inventory_ = Inventory())) {
    inventoryHandler_ = [this](const ShopData& inventory) { InventoryOnUpdated(inventory); };
    inventory_->Updated += inventoryHandler_;
  }
  if (UiRoot* root = UiRoot::Instance()) {
    keysRoot_ = root;
    keyHandler_ = [this](engine::KeyCode key) {
      // Only a key pressed while the display is up: a stale press must not pause it when it comes back.
      if (key == engine::KeyCode::Escape && GetObject().ActiveInHierarchy()) escapeDown_ = true;
    };
    root->Events().onKeyDown += keyHandler_;
  }
}

void GameplayView::OnDestroy() {
  // The save may have gone (and come back) since: only the one subscribed to is left.
  if (inventory_ && Inventory() == inventory_) {
    inventory_->Updated -= inventoryHandler_;
  }
  // The root is reached through the reference kept at Init, which is empty if there was no root to
  // subscribe to.
  if (UiRoot* root = keysRoot_.Get()) root->Events().onKeyDown -= keyHandler_;
}

void GameplayView::PreShow(const CommonPayloadData&) {
  Caption->text = "You are playing " + CurrentStoryLabel();
  // Drops an Escape still waiting from an earlier showing, which would otherwise pause the level
  // at the first Update.
  escapeDown_ = false;
  // The event reports only later changes, so the present state is read here.
  if (const ShopData* inventory = Inventory()) {
    InventoryOnUpdated(*inventory);
  } else {
    Gadgets->SetActive(false);
  }
}

void GameplayView::Update() {
  if (!escapeDown_) return;
  // Lowered before the click, so one key press gives one click; several Escapes between two
  // updates also count as one.
  escapeDown_ = false;
  ButtonPause->Click();
}

void GameplayView::InventoryOnUpdated(const ShopData& inventory) {
  const int count = inventory.GetGadgetCount(kForceBlaster);
  // With the blaster equipped and 3 charges outside Hunter mode the panel shows "3"; at 0 charges
  // the panel hides and its label keeps the old text.
  const bool usable = !UserDataManager::RuntimeInfo().IsHunterMode && inventory.IsEquippedGadget(kForceBlaster) && count > 0;
  Gadgets->SetActive(usable);
  if (usable) GadgetsCount->text = std::to_string(count);
}

void GameplayView::Pause() {
  LevelMainController* level = PausableLevel();
  if (!level) return;
  screen_->screenManager.Show<GameplayPauseScreen>(false, false);
  level->SetPauseRender(true);
}

void GameplayView::Replay() {
  LevelMainController* level = LevelMainController::current();
  // Stricter than PausableLevel: a level that was not built and refuses a reload can be paused but
  // not replayed.
  if (!level || level->IsCleared() || !level->CanPauseOrReload()) return;
  level->ReloadButton();
}

void GameplayView::UseGadget() {
  const ShopData* inventory = Inventory();
  // The conditions are tested again at the press and do not rely on the panel being hidden. The
  // inventory is only read here; the shown count changes when the inventory raises Updated.
  if (UserDataManager::RuntimeInfo().IsHunterMode || !inventory || !inventory->IsEquippedGadgetNotEmpty(kForceBlaster)) {
    return;
  }
  LevelMainController* level = LevelMainController::current();
  if (!level || level->IsCleared() || !level->controllerGadgets()) return;
  level->controllerGadgets()->ActivateGadget(GadgetType::KillBot);
}

engine::Object& MakeEmptyScreenView(engine::Object& parent) {
  engine::Object& root = MakeWidget(parent, EmptyScreen::kViewPath);
  root.AddComponent<EmptyScreenView>();
  return root;
}

engine::Object& MakeGameplayView(engine::Object& parent) {
  engine::Object& root = MakeWidget(parent, GameplayScreen::kViewPath);
  GameplayView& view = root.AddComponent<GameplayView>();
  view.Caption = &layout::Caption(root, "Caption", {0.5f, 0}, {760, 48}, 26, {0, 36});
  view.Caption->color = art::kCream;
  view.ButtonPause = &layout::IconButton(root, "ButtonPause", {1, 0}, 92, art::kPause, {-66, 62});
  view.ButtonReplay = &layout::IconButton(root, "ButtonReplay", {1, 0}, 92, art::kReplay, {-170, 62});
  engine::Object& gadgets = layout::Widget(root, "Gadgets", {1, 1}, {150, 150}, {-96, -96});
  view.Gadgets = &gadgets;
  view.UseGadgetsButton = &layout::IconButton(gadgets, "UseGadgetsButton", {0.5f, 0.5f}, 124, "Icons/Tricks/icon_gadget_forceblaster");
  view.GadgetsCount = &layout::Caption(gadgets, "GadgetsCount", {1, 0}, {64, 44}, 30, {-20, 14});
  view.GadgetsCount->color = art::kTitle;
  // Hidden until PreShow has looked at the inventory.
  gadgets.SetActive(false);
  return root;
}

}  // namespace freerun::ui
