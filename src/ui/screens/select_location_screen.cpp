/*
 * Shows the locations of the current mode as a carousel and leads from a chosen one to its
 * stories. PreShow rebuilds all the entries from the catalogue and sets the carousel's limits, and
 * PostShow then snaps to the first real entry. Pressing an entry goes through Press, which either
 * stores the location in the shared runtime selection and opens the story screen, or offers a way
 * to unlock it. The screen's model buttons hold the navigation, and Init ties the widgets to them,
 * so the widget pointers must be set before it runs.
 */
#include "ui/screens/select_location_screen.h"

#include <string>
#include <vector>

#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/unlock_rule.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/popup_sounds.h"
#include "ui/popups/purchase_popups.h"
#include "ui/popups/purchase_support.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/choose_mode_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/selection_layout.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

constexpr engine::Vec2 kEntrySize{340, 380};
constexpr engine::Vec2 kPictureSize{300, 200};
// Entries repeat every 340 + 40 = 380, so the 1280 wide carousel has room for three whole ones: 3
// * 340 + 2 * 40 = 1100.
constexpr float kSpacing = 40;

// A location without a list for this type counts as zero stories.
int StoryCount(const LocationInfo& location, StoryType type) {
  const std::vector<StoryInfo>* stories = location.Stories(type);
  return stories ? static_cast<int>(stories->size()) : 0;
}

}  // namespace

SelectLocationScreen::SelectLocationScreen(ScreenManager& manager) : Screen(manager) {
  BackToChooseModeButton.PressedAction = [this] {
    screenManager.Show<ChooseModeScreen>(true, false);
    PlayClick();
  };
  // Neither command picks a location. Press stores it first and then presses SelectButton.
  const Action toStories = [this] {
    screenManager.Show<SelectStoryScreen>(true, false);
    PlayClick();
  };
  ContinueButton.PressedAction = toStories;
  SelectButton.PressedAction = toStories;
}

bool SelectLocationScreenView::IsItemLocked(const UserDataManager& playerData,
                                            const std::optional<UnlockInfo>& unlockInfo, std::string_view itemName,
                                            const StoryInfo*) {
  // The qualification is needed: a plain IsItemLocked would find this member first and call itself
  // without end. The story argument plays no part in the answer.
  return freerun::IsItemLocked(playerData, unlockInfo, itemName);
}

void SelectLocationScreenView::Init(SelectLocationScreen& screen) {
  _selectLocationScreen = &screen;
  ScreenManager* manager = &screen.screenManager;
  for (const auto& [widget, command] : {std::pair{BackToChooseModeButton, &screen.BackToChooseModeButton},
                                        std::pair{ContinueButton, &screen.ContinueButton},
                                        std::pair{SelectButton, &screen.SelectButton}}) {
    // The handler keeps a pointer to the screen's own button, so the screen must outlive the
    // widget's handlers.
    const Button* model = command;
    widget->onClick += [model] { PressModelButton(*model); };
  }
  BuyCoinsButton->onClick += [manager] {
    manager->Show<BuyCoinsScreen>(true, true);
    PlayClick();
  };
  // The arrows stop at the first and last real entries, so they do not scroll on to the
  // placeholders. The limits are read at each press because PreShow sets them anew.
  ui::ScrollSnap* snap = ScrollSnap;
  LeftButton->onClick += [snap] {
    if (snap->StartIndex < snap->CurrentIndex()) snap->ScrollToLeft();
  };
  RightButton->onClick += [snap] {
    if (snap->CurrentIndex() < snap->EndIndex) snap->ScrollToRight();
  };
}

void SelectLocationScreenView::PreShow(const CommonPayloadData&) {
  // Old entries go first, from the last child backwards. Removal has to be immediate, since the
  // loop waits for the child count to reach zero.
  engine::Object& content = ScrollSnap->Content()->GetObject();
  while (content.ChildCount() > 0) content.GetChild(content.ChildCount() - 1).DestroyImmediate();
  for (int i = 0; i < kPlaceholders; ++i) selection::MakePlaceholder(content, "TownItemDummy", kEntrySize);
  int entries = 0;
  if (const LocationManager* catalogue = LocationManager::Instance()) {
    const LocationModeType mode = UserDataManager::RuntimeInfo().LocationModeType;
    for (const auto& [type, modes] : catalogue->locations()) {
      const auto it = modes.find(mode);
      // A location that lacks the current mode gets no entry and is not counted, which keeps
      // EndIndex right.
      if (it == modes.end()) continue;
      AddLocation(it->second);
      ++entries;
    }
  }
  for (int i = 0; i < kPlaceholders; ++i) selection::MakePlaceholder(content, "TownItemDummy", kEntrySize);
  // The leading placeholders shift the real entries by kPlaceholders: three locations take the
  // indices from kPlaceholders to kPlaceholders + 2. With no entries EndIndex falls one below
  // StartIndex, and at StartIndex neither arrow scrolls.
  ScrollSnap->StartIndex = kPlaceholders;
  ScrollSnap->EndIndex = kPlaceholders + entries - 1;
  ScrollSnap->Recalculate();
}

void SelectLocationScreenView::AddLocation(const LocationInfo& location) {
  UserDataManager* data = PlayerData();
  const RuntimeInfo& selection = UserDataManager::RuntimeInfo();
  selection::Entry entry =
      selection::MakeEntry(ScrollSnap->Content()->GetObject(), "TownItem", kEntrySize, kPictureSize);
  LocationItem& item = entry.root->AddComponent<LocationItem>();
  item.Button = entry.button;
  item.HunterCaption = entry.hunterCaption;
  item.IconLocation = entry.picture;
  item.Caption = entry.caption;
  item.Lock = entry.lock;
  item.StarsCounter = &layout::Caption(*entry.panel, "StarsCounter", {0.5f, 1}, {160, 50}, 30, {56, -44});
  item.StarsCounter->color = art::kTitle;
  item.StarsCounter->align = engine::TextAlign::Left;
  uikit::Image& star = layout::Widget(*entry.panel, "StarIcon", {0.5f, 1}, {40, 40}, {-50, -44}).AddComponent<uikit::Image>();
  star.SetSprite(art::kStar);
  // The star is decoration and must not take presses meant for the entry's button.
  star.raycastTarget = false;

  item.IconLocation->SetSprite(selection::kLocationIcons + WithoutHunter(location.IconId));
  item.Caption->text = Translate("item_" + WithoutHunter(location.Name));
  item.HunterCaption->SetActive(selection.IsHunterMode);
  // Without player data the lock stays hidden and the stars read 0, but Press then does nothing.
  item.Lock->SetActive(data && IsItemLocked(*data, location.Unlock, location.Name));
  const int stars = data ? data->GameStats().GetLocationStars(selection.LocationModeType, location.Type) : 0;
  // Each story can give three stars, so ten stories and two bonus stories make 3 * 12 = 36.
  const int most = 3 * (StoryCount(location, StoryType::Story) + StoryCount(location, StoryType::Bonus));
  item.StarsCounter->text = std::to_string(stars) + "/" + std::to_string(most);
  // The handler keeps a pointer into the catalogue, so the location must stay in place until the
  // entry is destroyed by the next PreShow.
  const LocationInfo* pressed = &location;
  item.Button->onClick += [this, pressed] { Press(*pressed); };
}

void SelectLocationScreenView::Press(const LocationInfo& location) {
  UserDataManager* data = PlayerData();
  if (!data) return;
  ScreenManager& manager = _selectLocationScreen->screenManager;
  // The lock is worked out again at the press, so an unlock made since the entry was drawn counts
  // at once.
  if (!IsItemLocked(*data, location.Unlock, location.Name)) {
    // The type is stored before the command shows the story screen, so the selection is already in
    // place when that screen opens.
    UserDataManager::RuntimeInfo().CurentLocationType = location.Type;
    PressModelButton(_selectLocationScreen->SelectButton);
    return;
  }
  // This relies on IsItemLocked reporting an entry without a rule as open, as an empty optional
  // must not be dereferenced.
  const UnlockInfo& unlock = *location.Unlock;
  if (unlock.StarsLocation) {
    const StarsLocationUnlockInfo& rule = *unlock.StarsLocation;
    // The name is copied because the popup's callback can run after this call has returned. The
    // callback also fetches the player data afresh instead of keeping `data`.
    const std::string name = location.Name;
    manager.Popup<UnlockStoryPopup, UnlockStoryPopupPayloadData>(UnlockStoryPopupPayloadData(
        rule.Stars, unlock.Price, Translate("item_" + WithoutHunter(location.Name)),
        Translate("item_" + rule.StoryId) + " (" + ModeText() + ")", [name] {
          if (UserDataManager* player = PlayerData()) player->ShopData().Add(name, 1, false);
        }));
    return;
  }
  // A locked location without a star rule can only be bought, so the popup needs just its name and
  // price.
  manager.Popup<BuyLocationPopup, BuyLocationPayloadData>(BuyLocationPayloadData(location.Name, unlock.Price));
}

void SelectLocationScreenView::PostShow(const CommonPayloadData&) { ScrollSnap->Snap(kPlaceholders, true); }

// This takes the same path as a press on the widget, down to the model button's action.
void SelectLocationScreenView::Back() { BackToChooseModeButton->Click(); }

engine::Object& MakeSelectLocationScreenView(engine::Object& parent) {
  engine::Object& root = selection::ScreenRoot(parent, SelectLocationScreen::kViewPath);
  SelectLocationScreenView& view = root.AddComponent<SelectLocationScreenView>();
  selection::Heading(root, "select_location_title");
  view.BackToChooseModeButton = &selection::BackButton(root, "BackToChooseModeButton");
  view.BuyCoinsButton = &selection::WalletWithBuyCoins(root);
  view.ScrollSnap = &MakeCarousel(root, "ScrollSnap", {0.5f, 0.52f}, {1280, 440}, kSpacing);
  view.ScrollSnap->MinVelocity = 400;
  view.ScrollSnap->_radius = 1;
  view.ScrollSnap->_scale = 0.12f;
  view.LeftButton = &selection::ArrowButton(root, "LeftButton", false);
  view.RightButton = &selection::ArrowButton(root, "RightButton", true);
  view.ContinueButton = &selection::TextButton(root, "ContinueButton", {0.5f, 1}, {300, 84}, true, "ctrl_continue", {0, -64});
  // The entries' press runs its action; the template shows only Continue.
  view.SelectButton = &selection::TextButton(root, "SelectButton", {0.5f, 1}, {300, 84}, true, "ctrl_continue", {0, -64});
  // Hidden but still created, because Init binds a handler to this widget too.
  view.SelectButton->GetObject().SetActive(false);
  return root;
}

}  // namespace freerun::ui
