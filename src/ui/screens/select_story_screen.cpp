/*
 * Shows the stories of the current location as a carousel and turns a press into centring,
 * unlocking or starting a story. PreShow fills the pooled entries from CurrentStoryModeStoryInfos,
 * PostShow snaps to the remembered position, and both an entry's press and the Play button end in
 * Play. The selected group, the last position and the chosen story live in the shared RuntimeInfo,
 * not in the view. Carousel positions count the ten leading placeholders, so a story's index is
 * shifted by kPlaceholders wherever the two meet. MakeSelectStoryScreenView has to set the widget
 * pointers before Init connects them.
 */
#include "ui/screens/select_story_screen.h"

#include <string>

#include "engine/log.h"
#include "shell/catalogue/location_manager.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/popup_sounds.h"
#include "ui/popups/purchase_popups.h"
#include "ui/popups/purchase_support.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/selection_layout.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/widgets/stars_view.h"
#include "ui/widgets/touch_button_animator.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

// With the spacing of 36, neighbouring entries lie 336 units apart, so the carousel's width of
// 1280 holds a little under four of them.
constexpr engine::Vec2 kEntrySize{300, 380};
constexpr engine::Vec2 kPictureSize{240, 160};
constexpr float kSpacing = 36;

}  // namespace

SelectStoryScreen::SelectStoryScreen(ScreenManager& manager) : Screen(manager) {
  BackToSelectLocationButton.PressedAction = [this] {
    screenManager.Show<SelectLocationScreen>(true, false);
    PlayClick();
  };
  // The model's toggles do nothing: the group is switched by the handlers that the view's Init
  // puts on the widgets.
  StoryButton.PressedAction = [](bool) {};
  BonusButton.PressedAction = [](bool) {};
  // Reached through Play, which stores the chosen story in RuntimeInfo before it presses this
  // command.
  SelectButton.PressedAction = [this] {
    screenManager.Show<PreGameplayScreen>(true, false);
    PlayClick();
  };
}

const std::vector<StoryInfo>& SelectStoryScreenView::CurrentStoryModeStoryInfos() {
  // Static, so that the reference returned without a save, a location or a list for the group
  // stays valid after the call.
  static const std::vector<StoryInfo> none;
  const UserDataManager* data = PlayerData();
  const LocationInfo* location = data ? data->CurrentBalanceLocation() : nullptr;
  const std::vector<StoryInfo>* stories = location ? location->Stories(UserDataManager::RuntimeInfo().StoryType) : nullptr;
  return stories ? *stories : none;
}

// The handlers keep pointers to the screen's commands and its manager, so the screen has to
// outlive the view's widgets. They are added, not replaced: a second Init would make one press act
// twice.
void SelectStoryScreenView::Init(SelectStoryScreen& screen) {
  _selectStoryScreen = &screen;
  ScreenManager* manager = &screen.screenManager;
  const Button* back = &screen.BackToSelectLocationButton;
  BackToSelectLocationButton->onClick += [back] { PressModelButton(*back); };
  const Button* select = &screen.SelectButton;
  SelectButton->onClick += [select] { PressModelButton(*select); };
  BuyCoinsButton->onClick += [manager] {
    manager->Show<BuyCoinsScreen>(true, true);
    PlayClick();
  };
  StoryButton->onValueChanged += [manager](bool isOn) {
    RuntimeInfo& selection = UserDataManager::RuntimeInfo();
    // A change to "off" is ignored, since the toggle that goes on does the work, and a group
    // already selected needs no refresh. The group is stored before Refresh because the list to
    // show is picked by it.
    if (!isOn || selection.StoryType == StoryType::Story) return;
    selection.StoryType = StoryType::Story;
    manager->Refresh();
  };
  BonusButton->onValueChanged += [manager](bool isOn) {
    if (!isOn) return;
    UserDataManager::RuntimeInfo().StoryType = StoryType::Bonus;
    manager->Refresh();
  };
  PlayButton->onClick += [this] {
    // Read at the press, so the list belongs to the group and location selected now, not to those
    // at Init.
    const std::vector<StoryInfo>& stories = CurrentStoryModeStoryInfos();
    const int index = UserDataManager::RuntimeInfo().GetLastIndex();
    UserDataManager* data = PlayerData();
    // An empty list (or a position it no longer has) plays nothing.
    if (!data || index < 0 || index >= static_cast<int>(stories.size())) return;
    // Relies on the child order that FillWithContent sets: behind ten placeholders, story 2 is
    // child 12.
    engine::Object& child = ContentParent->GetChild(static_cast<std::size_t>(index + kPlaceholders));
    Play(stories[static_cast<std::size_t>(index)], child.GetComponent<StoryItem>(), *data, index);
    PlayClick();
  };
  // Connected once: every fill reuses the carousel.
  ScrollSnap->SnapEvent += [](int index) { UserDataManager::RuntimeInfo().SetLastIndex(index - kPlaceholders); };
}

void SelectStoryScreenView::PreShow(const CommonPayloadData&) {
  const UserDataManager* data = PlayerData();
  const LocationInfo* location = data ? data->CurrentBalanceLocation() : nullptr;
  // Without a location the title is blanked, so that no name stays from an earlier show.
  Title->text = location ? Translate("item_" + WithoutHunter(location->Name)) : "";
  FillWithContent();
}

// Hands out the first unused placeholder and makes a new one only when all are taken, so the pool
// grows to the largest need and does not shrink. FillWithContent marks them all free first;
// otherwise each fill would add new ones.
StoryItem& SelectStoryScreenView::TakeDummy() {
  for (auto& [dummy, inUse] : _dummies) {
    if (inUse) continue;
    inUse = true;
    dummy->GetObject().SetActive(true);
    return *dummy;
  }
  engine::Object& object = selection::MakePlaceholder(*ContentParent, "StoryHolderDummy", kEntrySize);
  StoryItem& dummy = object.AddComponent<StoryItem>();
  _dummies.emplace_back(&dummy, true);
  return dummy;
}

// Builds an entry without story data and appends it to the pool; FillEntry supplies the rest. The
// points hang from the bottom edge: in an entry 380 high their box covers 320 to 360 from the top,
// well below the caption, which ends at 264.
StoryItem& SelectStoryScreenView::MakeStoryEntry() {
  selection::Entry entry = selection::MakeEntry(*ContentParent, "StoryHolder", kEntrySize, kPictureSize);
  StoryItem& item = entry.root->AddComponent<StoryItem>();
  item.Button = entry.button;
  item.HunterCaption = entry.hunterCaption;
  item.Caption = entry.caption;
  item.Icon = entry.picture;
  item.Lock = entry.lock;
  item.StarsView = &MakeStarsView(*entry.panel, 48, 8, {0.5f, 1}, {0, -84});
  engine::Object& points = layout::Widget(*entry.panel, "Points", {0.5f, 1}, {260, 40}, {0, -40});
  item.Points = &points.AddComponent<uikit::Label>();
  item.Points->fontSize = 24;
  item.Points->color = art::kWarm;
  _storiesItem.push_back(&item);
  return item;
}

// Sets each part that depends on the story, hidden or shown, because a reused entry still carries
// the state of the story it held before. The picture and the caption use the name passed through
// WithoutHunter, while points, stars and lock are looked up by the full name.
void SelectStoryScreenView::FillEntry(StoryItem& entry, const StoryInfo& story, int index) {
  UserDataManager* data = PlayerData();
  const GameStats* stats = data ? &data->GameStats() : nullptr;
  entry.Icon->SetSprite(selection::kStoryIcons + WithoutHunter(story.Name));
  const int points = stats ? stats->GetPointsCount(story.Name) : 0;
  entry.Points->GetObject().SetActive(points > 0);
  entry.Points->text = std::to_string(points);
  // Without a save no lock is shown, and the press handler does nothing either.
  entry.Lock->SetActive(data && SelectLocationScreenView::IsItemLocked(*data, story.Unlock, story.Name));
  // Without this a reused entry would also play the story it held before.
  entry.Button->onClick.Clear();
  StoryItem* pressed = &entry;
  // Points at the element of the location's list, not at a copy, so that list must stay in place
  // until the next fill replaces the handler. The save is looked up anew at each press instead.
  const StoryInfo* info = &story;
  entry.Button->onClick += [this, info, pressed, index] {
    if (UserDataManager* player = PlayerData()) Play(*info, pressed, *player, index);
  };
  entry.StarsView->Set(stats ? stats->GetStarsCount(story.Name) : 0);
  entry.Caption->text = Translate("item_" + WithoutHunter(story.Name));
  entry.HunterCaption->SetActive(UserDataManager::RuntimeInfo().IsHunterMode);
}

void SelectStoryScreenView::FillWithContent() {
  const std::vector<StoryInfo>& stories = CurrentStoryModeStoryInfos();
  // All placeholders are released before the first TakeDummy, so the same ten objects end up in
  // front at each fill.
  for (auto& [dummy, inUse] : _dummies) {
    inUse = false;
    dummy->GetObject().SetActive(false);
  }
  std::vector<engine::Object*> order;
  for (int i = 0; i < kPlaceholders; ++i) order.push_back(&TakeDummy().GetObject());
  for (std::size_t i = 0; i < stories.size(); ++i) {
    // MakeStoryEntry appends to the pool, so pool entry i holds story i whether it is reused or
    // new.
    StoryItem& entry = i < _storiesItem.size() ? *_storiesItem[i] : MakeStoryEntry();
    entry.GetObject().SetActive(true);
    FillEntry(entry, stories[i], static_cast<int>(i));
  }
  std::vector<engine::Object*> end;
  // Each hidden entry is replaced by a placeholder, which keeps the number of active slots steady:
  // with eight pooled entries and five stories, 10 + 5 + 3 + 10 gives the same 28 as with eight
  // stories.
  for (std::size_t i = stories.size(); i < _storiesItem.size(); ++i) {
    _storiesItem[i]->GetObject().SetActive(false);
    end.push_back(&TakeDummy().GetObject());
  }
  for (int i = 0; i < kPlaceholders; ++i) end.push_back(&TakeDummy().GetObject());
  // The front placeholders, the entries in pool order (the used ones first), then the end placeholders; the
  // free placeholders, hidden, after them.
  for (StoryItem* entry : _storiesItem) order.push_back(&entry->GetObject());
  order.insert(order.end(), end.begin(), end.end());
  int sibling = 0;
  // Assigned in ascending order, so that an object already placed is not shifted by the ones that
  // follow.
  for (engine::Object* object : order) object->SetSiblingIndex(sibling++);
  ScrollSnap->StartIndex = kPlaceholders;
  // The last index is inclusive: five stories give 10 to 14. An empty list gives 9, below
  // StartIndex, so the range holds no entry.
  ScrollSnap->EndIndex = static_cast<int>(stories.size()) + kPlaceholders - 1;
  ScrollSnap->Recalculate();
}

void SelectStoryScreenView::PostShow(const CommonPayloadData&) {
  ScrollSnap->Snap(UserDataManager::RuntimeInfo().GetLastIndex() + kPlaceholders, true);
}

void SelectStoryScreenView::Back() { BackToSelectLocationButton->Click(); }

// The order of the checks matters: centring comes first, so a locked story off the centre opens no
// popup until it is pressed again. With a null item, or one without a ScrollSnapItem, centring is
// skipped.
void SelectStoryScreenView::Play(const StoryInfo& story, StoryItem* storyItem, UserDataManager& playerData, int index) {
  engine::Log::Info(story.Name);
  const ScrollSnapItem* snapItem = storyItem ? storyItem->GetObject().GetComponent<ScrollSnapItem>() : nullptr;
  if (snapItem && !snapItem->IsSelected) {
    ScrollSnap->Snap(index + kPlaceholders, false);
    return;
  }
  if (SelectLocationScreenView::IsItemLocked(playerData, story.Unlock, story.Name)) {
    // A locked story has a rule, since an item without one counts as open; the dereference depends
    // on that.
    const UnlockInfo& unlock = *story.Unlock;
    // A rule that only asks for coins has no stars to name.
    const int stars = unlock.StarsLocation ? unlock.StarsLocation->Stars : 0;
    const LocationInfo* location = playerData.CurrentBalanceLocation();
    const std::string locationName = location ? Translate("item_" + WithoutHunter(location->Name)) : "";
    // Copied into the callback, which may run after this call has returned; the save is looked up
    // again there for the same reason.
    const std::string name = story.Name;
    _selectStoryScreen->screenManager.Popup<UnlockStoryPopup, UnlockStoryPopupPayloadData>(UnlockStoryPopupPayloadData(
        stars, unlock.Price, Translate("item_" + story.Name), locationName + " (" + ModeText() + ")", [name] {
          if (UserDataManager* player = PlayerData()) player->ShopData().Add(name, 1, false);
        }));
    return;
  }
  // Stored before the press, which leads on to the pre-game screen. The index counts within the
  // selected group, so it names a story only together with StoryType.
  UserDataManager::RuntimeInfo().CurrentStory = index;
  PressModelButton(_selectStoryScreen->SelectButton);
}

namespace {

// The plate is there in both states, and the lit picture over it is the toggle's graphic, which
// marks the selected one. The lit picture takes no hits, so a press reaches the object that
// carries the toggle.
uikit::Toggle& GroupToggle(engine::Object& parent, ToggleGroup& group, const char* name, float x, const char* key) {
  engine::Object& object = layout::Widget(parent, name, {0.5f, 0.5f}, {200, 60}, {x, 0});
  uikit::Image& plate = object.AddComponent<uikit::Image>();
  plate.SetSprite(art::kButtonAlt, art::kButtonAltFrames);
  plate.sliceBorder = art::kSliceBorder;
  engine::Object& on = MakeWidget(object, "On");
  uikit::Image& lit = on.AddComponent<uikit::Image>();
  lit.SetSprite(art::kButton, art::kButtonFrames);
  lit.sliceBorder = art::kSliceBorder;
  lit.raycastTarget = false;
  uikit::Label& text = layout::Caption(object, "Label", {0.5f, 0.5f}, {190, 56}, 24, {0, -3});
  text.wrap = false;
  layout::Translated(text, key);
  uikit::Toggle& toggle = object.AddComponent<uikit::Toggle>();
  toggle.graphic = &lit;
  toggle.SetIsOnWithoutNotify(false);
  object.AddComponent<ToggleHandler>();
  group.Add(toggle);
  return toggle;
}

}  // namespace

engine::Object& MakeSelectStoryScreenView(engine::Object& parent) {
  engine::Object& root = selection::ScreenRoot(parent, SelectStoryScreen::kViewPath);
  SelectStoryScreenView& view = root.AddComponent<SelectStoryScreenView>();
  // No translation key: PreShow writes the location's name here.
  view.Title = &selection::Heading(root, nullptr);
  view.Header = &layout::Caption(root, "Header", {0.5f, 0}, {400, 40}, 24, {0, 110});
  view.BackToSelectLocationButton = &selection::BackButton(root, "BackToSelectLocationButton");
  view.BuyCoinsButton = &selection::WalletWithBuyCoins(root);
  view.ScrollSnap = &MakeCarousel(root, "ScrollSnap", {0.5f, 0.565f}, {1280, 430}, kSpacing);
  view.ScrollSnap->MinVelocity = 400;
  view.ScrollSnap->_radius = 1;
  view.ScrollSnap->_scale = 0.12f;
  view.ContentParent = &view.ScrollSnap->Content()->GetObject();
  // Two toggles 200 wide, centred at -110 and 110, leave a gap of 20 between them.
  engine::Object& switcher = layout::Widget(root, "Groups", {0.5f, 0}, {440, 60}, {0, 134});
  ToggleGroup& group = switcher.AddComponent<ToggleGroup>();
  view.StoryButton = &GroupToggle(switcher, group, "StoryButton", -110, "select_story_stories");
  view.BonusButton = &GroupToggle(switcher, group, "BonusButton", 110, "select_story_bonus");
  // The template starts on the stories; the screen leaves the switch to the player from then on.
  view.StoryButton->SetIsOnWithoutNotify(true);
  // The toggle that is on starts without taking presses, so a press cannot switch it off and leave
  // no group lit.
  view.StoryButton->interactable = false;
  view.PlayButton = &selection::TextButton(root, "PlayButton", {0.5f, 1}, {300, 84}, true, "ctrl_play", {0, -64});
  // An entry's press runs its action; the template has no button of its own for it.
  view.SelectButton = &selection::TextButton(root, "SelectButton", {0.5f, 1}, {300, 84}, true, "ctrl_play", {0, -64});
  view.SelectButton->GetObject().SetActive(false);
  return root;
}

}  // namespace freerun::ui
