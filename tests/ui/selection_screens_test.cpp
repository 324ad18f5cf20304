// Mode, location and story selection over the test catalogue: the lock marks and counters, the Hunter-mode
// lock at its boundary, the presses that open, unlock or buy, the arrows, the story carousel's pool and its
// remembered positions, and the selection that the pre-game step loads.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "level/build/current_track_info.h"
#include "ui/framework/graphic.h"
#include "ui/popups/hunter_unlock_popup.h"
#include "ui/popups/purchase_popups.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/choose_mode_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/widgets/stars_view.h"
#include "selection_test_support.h"

namespace freerun::ui {
namespace {

using ui_testing::SelectionTest;

// Drives the selection screens through real presses and reads the outcome from the widgets, the
// static selection in UserDataManager::RuntimeInfo() and the save. A test first puts stars,
// ownership, mode and location in place, then shows a screen, because the checks look at what a
// fresh showing displays. Entries are addressed by a zero-based number, while the carousels count
// ten leading placeholders, so entry i sits at carousel index i + 10. Tap runs a single frame;
// Settle must follow wherever a fade or a snap has to finish before the next check.
class SelectionScreensTest : public SelectionTest {
 protected:
  ChooseModeScreenView& Mode() const { return ViewOf<ChooseModeScreenView>(); }
  SelectLocationScreenView& Locations() const { return ViewOf<SelectLocationScreenView>(); }
  SelectStoryScreenView& Stories() const { return ViewOf<SelectStoryScreenView>(); }
  // Takes the zero-based location number; the first ten children are placeholders, so location 2
  // is child 12. The result is dereferenced unchecked, so the screen must have been shown with at
  // least i + 1 locations.
  LocationItem& Location(int i) const {
    return *Locations().ScrollSnap->Content()->GetObject().GetChild(static_cast<std::size_t>(i + 10)).GetComponent<LocationItem>();
  }
  // Same offset as Location(), but a story entry stays in the pool when hidden, so finding one
  // here does not mean that it is on show.
  StoryItem& Story(int i) const {
    return *Stories().ContentParent->GetChild(static_cast<std::size_t>(i + 10)).GetComponent<StoryItem>();
  }
  template <class T>
  void ShowNow() {
    // Two frames are enough for the content checks that follow; a test that waits for a fade or a
    // snap calls Settle instead.
    manager->Show<T>(false, false);
    Frames(2);
  }
  // The names of the content's active children between the placeholders.
  std::vector<std::string> ShownStories() const {
    std::vector<std::string> captions;
    const engine::Object& content = *Stories().ContentParent;
    for (std::size_t i = 0; i < content.ChildCount(); ++i) {
      const engine::Object& child = content.GetChild(i);
      // Pooled entries and placeholders that are not in use stay as inactive children, so they are
      // skipped to leave what the player would see.
      if (!child.ActiveSelf()) continue;
      const StoryItem* item = child.GetComponent<StoryItem>();
      // A placeholder has no StoryItem and yields "-", which keeps its place in the list; ten of
      // them, three stories and ten more give 23 names.
      captions.push_back(item && item->Caption ? item->Caption->text : "-");
    }
    return captions;
  }
  // Must run before the screen is shown. The mode goes through the data manager and the rest
  // straight into the static selection; CurrentStory is left as it was. Any mode other than Hunter
  // selects Classic.
  void Select(LocationModeType mode, LocationType location, StoryType group = StoryType::Story) {
    mode == LocationModeType::Hunter ? data->SetHunterMode() : data->SetClassicMode();
    UserDataManager::RuntimeInfo().CurentLocationType = location;
    UserDataManager::RuntimeInfo().StoryType = group;
  }
};

// One row of the lock table: the state to set up, the entry to look at and the lock expected on
// it. `what` also becomes the test's name, so it must stay unique once its punctuation and spaces
// are turned into underscores.
struct LockCase {
  const char* what;
  std::map<std::string, int> stars;
  std::vector<std::string> owned;
  LocationModeType mode;
  bool story;  // else a location
  StoryType group;
  // Zero-based, without the placeholder offset, which Location() and Story() add.
  int entry;
  bool locked;
};

class LockTable : public SelectionScreensTest, public ::testing::WithParamInterface<LockCase> {};

TEST_P(LockTable, TheEntryShowsItsLock) {
  const LockCase& c = GetParam();
  SetStars(c.stars);
  // Ownership is added directly, without a payment, so a row can test an owned entry whose star
  // rule is not met.
  for (const std::string& id : c.owned) data->ShopData().Add(id, 0, false);
  // Downtown is the current location in all rows; it decides whose stories are listed, while a
  // location row picks its target by `entry`.
  Select(c.mode, LocationType::Downtown, c.group);
  if (c.story) {
    ShowNow<SelectStoryScreen>();
    EXPECT_EQ(Story(c.entry).Lock->ActiveSelf(), c.locked);
  } else {
    ShowNow<SelectLocationScreen>();
    EXPECT_EQ(Location(c.entry).Lock->ActiveSelf(), c.locked);
  }
}

// 3 Classic and 3 Hunter stars make 6, one below the 7 that Construction asks for in Classic mode.
const std::map<std::string, int> kSixStars{{"DOWNTOWN_STORY_01", 3}, {"DOWNTOWN_STORY_01_HUNTER", 3}};
// The bonus star brings the sum to 3 + 3 + 1 = 7. Classic stars alone would be 4, so the open row
// holds only if Hunter stars are counted too.
const std::map<std::string, int> kSevenStars{{"DOWNTOWN_STORY_01", 3}, {"DOWNTOWN_STORY_01_HUNTER", 3}, {"DOWNTOWN_BONUS_02", 1}};

// Location entries are 0 Downtown, 1 Construction and 2 Techpark. Star rules come in pairs, one
// row below the limit and one at or above it. The first Bonus row has 3 Classic and 3 Hunter
// stars: a sum over both modes would be 6, more than the 5 that open the entry in the last row, so
// its lock shows that Hunter stars are left out.
INSTANTIATE_TEST_SUITE_P(
    Rules, LockTable,
    ::testing::Values(
        LockCase{"a location without a rule is open", {}, {}, LocationModeType::Classic, false, StoryType::Story, 0, false},
        LockCase{"a location with a price only is locked", {}, {}, LocationModeType::Classic, false, StoryType::Story, 2, true},
        LockCase{"an owned location is open", {}, {"TECHPARK"}, LocationModeType::Classic, false, StoryType::Story, 2, false},
        LockCase{"all stars one short", kSixStars, {}, LocationModeType::Classic, false, StoryType::Story, 1, true},
        LockCase{"all stars of both modes, enough", kSevenStars, {}, LocationModeType::Classic, false, StoryType::Story, 1, false},
        LockCase{"a location's stars one short", {{"DOWNTOWN_STORY_01_HUNTER", 2}}, {}, LocationModeType::Hunter, false,
                 StoryType::Story, 1, true},
        LockCase{"a location's stars in its mode only", {{"DOWNTOWN_STORY_01_HUNTER", 3}}, {}, LocationModeType::Hunter,
                 false, StoryType::Story, 1, false},
        LockCase{"a free story", {}, {}, LocationModeType::Classic, true, StoryType::Story, 0, false},
        LockCase{"a story's stars one short", {{"DOWNTOWN_STORY_01", 1}}, {}, LocationModeType::Classic, true,
                 StoryType::Story, 1, true},
        LockCase{"a story's stars reached", {{"DOWNTOWN_STORY_01", 2}}, {}, LocationModeType::Classic, true,
                 StoryType::Story, 1, false},
        LockCase{"a story with a price only", kSevenStars, {}, LocationModeType::Classic, true, StoryType::Story, 2, true},
        LockCase{"an owned story whatever its rule", {}, {"DOWNTOWN_STORY_02"}, LocationModeType::Classic, true,
                 StoryType::Story, 1, false},
        LockCase{"the location's stars count not the other mode's", {{"DOWNTOWN_STORY_01", 3}, {"DOWNTOWN_STORY_01_HUNTER", 3}},
                 {}, LocationModeType::Classic, true, StoryType::Bonus, 0, true},
        LockCase{"the location's stars reached", {{"DOWNTOWN_STORY_01", 3}, {"DOWNTOWN_STORY_02", 2}}, {},
                 LocationModeType::Classic, true, StoryType::Bonus, 0, false}),
    [](const ::testing::TestParamInfo<LockCase>& info) {
      std::string name = info.param.what;
      // gtest accepts only letters, digits and underscores in a parameter name. The cast is needed
      // because std::isalnum is undefined for negative char values.
      for (char& ch : name) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
      return name;
    });

TEST_F(SelectionScreensTest, HunterModeOpensAtTheClassicStarsItsRuleAsks) {
  // 3 + 2 Classic stars are one short of 6. The 3 Hunter stars would lift the sum to 8, so the
  // lock also proves that they do not count.
  SetStars({{"DOWNTOWN_STORY_01", 3}, {"DOWNTOWN_STORY_02", 2}, {"DOWNTOWN_STORY_01_HUNTER", 3}});  // 5 Classic
  ShowNow<ChooseModeScreen>();
  EXPECT_TRUE(Mode().HunterModeItemView->Lock->ActiveSelf());
  EXPECT_FALSE(Mode().ClassicModeItemView->Lock->ActiveSelf());
  Tap(*Mode().HunterModeItemView->Button);
  Settle();
  EXPECT_TRUE(Shown<HunterUnlockPopup>());
  EXPECT_TRUE(Shown<ChooseModeScreen>());
  EXPECT_FALSE(UserDataManager::RuntimeInfo().IsHunterMode);
  manager->ClosePopup();

  // SetStars replaces all records, so the Hunter stars are gone. 3 + 2 + 1 = 6 shows that bonus
  // stories count and that reaching the limit exactly is enough.
  SetStars({{"DOWNTOWN_STORY_01", 3}, {"DOWNTOWN_STORY_02", 2}, {"DOWNTOWN_BONUS_02", 1}});  // exactly 6
  ShowNow<ChooseModeScreen>();
  EXPECT_FALSE(Mode().HunterModeItemView->Lock->ActiveSelf());
  Tap(*Mode().HunterModeItemView->Button);
  Frames(3);
  EXPECT_TRUE(Shown<ChooseModeScreen>());  // the choice waits for the release animation, then the fade
  Settle();
  EXPECT_TRUE(Shown<SelectLocationScreen>());
  EXPECT_TRUE(UserDataManager::RuntimeInfo().IsHunterMode);
  EXPECT_EQ(UserDataManager::RuntimeInfo().LocationModeType, LocationModeType::Hunter);
  EXPECT_TRUE(Location(0).HunterCaption->ActiveSelf());
  EXPECT_EQ(Location(0).Caption->text, "Downtown");

  // Back to the modes and Classic: the mode and its flag go back together.
  BackKey();
  Settle();
  EXPECT_TRUE(Shown<ChooseModeScreen>());
  Tap(*Mode().ClassicModeItemView->Button);
  Settle();
  EXPECT_FALSE(UserDataManager::RuntimeInfo().IsHunterMode);
  EXPECT_EQ(UserDataManager::RuntimeInfo().LocationModeType, LocationModeType::Classic);
  EXPECT_FALSE(Location(0).HunterCaption->ActiveSelf());
}

TEST_F(SelectionScreensTest, TheCounterShowsTheStarsOverThreePerStoryAndBonusStory) {
  // In Classic, Downtown has 3 + 2 + 2 = 7 stars, and its three stories and two bonus stories
  // allow 5 * 3 = 15. The Hunter star must stay out of that sum and shows up in the second half as
  // 1/6.
  SetStars({{"DOWNTOWN_STORY_01", 3}, {"DOWNTOWN_STORY_02", 2}, {"DOWNTOWN_BONUS_01", 2}, {"DOWNTOWN_STORY_01_HUNTER", 1}});
  Select(LocationModeType::Classic, LocationType::Downtown);
  ShowNow<SelectLocationScreen>();
  EXPECT_EQ(Location(0).StarsCounter->text, "7/15");
  EXPECT_EQ(Location(1).StarsCounter->text, "0/3");
  EXPECT_EQ(Location(2).StarsCounter->text, "0/3");
  // The last location's carousel index: 10 placeholders + 3 locations - 1 = 12.
  EXPECT_EQ(Locations().ScrollSnap->EndIndex, 12);
  Select(LocationModeType::Hunter, LocationType::Downtown);
  ShowNow<SelectLocationScreen>();
  EXPECT_EQ(Location(0).StarsCounter->text, "1/6");
  // A location with no Hunter stories shows a plain 0/0.
  EXPECT_EQ(Location(1).StarsCounter->text, "0/0");
}

TEST_F(SelectionScreensTest, APressOnALocationOpensItUnlocksItOrBuysIt) {
  // Starts on Techpark so that the later check for Construction can pass only if the press changed
  // the current location.
  Select(LocationModeType::Classic, LocationType::Techpark);
  ShowNow<SelectLocationScreen>();
  // Locked by stars: the unlock popup, whose payment owns it.
  Tap(Location(1));
  // Fatal on failure, because the lines below read the popup's view.
  ASSERT_TRUE(Shown<UnlockStoryPopup>());
  auto& unlock = ViewOf<UnlockStoryPopupView>();
  EXPECT_EQ(unlock.Stars->text, "7");
  EXPECT_EQ(unlock.Price->text, "500");
  EXPECT_EQ(unlock.Title->text, "Construction");
  // For a location the part before the suffix is empty; for a story it holds the location's name,
  // as in "Downtown (Story)".
  EXPECT_EQ(unlock.LocationName->text, " (Story)");
  // 600 coins against a price of 500 leave the 100 checked below.
  data->MainData().SetCoins(600);
  Tap(*unlock.BuyButton);
  Frames(2);
  EXPECT_EQ(Coins(), 100);
  EXPECT_TRUE(data->ShopData().Contains("CONSTRUCTION"));
  EXPECT_FALSE(data->ShopData().IsEquipped("CONSTRUCTION"));
  EXPECT_FALSE(Location(1).Lock->ActiveSelf());  // the carousel was rebuilt
  // Locked by a price only: the buy popup.
  Locations().ScrollSnap->Snap(11, true);
  // Tap measures the widget before it runs its own frame, so a frame is run here first and the
  // point is taken from the snapped content.
  Frame();
  Tap(Location(2));  // off the centre, a press on a location still acts
  ASSERT_TRUE(Shown<BuyLocationPopup>());
  EXPECT_EQ(ViewOf<BuyLocationPopupView>().Caption->text, "TECHPARK");
  EXPECT_EQ(ViewOf<BuyLocationPopupView>().Price->text, "250");
  manager->ClosePopup();
  // Open: it becomes the current location and the stories follow.
  Tap(Location(1));
  Settle();
  EXPECT_EQ(UserDataManager::RuntimeInfo().CurentLocationType, LocationType::Construction);
  EXPECT_TRUE(Shown<SelectStoryScreen>());
  EXPECT_EQ(Stories().Title->text, "Construction");
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(SelectionScreensTest, TheArrowsStepWithinTheLocations) {
  ShowNow<SelectLocationScreen>();
  ScrollSnap& snap = *Locations().ScrollSnap;
  EXPECT_EQ(snap.CurrentIndex(), 10);
  std::vector<int> after;
  // Starting at 10, the first left press has nowhere to go, two right presses reach 12, the third
  // stays there and the last left press returns to 11.
  for (uikit::Button* arrow : {Locations().LeftButton, Locations().RightButton, Locations().RightButton,
                               Locations().RightButton, Locations().LeftButton}) {
    Tap(*arrow);
    Settle();
    after.push_back(snap.CurrentIndex());
  }
  EXPECT_EQ(after, (std::vector<int>{10, 11, 12, 12, 11}));
  // A step is one child's width plus 40, and index 11 rests eleven steps along. The placeholder at
  // child 0 serves as the measure.
  EXPECT_NEAR(snap.GetCenterPos(), 11 * (snap.Content()->GetObject().GetChild(0).GetComponent<uikit::RectTransform>()->sizeDelta.x + 40), 0.5);
}

TEST_F(SelectionScreensTest, TheFirstPressCentresAStoryAndTheSecondPlaysIt) {
  // Two stars do double duty: they meet the second story's rule and give the first one 200 points,
  // as SetStars writes 100 points a star.
  SetStars({{"DOWNTOWN_STORY_01", 2}});
  ShowNow<SelectStoryScreen>();
  EXPECT_EQ(Stories().ScrollSnap->CurrentIndex(), 10);
  EXPECT_EQ(Story(0).Caption->text, "First");
  EXPECT_EQ(Story(0).Points->text, "200");
  EXPECT_TRUE(Story(0).Points->GetObject().ActiveSelf());
  EXPECT_FALSE(Story(1).Points->GetObject().ActiveSelf());
  // StarViews is zero-based, so with two stars index 1 is lit and index 2 is not.
  EXPECT_TRUE(Story(0).StarsView->StarViews[1]->IsEnabled());
  EXPECT_FALSE(Story(0).StarsView->StarViews[2]->IsEnabled());
  Tap(Story(1));
  EXPECT_FALSE(Shown<PreGameplayScreen>());
  Settle();
  EXPECT_EQ(Stories().ScrollSnap->CurrentIndex(), 11);
  // The remembered position is a story number without the placeholders: carousel index 11 gives 1.
  EXPECT_EQ(UserDataManager::RuntimeInfo().GetLastIndex(), 1);
  Tap(Story(1));
  Settle();
  EXPECT_TRUE(Shown<PreGameplayScreen>());
  EXPECT_EQ(UserDataManager::RuntimeInfo().CurrentStory, 1);
  // File numbers start at one, so story 1 maps to "_02".
  EXPECT_EQ(CurrentTrackInfo::LevelFileName(UserDataManager::RuntimeInfo().CurentLocationType,
                                            UserDataManager::RuntimeInfo().StoryType,
                                            UserDataManager::RuntimeInfo().CurrentStory),
            "DOWNTOWN_STORY_02.xml");
}

TEST_F(SelectionScreensTest, ALockedStoryOpensItsUnlockAndTheStoryOpensOncePaid) {
  ShowNow<SelectStoryScreen>();
  // Centred beforehand, because a press on a story off the centre only brings it there. Snapping
  // with true needs one frame, while the animated form is followed by Settle.
  Stories().ScrollSnap->Snap(11, true);
  Frame();
  Tap(Story(1));
  ASSERT_TRUE(Shown<UnlockStoryPopup>());
  auto& unlock = ViewOf<UnlockStoryPopupView>();
  EXPECT_EQ(unlock.Title->text, "Second");
  EXPECT_EQ(unlock.LocationName->text, "Downtown (Story)");
  EXPECT_EQ(unlock.Stars->text, "2");
  EXPECT_EQ(unlock.Price->text, "100");
  // Exactly the price, so the payment must also succeed when it leaves nothing.
  data->MainData().SetCoins(100);
  Tap(*unlock.BuyButton);
  Frames(2);
  EXPECT_FALSE(Story(1).Lock->ActiveSelf());
  // Kept last: the live manager is cleared and the save read again from disk, so `data` must not
  // be used after this.
  InSavedDocument([](UserDataManager& saved) {
    EXPECT_EQ(saved.MainData().GetCoins(), 0);
    EXPECT_TRUE(saved.ShopData().Contains("DOWNTOWN_STORY_02"));
  });
}

TEST_F(SelectionScreensTest, AStoryThatOnlyCostsCoinsOffersItsPriceWithoutStars) {
  ShowNow<SelectStoryScreen>();
  Stories().ScrollSnap->Snap(12, true);
  Frame();
  Tap(Story(2));
  ASSERT_TRUE(Shown<UnlockStoryPopup>());
  // A rule without stars shows as "0", not as an empty text.
  EXPECT_EQ(ViewOf<UnlockStoryPopupView>().Stars->text, "0");
  EXPECT_EQ(ViewOf<UnlockStoryPopupView>().Price->text, "300");
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(SelectionScreensTest, PlayPlaysTheStoryLastSnappedToAndNothingWithoutStories) {
  ShowNow<SelectStoryScreen>();
  // No story was pressed, so Play takes the entry the carousel opened on, index 10, which is story
  // 0.
  Tap(*Stories().PlayButton);
  Settle();
  EXPECT_TRUE(Shown<PreGameplayScreen>());
  EXPECT_EQ(UserDataManager::RuntimeInfo().CurrentStory, 0);
  // Construction has no bonus stories: Play does nothing there.
  Select(LocationModeType::Classic, LocationType::Construction, StoryType::Bonus);
  ShowNow<SelectStoryScreen>();
  // Every entry is hidden and a placeholder stands in for each.
  EXPECT_EQ(ShownStories(), std::vector<std::string>(23, "-"));
  Tap(*Stories().PlayButton);
  Settle();
  EXPECT_TRUE(Shown<SelectStoryScreen>());
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(SelectionScreensTest, EachListKeepsItsOwnLastPositionAndALongerListKeepsStoryOrder) {
  ShowNow<SelectStoryScreen>();
  Stories().ScrollSnap->Snap(12, false);
  Settle();
  Tap(*Stories().BonusButton);
  Frames(2);
  EXPECT_EQ(UserDataManager::RuntimeInfo().StoryType, StoryType::Bonus);
  EXPECT_EQ(Stories().ScrollSnap->EndIndex, 11);
  // The bonus list has no position of its own yet and opens on its first entry, not on the 12 left
  // behind by the stories.
  EXPECT_EQ(Stories().ScrollSnap->CurrentIndex(), 10);
  Stories().ScrollSnap->Snap(11, false);
  Settle();
  Tap(*Stories().StoryButton);
  Frames(2);
  EXPECT_EQ(UserDataManager::RuntimeInfo().StoryType, StoryType::Story);
  // The Story list gets back its own 2, though the bonus list was moved to 1 in between; the check
  // after the next switch shows the reverse.
  EXPECT_EQ(UserDataManager::RuntimeInfo().GetLastIndex(), 2);
  EXPECT_EQ(Stories().ScrollSnap->CurrentIndex(), 12);
  Tap(*Stories().BonusButton);
  Frames(2);
  EXPECT_EQ(UserDataManager::RuntimeInfo().GetLastIndex(), 1);

  // The pool grows from the two bonus entries to the three stories, in story order between the placeholders.
  std::vector<std::string> expected(10, "-");
  for (const char* caption : {"First", "Second", "Third"}) expected.push_back(caption);
  expected.insert(expected.end(), 10, "-");
  Tap(*Stories().StoryButton);
  Frames(2);
  EXPECT_EQ(ShownStories(), expected);
  EXPECT_EQ(Stories().Entries().size(), 3u);
  // 20 placeholders frame the list, and one more was needed when the two-entry bonus list hid the
  // third entry. It stays in the pool but is inactive now, as the 23 active children above show.
  EXPECT_EQ(Stories().Dummies().size(), 21u);
}

TEST_F(SelectionScreensTest, FromTheModesToTheStoryThePreGameStepLoads) {
  // Three stars pass the second story's limit of 2, so it opens by stars; 40 coins would not cover
  // its price of 100.
  SetStars({{"DOWNTOWN_STORY_01", 3}});
  data->MainData().SetCoins(40);
  ShowNow<ChooseModeScreen>();
  Tap(*Mode().ClassicModeItemView->Button);
  Settle();
  ASSERT_TRUE(Shown<SelectLocationScreen>());
  Tap(Location(0));
  Settle();
  ASSERT_TRUE(Shown<SelectStoryScreen>());
  // The first press centres the second story and the next one plays it.
  Tap(Story(1));
  Settle();
  Tap(Story(1));
  Settle();
  ASSERT_TRUE(Shown<PreGameplayScreen>());
  const RuntimeInfo& selection = UserDataManager::RuntimeInfo();
  EXPECT_EQ(CurrentTrackInfo::LevelFileName(selection.CurentLocationType, selection.StoryType, selection.CurrentStory),
            "DOWNTOWN_STORY_02.xml");
  EXPECT_FALSE(selection.IsHunterMode);
  // The walk through four screens leaves a single one on the stack.
  EXPECT_EQ(manager->StackSize(), 1u);
  EXPECT_EQ(Clicks(), 2);  // going on to the stories and to the pre-game screen; choosing a mode is silent
  EXPECT_EQ(log_.Errors(), 0);
}

}  // namespace
}  // namespace freerun::ui
