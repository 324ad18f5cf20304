/*
 * Lets the player pick a mode and builds the two big buttons for it. The template stores the
 * widgets in the view, and Init then subscribes to them, so the pointers must be filled first. The
 * lock mark itself blocks nothing: PreShow sets it from the star rule, and a Hunter press asks the
 * same rule again before going on. A choice sets the mode first and shows the location selection
 * afterwards, so that screen opens with the mode already in place.
 */
#include "ui/screens/choose_mode_screen.h"

#include "shell/catalogue/location_manager.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/hunter_unlock_popup.h"
#include "ui/popups/popup_sounds.h"
#include "ui/popups/purchase_support.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/selection_layout.h"
#include "ui/widgets/touch_button_animator.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

ChooseModeScreen::ChooseModeScreen(ScreenManager& manager) : Screen(manager) {
  BackToLobbyButton.PressedAction = [this] {
    screenManager.Show<LobbyScreen>(true, false);
    PlayClick();
  };
}

// Missing data and a missing rule give opposite answers: without the save or the catalogue Hunter
// mode stays closed, while a catalogue without the entry or its star rule leaves it open.
bool ChooseModeScreenView::isHunterModeAvailible() {
  UserDataManager* data = PlayerData();
  const LocationManager* catalogue = LocationManager::Instance();
  if (!data || !catalogue) return false;
  const LocationInfo* hunter = catalogue->GetLocationInfo(LocationType::Downtown, LocationModeType::Hunter);
  if (!hunter || !hunter->Unlock || !hunter->Unlock->StarsLocation) return true;
  // The rule is inclusive: if it asks for 30 stars, 29 keep the mode locked and 30 open it.
  return data->GameStats().GetLocationsStars(LocationModeType::Classic) >= hunter->Unlock->StarsLocation->Stars;
}

void ChooseModeScreenView::Init(ChooseModeScreen& screen) {
  model_ = &screen;
  ScreenManager* manager = &screen.screenManager;
  // The clicks hold pointers to the model's button and the manager, so both must outlive this
  // view's widgets.
  const Button* back = &screen.BackToLobbyButton;
  BackToLobbyButton->onClick += [back] { PressModelButton(*back); };
  // Subscribes to the animator's click and not the button's, so the screen changes after the
  // release animation.
  ClassicModeItemView->Animator->onClick += [manager] {
    if (UserDataManager* data = PlayerData()) data->SetClassicMode();
    manager->Show<SelectLocationScreen>(true, false);
  };
  HunterModeItemView->Animator->onClick += [manager] {
    // Evaluated at the press, so the answer does not depend on how the lock mark was last drawn.
    if (!isHunterModeAvailible()) {
      manager->Popup<HunterUnlockPopup>();
      return;
    }
    // The check above has already returned when there is no save, so the mode is set before the
    // screen changes.
    if (UserDataManager* data = PlayerData()) data->SetHunterMode();
    manager->Show<SelectLocationScreen>(true, false);
  };
  BuyCoinsButton->onClick += [manager] {
    manager->Show<BuyCoinsScreen>(true, true);
    PlayClick();
  };
}

void ChooseModeScreenView::PreShow(const CommonPayloadData&) {
  // Worked out again at every showing, as the Classic stars may have grown since the last one.
  HunterModeItemView->Lock->SetActive(!isHunterModeAvailible());
}

// Goes through the widget's click, so it takes the same path as a tap: the model's action, then
// the lobby and the click sound.
void ChooseModeScreenView::Back() { BackToLobbyButton->Click(); }

namespace {

// Builds one mode item, shifted by x from the middle of the screen; icon is appended to the
// location icon path and key is the caption's translation key.
ModeItemView& MakeModeItem(engine::Object& root, const char* name, float x, const char* icon, const char* key) {
  engine::Object& object = layout::Widget(root, name, {0.5f, 0.55f}, {440, 400}, {x, 0});
  // A fully transparent image that still takes presses over the whole 440 by 400 area; the images
  // inside the panel turn raycastTarget off so that they do not intercept them.
  object.AddComponent<uikit::Image>().color = {0, 0, 0, 0};
  ModeItemView& view = object.AddComponent<ModeItemView>();
  view.Button = &object.AddComponent<uikit::Button>();
  engine::Object& panel = MakeWidget(object, "Panel");
  uikit::Image& plate = panel.AddComponent<uikit::Image>();
  plate.SetSprite(art::kPanel, art::kPanelFrames);
  plate.sliceBorder = art::kSliceBorder;
  plate.raycastTarget = false;
  uikit::Image& picture = layout::Widget(panel, "Icon", {0.5f, 0}, {384, 256}, {0, 158}).AddComponent<uikit::Image>();
  picture.SetSprite(std::string(selection::kLocationIcons) + icon);
  picture.raycastTarget = false;
  uikit::Label& caption = layout::Caption(panel, "Caption", {0.5f, 1}, {400, 70}, 38, {0, -60});
  caption.color = art::kTitle;
  layout::Translated(caption, key);
  // The glow that the press lights.
  engine::Object& glow = MakeWidget(panel, "Glow");
  uikit::Image& light = glow.AddComponent<uikit::Image>();
  light.color = {1.0f, 0.85f, 0.6f, 0.18f};
  light.raycastTarget = false;
  glow.SetActive(false);
  TouchButtonAnimator& animator = object.AddComponent<TouchButtonAnimator>();
  // The animation is given the child panel, so the object that receives the press is not scaled
  // with it.
  animator._scaleTransform = panel.GetComponent<uikit::RectTransform>();
  animator._alphaChangeImage = &glow.AddComponent<uikit::GroupFader>();
  animator._pressedScale = 1.06f;
  view.Animator = &animator;
  // Covers the same 384 by 256 area as the icon. Its images ignore presses, so a tap on a locked
  // item still reaches the button and can open the notice.
  engine::Object& lock = layout::Widget(panel, "Lock", {0.5f, 0}, {384, 256}, {0, 158});
  uikit::Image& shade = lock.AddComponent<uikit::Image>();
  shade.color = {0.04f, 0.03f, 0.08f, 0.6f};
  shade.raycastTarget = false;
  uikit::Image& mark = layout::Widget(lock, "LockIcon", {0.5f, 0.5f}, {110, 110}).AddComponent<uikit::Image>();
  mark.SetSprite(art::kLock);
  mark.raycastTarget = false;
  view.Lock = &lock;
  return view;
}

}  // namespace

engine::Object& MakeChooseModeScreenView(engine::Object& parent) {
  engine::Object& root = selection::ScreenRoot(parent, ChooseModeScreen::kViewPath);
  ChooseModeScreenView& view = root.AddComponent<ChooseModeScreenView>();
  selection::Heading(root, "select_mode_title");
  view.BackToLobbyButton = &selection::BackButton(root, "BackToLobbyButton");
  view.BuyCoinsButton = &selection::WalletWithBuyCoins(root);
  // Centres 500 apart leave a gap of 60 between the two 440-wide items.
  view.ClassicModeItemView = &MakeModeItem(root, "ClassicModeItemView", -250, "DOWNTOWN", "item_mode_story");
  view.HunterModeItemView = &MakeModeItem(root, "HunterModeItemView", 250, "DOWNTOWN_HUNTER", "item_mode_hunter");
  // Classic mode is always open.
  view.ClassicModeItemView->Lock->SetActive(false);
  return root;
}

}  // namespace freerun::ui
