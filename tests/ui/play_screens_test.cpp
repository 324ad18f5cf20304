// Playing from the interface: the pre-game screen and the level-load sequence, the in-level display, the pause
// screen with its countdown, replay, quit and lobby, and the screens the running level asks for.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "character/model/model_human.h"
#include "engine/object.h"
#include "level/build/current_track_info.h"
#include "level/build/sets.h"
#include "level/play/location.h"
#include "level/runtime/trick_area_runner.h"
#include "foundation/util/random.h"
#include "shell/ads/ad_services.h"
#include "shell/ads/local_ad_service.h"
#include "shell/save/options.h"
#include "shell/save/shop_data.h"
#include "ui/framework/graphic.h"
#include "ui/framework/sequence_runner.h"
#include "ui/popups/countdown_popup.h"
#include "ui/popups/purchase_popups.h"
#include "ui/popups/quit_story_popup.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screens/gameplay_pause_screen.h"
#include "ui/screens/gameplay_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/trick_carousel.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/trick_carousel.h"
#include "play_screens_support.h"

namespace freerun::ui {
namespace {

// Adds short names for the three play screens, the choice of a story and the way into a running
// level. The views are looked up at each call, so a test needs to keep no pointer to them.
class PlayTest : public play_testing::PlayScreensTest {
 protected:
  PreGameplayView& PreGame() const { return ViewOf<PreGameplayView, PreGameplayScreen>(); }
  GameplayView& Display() const { return ViewOf<GameplayView, GameplayScreen>(); }
  GameplayPauseView& Pause() const { return ViewOf<GameplayPauseView, GameplayPauseScreen>(); }
  bool FadeUp() const { return manager_->Root().FadeInOUt->GetObject().ActiveSelf(); }

  // Stories count from 0 here and from 1 in the level files: story 0 of Downtown loads
  // DOWNTOWN_STORY_01.xml. The mode is set both in the selection and through the user data, so
  // that the two agree.
  void Select(LocationType location, int story, StoryType type = StoryType::Story, bool hunter = false) {
    Selection().CurentLocationType = location;
    Selection().StoryType = type;
    Selection().CurrentStory = story;
    Selection().IsHunterMode = hunter;
    if (hunter) {
      UserData().SetHunterMode();
    } else {
      UserData().SetClassicMode();
    }
  }
  // The middle of a widget across the canvas.
  static float MiddleX(const engine::Object& widget) {
    engine::Vec2 corners[4];
    widget.GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
    return (corners[0].x + corners[2].x) / 2;
  }
  // The middle of the row of the carousel's entries.
  static float RowMiddleX(const ScrollSnap& carousel) {
    // Uses the first and the last trick only, skipping the placeholders around them. It needs at
    // least one trick: with none, EndIndex lies below StartIndex and the result would describe
    // placeholders.
    const engine::Object& content = carousel.Content()->GetObject();
    return (MiddleX(content.GetChild(static_cast<std::size_t>(carousel.StartIndex))) +
            MiddleX(content.GetChild(static_cast<std::size_t>(carousel.EndIndex)))) /
           2;
  }
  // From the pre-game screen of the selected story into its running level, uncovered and stepping.
  LevelMainController& Play() {
    manager_->Show<PreGameplayScreen>(false, false);
    Frame();
    Tap(*PreGame().PlayButton);
    // Long enough for the screen to cover, switch and uncover again, which takes under 0.9 s, so
    // the level is already stepping when this returns.
    Seconds(1.0);
    // Checks that do not stop the test, since the asserting kind can only return from a function
    // without a result.
    EXPECT_TRUE(Shown<GameplayScreen>());
    EXPECT_NE(Level(), nullptr);
    return *Level();
  }
};

// --- The pre-game screen ----------------------------------------------------------------------------------

TEST_F(PlayTest, ThePreGameScreenNamesTheStoryAndPutsItsTricksBetweenTenPlaceholdersEachSide) {
  struct Case {
    int story;
    std::vector<std::string> tricks;  ///< catalogue order
  };
  const Case cases[] = {{0, {"TRICK_JUMPTUMBLE"}}, {1, {"TRICK_JUMPTUMBLE", "TRICK_SPINNINGVAULT"}}, {2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.story);
    Select(LocationType::Downtown, c.story);
    // The same view is shown for each case, so the count below also proves that the last story's
    // entries were removed: 21 children, then 22, then 20.
    manager_->Show<PreGameplayScreen>(false, false);
    EXPECT_EQ(PreGame().Caption->text, "Story Downtown-" + std::to_string(c.story));
    const engine::Object& content = *PreGame().ContentParent;
    ASSERT_EQ(content.ChildCount(), 20 + c.tricks.size());
    for (std::size_t i = 0; i < c.tricks.size(); ++i) EXPECT_EQ(content.GetChild(10 + i).Name(), c.tricks[i]);
    EXPECT_EQ(content.GetChild(0).Name(), kTrickDummyName);
    EXPECT_EQ(content.GetChild(content.ChildCount() - 1).Name(), kTrickDummyName);
    EXPECT_EQ(PreGame().ScrollSnap->StartIndex, 10);
    // The last trick's index: 10 for one trick, 11 for two. With none it is 9, one below
    // StartIndex, which marks the row as empty.
    EXPECT_EQ(PreGame().ScrollSnap->EndIndex, 9 + static_cast<int>(c.tricks.size())) << "below StartIndex: none";
  }
  Select(LocationType::Downtown, 0);
  manager_->Show<PreGameplayScreen>(false, false);
  EXPECT_EQ(PreGame().Title->text, "First rooftops");
  EXPECT_FALSE(PreGame().GadgetIcon->ActiveSelf());
  UserData().ShopData().Add(kForceBlaster, 2, true);
  // The icon is checked after showing the screen again, since the gadget was added while it was
  // already up.
  manager_->Show<PreGameplayScreen>(false, false);
  EXPECT_TRUE(PreGame().GadgetIcon->ActiveSelf()) << "the force blaster is equipped";
  EXPECT_EQ(log_.Errors(), 0);
}

// A story's tricks stand as a row in the middle of the screen, the first trick current, the Tricks button under
// the row; so on the pause screen's panel. The row stays there whichever trick is chosen.
TEST_F(PlayTest, TheTricksOfAStoryStandInTheMiddleWithTheFirstCurrentAndStayThereWhicheverIsChosen) {
  const auto chooseEach = [this](const ScrollSnap& carousel) {
    // Starts with the trick that is not current, so that each tap moves the carousel; a tap on the
    // centred one would count as a wish to buy. This needs a story with two tricks.
    for (const int index : {11, 10}) {
      Tap(*carousel.Content()->GetObject().GetChild(static_cast<std::size_t>(index)).GetComponent<uikit::Button>());
      Seconds(1.0);
      EXPECT_EQ(carousel.CurrentIndex(), index);
      EXPECT_NEAR(RowMiddleX(carousel), 640, 0.5) << index;
    }
  };
  for (const int story : {0, 1}) {
    SCOPED_TRACE(story);
    Select(LocationType::Downtown, story);
    manager_->Show<PreGameplayScreen>(false, false);
    Frames(2);
    const ScrollSnap& carousel = *PreGame().ScrollSnap;
    // The story number happens to equal the difference: story 0 has one trick (10 to 10), story 1
    // has two (10 to 11).
    EXPECT_EQ(carousel.EndIndex - carousel.StartIndex, story) << "one trick, then two";
    EXPECT_EQ(carousel.CurrentIndex(), carousel.StartIndex);
    // Half of the 1280 units across the canvas.
    EXPECT_NEAR(RowMiddleX(carousel), 640, 0.5);
    EXPECT_NEAR(MiddleX(PreGame().SelectTrickButton->GetObject()), 640, 0.5);
  }
  // The loop ended on story 1, the one with two tricks to choose between.
  chooseEach(*PreGame().ScrollSnap);
  Play();
  Tap(*Display().ButtonPause);
  Frame();
  EXPECT_EQ(Pause().ScrollSnap->CurrentIndex(), 10);
  EXPECT_NEAR(RowMiddleX(*Pause().ScrollSnap), 640, 0.5);
  chooseEach(*Pause().ScrollSnap);
}

TEST_F(PlayTest, APressCentresATrickAndAPressOnTheCentredTrickBuysItUnlessItIsOwned) {
  Select(LocationType::Downtown, 1);
  UserData().ShopData().Consume("TRICK_SPINNINGVAULT");  // a starting trick: made not owned here
  manager_->Show<PreGameplayScreen>(false, false);
  Frames(2);
  const engine::Object& content = *PreGame().ContentParent;
  // Looks the entry up by its index at each use, so no button pointer is kept while the popups
  // come and go.
  const auto entry = [&](int index) -> const uikit::Button& {
    return *content.GetChild(static_cast<std::size_t>(index)).GetComponent<uikit::Button>();
  };
  ASSERT_EQ(content.GetChild(11).Name(), "TRICK_SPINNINGVAULT");
  ASSERT_TRUE(UserData().ShopData().IsBought("TRICK_JUMPTUMBLE")) << "a starting trick";
  ASSERT_FALSE(UserData().ShopData().IsBought("TRICK_SPINNINGVAULT"));
  EXPECT_EQ(PreGame().ScrollSnap->CurrentIndex(), 10) << "the first trick is centred";

  Tap(entry(11));
  Seconds(1.0);
  EXPECT_EQ(PreGame().ScrollSnap->CurrentIndex(), 11);
  // Counted from the first trick, not from the first child: index 11 less the 10 placeholders is
  // 1.
  EXPECT_EQ(Selection().LastSelectedTrick, 1) << "the snap records the centred trick";
  EXPECT_FALSE(Shown<BuyItemPopup>()) << "the first press only centres";

  // One coin below the price of 400, then exactly the price: the same press leads to the coin
  // offer first and to the purchase after.
  UserData().MainData().SetCoins(399);
  Tap(entry(11));
  EXPECT_TRUE(Shown<BuyCoinsPopup>()) << "too few coins";
  manager_->ClosePopup();
  UserData().MainData().SetCoins(400);
  Tap(entry(11));
  EXPECT_TRUE(Shown<BuyItemPopup>());
  EXPECT_EQ(Selection().CurentItemId, "TRICK_SPINNINGVAULT");
  manager_->ClosePopup();

  // The first press brings the owned trick back to the middle, and the second is the one that
  // would buy. Without the wait between them the second could come while the carousel still moves.
  Tap(entry(10));
  Seconds(1.0);
  Tap(entry(10));
  EXPECT_FALSE(Shown<BuyItemPopup>()) << "an owned trick is not bought again";
  EXPECT_FALSE(Shown<BuyCoinsPopup>());
  EXPECT_EQ(Selection().LastSelectedTrick, 0);
}

TEST_F(PlayTest, ThePreGameScreensBackButtonAndBackKeyReturnToStorySelectionAndItsTrickButtonIsComingSoon) {
  Select(LocationType::Downtown, 1);
  manager_->Show<PreGameplayScreen>(false, false);
  Frame();
  Tap(*PreGame().SelectTrickButton);
  EXPECT_TRUE(Shown<ComingSoonPopup>());
  manager_->ClosePopup();
  // Counted after the Tricks button's own press, so the difference is the back key's click alone.
  const int clicks = Clicks();
  Escape();
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_TRUE(FadeUp()) << "story selection comes with a fade";
  Seconds(1.0);
  EXPECT_TRUE(Shown<SelectStoryScreen>());
  EXPECT_FALSE(Shown<PreGameplayScreen>());
  // Story selection stands alone on the stack, with no pre-game screen left under it to go back
  // to.
  EXPECT_EQ(manager_->StackSize(), 1u);
}

// Counts the boost offers and declines each.
class BoostCounter : public AdPresentation {
 public:
  void PauseAllSound() override {}
  void ResumeAllSound() override {}
  void ShowBlocker() override {}
  void RemoveBlocker() override {}
  void ShowAlertPopup(const AlertPopupRequest&, std::function<void(bool)> onResult) override { onResult(false); }
  // Declines at once, inside the call, so the offer is over before the frame goes on and only the
  // count remains.
  void ShowBoostPopup(BoostDialogType, std::function<void(bool)> onResult) override {
    ++offers;
    onResult(false);
  }
  void ClosePopup() override {}
  // Gives the key back as its own text, so no language file is involved.
  std::string Translate(std::string_view key) const override { return std::string(key); }
  int offers = 0;
};

// The seed whose generator draws 0 first (from 0 to 99): the boost's chance passes.
std::uint32_t SeedForTheBoost() {
  // The search has no upper limit and ends at the first seed that fits. About one seed in a
  // hundred does, so it is short, and it always finds the same seed.
  for (std::uint32_t seed = 1;; ++seed) {
    if (Random(seed).NextInt(0, 100) == 0) return seed;
  }
}

TEST_F(PlayTest, TheBoostIsOfferedOncePerVisitAndNeverForTheFirstStory) {
  // Declared before the services, which hold pointers to this and to the generator, and so
  // destroyed after them.
  BoostCounter presentation;
  Random random(1);
  AdServiceSettings settings;
  // No delays and no video length, so the test need not wait for real time to pass.
  settings.eventDelaySeconds = 0;
  settings.rewardDelaySeconds = 0;
  settings.videoSeconds = 0;
  AdServicesContext context;
  context.presentation = &presentation;
  context.random = &random;
  AdServices ads(std::make_unique<LocalAdService>(settings, nullptr), "0123456789", context);
  ads.Init();
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(ads.Local()->WaitIdle());
    Frame();
  }
  const auto visit = [&](int story) {
    // Assigned in place, because the services keep the generator's address. With the chance sure
    // to pass, a missing offer can only come from the rules for visits and stories.
    random = Random(SeedForTheBoost());
    Select(LocationType::Downtown, story);
    manager_->Show<PreGameplayScreen>(false, false);
    Frames(2);
  };
  visit(1);
  EXPECT_EQ(presentation.offers, 1);
  // Back from the coin page, the gadget page or a refresh: the same visit.
  random = Random(SeedForTheBoost());
  // The generator was set again just above, so a second offer would appear here if these ways back
  // counted as a new visit.
  manager_->Show<PreGameplayScreen>(false, true);
  manager_->Refresh();
  Frames(2);
  EXPECT_EQ(presentation.offers, 1);
  // Back to story selection and in again: a new visit.
  Tap(*PreGame().BackToSelectStoryButton);
  // Pressing the back button ends the visit at once, before the fade to story selection is over.
  EXPECT_FALSE(PreGame().BoostOfferMade());
  Seconds(1.0);
  visit(1);
  EXPECT_EQ(presentation.offers, 2);
  // The first story never offers it, though the visit counts.
  Tap(*PreGame().BackToSelectStoryButton);
  Seconds(1.0);
  visit(0);
  EXPECT_EQ(presentation.offers, 2);
  // The visit is marked as having had its offer although none was shown, so the first story uses
  // up its turn silently.
  EXPECT_TRUE(PreGame().BoostOfferMade());
  // Play ends the visit.
  Select(LocationType::Downtown, 1);
  Tap(*PreGame().PlayButton);
  EXPECT_FALSE(PreGame().BoostOfferMade());
}

// --- The level-load sequence ------------------------------------------------------------------------------

TEST_F(PlayTest, PlayLoadsTheChosenStoryHeldWhileTheScreenCoversAndLetsItStepOnceUncovered) {
  Select(LocationType::Downtown, 0);
  // Started here so that the check that Play stops it has something to stop.
  SoundsManager::Instance()->PlayBackground(MusicType::menu);
  manager_->Show<PreGameplayScreen>(false, false);
  Frame();
  const int clicks = Clicks();
  Tap(*PreGame().PlayButton);
  EXPECT_TRUE(Shown<LoadingScreen>()) << "the loading screen at once";
  // The loading screen replaces the pre-game screen instead of lying on top, so nothing can go
  // back to the old screen in mid-load.
  EXPECT_EQ(manager_->StackSize(), 1u);
  EXPECT_EQ(CurrentTrackInfo::Current().LocationFile, "DOWNTOWN_STORY_01.xml");
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_NE(audio_.MusicName(), "menu") << "the menu music stops";

  Frame();  // the level scene is built and its level set up before this frame's steps
  LevelMainController* level = Level();
  ASSERT_NE(level, nullptr);
  EXPECT_TRUE(level->IsBuilt());
  // Built but held: the level exists from the first covered frame, and its step count must stay at
  // 0 until the player can see it.
  EXPECT_TRUE(level->pauseRender());
  EXPECT_EQ(level->FrameCount(), 0u);
  EXPECT_TRUE(FadeUp());

  // 13 frames, which with the one above make 14, or 0.4375 s since the tap. That is past the
  // moment of full cover, where the loading screen gives way to the display.
  Seconds(0.4);
  EXPECT_TRUE(Shown<GameplayScreen>()) << "the in-level display once covered";
  EXPECT_FALSE(Shown<LoadingScreen>());
  EXPECT_EQ(manager_->TopOfStack(), std::type_index(typeid(GameplayScreen)));
  EXPECT_EQ(manager_->StackSize(), 1u);
  EXPECT_EQ(level->FrameCount(), 0u) << "held while the screen covers";
  // 12 more frames, up to 0.8125 s: the last check before the cover is gone.
  Seconds(0.375);
  EXPECT_TRUE(FadeUp());
  EXPECT_EQ(level->FrameCount(), 0u) << "and while it uncovers";
  // Two more frames, up to 0.875 s. The end of the fade and the release of the level must both
  // fall within them.
  Seconds(0.0625);
  EXPECT_FALSE(FadeUp());
  EXPECT_FALSE(level->pauseRender()) << "released once uncovered";
  Seconds(0.5);
  // Half a second is 16 interface frames, so more than 20 steps show that the level takes more
  // than one step per frame.
  EXPECT_GT(level->FrameCount(), 20u);
  EXPECT_EQ(Display().Caption->text, "You are playing Downtown-0");
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(PlayTest, TheLevelFileFollowsTheSelectionInBothModesAndAFileThatCannotBeOpenedStillPausesAndQuits) {
  struct Case {
    LocationType location;
    StoryType type;
    int story;
    bool hunter;
    const char* file;
  };
  // Places far past the catalogue's, whose files no level maker would add.
  for (const Case c : {Case{LocationType::Construction, StoryType::Bonus, 98, false, "CONSTRUCTION_BONUS_99.xml"},
                       Case{LocationType::Construction, StoryType::Bonus, 98, true, "CONSTRUCTION_BONUS_99.xml"},
                       Case{LocationType::Techpark, StoryType::Story, 98, true, "TECHPARK_STORY_99.xml"}}) {
    // The files end in 99 for story 98, as they count from 1. The two Construction cases differ in
    // the mode alone and name the same file.
    SCOPED_TRACE(c.file);
    Select(c.location, c.story, c.type, c.hunter);
    // Runs the load sequence directly, without the pre-game screen, which would need these places
    // to be in the catalogue.
    SequenceRunner::Run(PreGameplayView::Load(*manager_));
    EXPECT_EQ(CurrentTrackInfo::Current().LocationFile, c.file);
    Seconds(1.0);
    LevelMainController* level = Level();
    ASSERT_NE(level, nullptr);
    // The controller exists even though its level does not, and pausing and quitting below depend
    // on that.
    EXPECT_FALSE(level->IsBuilt()) << "no such level file";
    EXPECT_TRUE(Shown<GameplayScreen>());

    // The level that could not be built can be paused, and left.
    Escape();
    EXPECT_TRUE(Shown<GameplayPauseScreen>());
    Tap(*Pause().BackToSelectionButton);
    Tap(*ViewOf<QuitStoryPopupView, QuitStoryPopup>().QuitButton);
    Seconds(1.0);
    EXPECT_TRUE(Shown<SelectStoryScreen>());
    // Cleared as a built level would be, which also leaves the next case a clean start.
    EXPECT_EQ(Level(), nullptr);
  }
  // At least one error for each of the three cases; the exact number is left open.
  EXPECT_GE(log_.Errors(), 3) << "each missing file is reported";
}

// --- The in-level display ---------------------------------------------------------------------------------

TEST_F(PlayTest, ThePauseButtonAndEscapeHoldTheLevelUnderThePauseScreenOnlyWhilePausingIsAllowed) {
  Select(LocationType::Downtown, 1);
  LevelMainController& level = Play();
  // One round for each way to pause, on the same running level, so the first round has to leave it
  // resumed.
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "Escape" : "the pause button");
    if (key) {
      Escape();
    } else {
      Tap(*Display().ButtonPause);
    }
    EXPECT_TRUE(Shown<GameplayPauseScreen>());
    EXPECT_FALSE(Shown<GameplayScreen>());
    EXPECT_TRUE(level.pauseRender());
    EXPECT_EQ(manager_->StackSize(), 1u);
    const std::uint32_t held = level.FrameCount();
    Frames(5);
    EXPECT_EQ(level.FrameCount(), held);
    // Resumed without the countdown, for the next round.
    manager_->Show<GameplayScreen>(false, false);
    // Showing the display does not release the level by itself, so both are done here to undo the
    // pause.
    level.SetPauseRender(false);
    Frame();
  }

  // Won: nothing pauses any more, neither during the win's delay nor once the level has gone.
  level.Win(*level.UserModel(), 0.5f);
  // The key and the tap take two frames, 0.0625 s, and so fall well inside the win's delay of 0.5
  // s.
  Escape();
  Tap(*Display().ButtonPause);
  EXPECT_TRUE(Shown<GameplayScreen>());
  EXPECT_FALSE(level.pauseRender());
  Seconds(0.75);
  // The reference taken from Play no longer refers to a live level after this point.
  EXPECT_EQ(Level(), nullptr) << "the level was cleared for the result screen";
  Escape();
  EXPECT_FALSE(Shown<GameplayPauseScreen>());
}

TEST_F(PlayTest, TheDisplaysReplayReloadsWhileAllowed) {
  Select(LocationType::Downtown, 1);
  LevelMainController& level = Play();
  Tap(*Display().ButtonReplay);
  EXPECT_EQ(TrackEvents("Reload"), 1);
  // Play had let the level step already, so a count this low shows that the reload began it again
  // from 0.
  EXPECT_LT(level.FrameCount(), 3u);
  // A delay of 5 s keeps the failed level in place, so the next tap meets the failure itself and
  // not the restart that follows it.
  level.Death(*level.UserModel(), 5);
  Tap(*Display().ButtonReplay);
  EXPECT_EQ(TrackEvents("Reload"), 1) << "a failed run does not allow a replay";
}

TEST_F(PlayTest, TheGadgetGroupShowsWhileTheForceBlasterCanBeUsedAndFollowsTheOwnedItems) {
  struct Case {
    bool hunter;
    bool equipped;
    int count;
    bool shown;
  };
  for (const Case c : {Case{false, true, 3, true}, Case{true, true, 3, false}, Case{false, false, 3, false},
                       Case{false, true, 0, false}}) {
    SCOPED_TRACE(testing::Message() << "hunter " << c.hunter << " equipped " << c.equipped << " count " << c.count);
    // Adds none, for the sake of the equipped argument. The loops below then bring the count down
    // or up to the case's, whatever the case before left behind.
    UserData().ShopData().Add(kForceBlaster, 0, c.equipped);
    while (UserData().ShopData().GetCount(kForceBlaster) > c.count) UserData().ShopData().Consume(kForceBlaster);
    while (UserData().ShopData().GetCount(kForceBlaster) < c.count) UserData().ShopData().Add(kForceBlaster, 1, c.equipped);
    Select(LocationType::Downtown, 0, StoryType::Story, c.hunter);
    // Shown again for each case, as the mode and the items were changed beforehand. Hunter mode,
    // an unequipped blaster or a count of 0 each hide the group on their own.
    manager_->Show<GameplayScreen>(false, false);
    EXPECT_EQ(Display().Gadgets->ActiveSelf(), c.shown);
    if (c.shown) {
      EXPECT_EQ(Display().GadgetsCount->text, "3");
    }
  }
  // Bought and equipped while the display is up: it shows at once, with the new count.
  Select(LocationType::Downtown, 0);
  // The last case left none, so the count becomes 2. The display is not shown again here: it has
  // to react to the change of the items itself.
  UserData().ShopData().Add(kForceBlaster, 2, true);
  EXPECT_TRUE(Display().Gadgets->ActiveSelf());
  EXPECT_EQ(Display().GadgetsCount->text, "2");
  UserData().ShopData().Unequip(kForceBlaster);
  // Two are still owned, so it is the equipping alone that hides the group.
  EXPECT_FALSE(Display().Gadgets->ActiveSelf());
}

// --- The pause screen -------------------------------------------------------------------------------------

TEST_F(PlayTest, ResumeAndTheBackKeyRunTheCountdownOverTheEmptyScreenThenTheLevelSteps) {
  Select(LocationType::Downtown, 1);
  LevelMainController& level = Play();
  // Both ways out of the pause run on the same level, so the first countdown must leave it running
  // for the second.
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "the back key" : "the resume button");
    Tap(*Display().ButtonPause);
    const int clicks = Clicks();
    if (key) {
      Escape();
    } else {
      Tap(*Pause().ResumeButton);
    }
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(Shown<EmptyScreen>());
    EXPECT_TRUE(Shown<CountdownPopup>());
    EXPECT_EQ(manager_->StackSize(), 1u);
    const std::uint32_t held = level.FrameCount();
    // 93 frames, or 2.90625 s, just short of the end of the countdown.
    Seconds(2.9);
    EXPECT_TRUE(level.pauseRender()) << "held through the three seconds";
    EXPECT_EQ(level.FrameCount(), held);
    // 7 more frames bring the total to 3.125 s, so the release must come between these two checks.
    Seconds(0.2);
    EXPECT_TRUE(Shown<GameplayScreen>());
    EXPECT_FALSE(Shown<CountdownPopup>());
    EXPECT_FALSE(level.pauseRender());
    Seconds(0.25);
    EXPECT_GT(level.FrameCount(), held);
  }
}

TEST_F(PlayTest, ReplayOnThePauseScreenReloadsOnceHoweverOftenItIsPressed) {
  Select(LocationType::Downtown, 1);
  LevelMainController& level = Play();
  Tap(*Display().ButtonPause);
  const int clicks = Clicks();
  Tap(*Pause().ReplayButton);
  // One frame after the first press. The button is still there to be hit, so it is the screen that
  // has to ignore the second press, click sound included.
  Tap(*Pause().ReplayButton);
  EXPECT_EQ(TrackEvents("Reload"), 1) << "a double replay gives one reload";
  EXPECT_EQ(Clicks(), clicks + 1);
  EXPECT_FALSE(level.pauseRender()) << "the reload lets the level go";
  Seconds(1.0);
  EXPECT_TRUE(Shown<GameplayScreen>());
  // Shown again, the pause screen's replay works again, once.
  Tap(*Display().ButtonPause);
  Tap(*Pause().ReplayButton);
  Tap(*Pause().ReplayButton);
  EXPECT_EQ(TrackEvents("Reload"), 2);
}

TEST_F(PlayTest, QuittingTheStoryClearsTheLevelAndShowsStorySelectionAndTheLobbyButtonLeavesTheSameWay) {
  for (const bool lobby : {false, true}) {
    SCOPED_TRACE(lobby ? "lobby" : "quit story");
    Select(LocationType::Downtown, 1);
    Play();
    Tap(*Display().ButtonPause);
    if (lobby) {
      Tap(*Pause().BackToLobbyButton);
    } else {
      Tap(*Pause().BackToSelectionButton);
      EXPECT_TRUE(Shown<QuitStoryPopup>());
      Tap(*ViewOf<QuitStoryPopupView, QuitStoryPopup>().QuitButton);
    }
    EXPECT_TRUE(FadeUp());
    // Leaving waits for the cover: the level stays loaded while the fade closes, so the player
    // does not see it vanish.
    EXPECT_NE(Level(), nullptr);
    // 15 frames, or 0.46875 s, just past full cover. By then the level must be gone and the new
    // screen in place, while the fade is still up.
    Seconds(0.45);
    EXPECT_EQ(Level(), nullptr) << "the level was cleared, not left loaded and held";
    // The scene is unloaded as well. A cleared controller alone would not show that.
    EXPECT_EQ(engine_->Scenes().GetScene(kLevelScenePath), nullptr);
    EXPECT_TRUE(lobby ? Shown<LobbyScreen>() : Shown<SelectStoryScreen>());
    EXPECT_EQ(manager_->StackSize(), 1u);
    EXPECT_EQ(audio_.MusicName(), "menu");
    Seconds(0.5);
    EXPECT_FALSE(FadeUp());
  }
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(PlayTest, ThePauseScreenCentresTheFirstTrickAndItsSwitchesFollowTheOptions) {
  Select(LocationType::Downtown, 1);
  Play();
  Tap(*Display().ButtonPause);
  Frame();
  // The same indices as on the pre-game screen: ten placeholders, then the two tricks at 10 and
  // 11.
  EXPECT_EQ(Pause().ScrollSnap->StartIndex, 10);
  EXPECT_EQ(Pause().ScrollSnap->EndIndex, 11);
  EXPECT_EQ(Pause().ScrollSnap->CurrentIndex(), 10) << "the first trick at once";
  EXPECT_EQ(Pause().ScrollSnap->Content()->GetObject().GetChild(10).Name(), "TRICK_JUMPTUMBLE");
  EXPECT_TRUE(Pause().MusicEnabledIcon->ActiveSelf());
  EXPECT_FALSE(Pause().MusicDisabledIcon->ActiveSelf());
  Tap(*Pause().MusicButton);
  EXPECT_FALSE(Pause().MusicEnabledIcon->ActiveSelf());
  EXPECT_TRUE(Pause().MusicDisabledIcon->ActiveSelf());
  // Muting from here also sets the stored level to 0, not just the icons.
  EXPECT_EQ(UserData().Options().MusicLevel, 0);
  Tap(*Pause().SoundButton);
  EXPECT_TRUE(Pause().SoundDisabledIcon->ActiveSelf());
  // Pressed a second time to see that the switch goes back and both icons change with it.
  Tap(*Pause().SoundButton);
  EXPECT_TRUE(Pause().SoundEnabledIcon->ActiveSelf());
  EXPECT_FALSE(Pause().SoundDisabledIcon->ActiveSelf());
}

// A trick bought in the pause screen's carousel while its level runs: the level's trick area, locked when the
// run started, is open when the level is resumed.
TEST_F(PlayTest, ATrickBoughtOnThePauseScreenOpensTheRunningLevelsTrickArea) {
  Select(LocationType::Downtown, 0);
  // Has to come before Play, because the level decides which trick areas are open when its run
  // starts.
  UserData().ShopData().Consume("TRICK_JUMPTUMBLE");  // a starting trick: made not owned here
  LevelMainController& level = Play();
  TrickAreaRunner* area = nullptr;
  for (AreaRunner* candidate : level.Location()->Sets().Areas) {
    // Areas of other kinds give null in the cast and are skipped. The pointer found belongs to the
    // level, so it is good only while that level stays loaded.
    if (auto* trick = dynamic_cast<TrickAreaRunner*>(candidate); trick && trick->Name == "TrickJumpTumble") area = trick;
  }
  ASSERT_NE(area, nullptr);
  ASSERT_FALSE(area->isActive) << "locked while the trick is not owned";

  Tap(*Display().ButtonPause);
  Frame();
  const engine::Object& trick = Pause().ScrollSnap->Content()->GetObject().GetChild(10);
  ASSERT_EQ(trick.Name(), "TRICK_JUMPTUMBLE");
  // One press is enough to buy, as the only trick of this story is already centred. No coins are
  // set, so the save's starting sum has to cover the price.
  Tap(*trick.GetComponent<uikit::Button>());
  ASSERT_TRUE(Shown<BuyItemPopup>()) << "the centred trick that is not owned is bought";
  // Looked up without ViewOf because this popup has a payload of its own.
  Tap(*static_cast<BuyItemPopupView*>(manager_->View<BuyItemPopup, BuyItemPayloadData>())->BuyButton);
  EXPECT_TRUE(UserData().ShopData().IsBought("TRICK_JUMPTUMBLE"));
  EXPECT_FALSE(Shown<BuyItemPopup>());
  EXPECT_TRUE(Shown<GameplayPauseScreen>());
  // Checked while the level is still held under the pause screen: the area opens through the
  // purchase itself, not through a restart or the resume.
  EXPECT_TRUE(area->isActive) << "the running level's trick areas learn of the purchase";
  EXPECT_EQ(log_.Errors(), 0);
}

// --- What the running level asks for ----------------------------------------------------------------------

TEST_F(PlayTest, AFailedRunWithoutAKeyRestartsUnderThePauseScreen) {
  Select(LocationType::Downtown, 1);
  LevelMainController& level = Play();
  level.Death(*level.UserModel(), 0.25f);
  // Twice the delay of 0.25 s given to the failure, so the restart has happened.
  Seconds(0.5);
  EXPECT_TRUE(Shown<GameplayPauseScreen>());
  EXPECT_TRUE(level.pauseRender());
  // The restart reuses the same controller, which is why the reference is still good. It counts
  // from 0 again and is held there.
  EXPECT_EQ(level.FrameCount(), 0u);
}

TEST_F(PlayTest, AWinShowsTheResultScreenAndTheLastTechparkStoryInClassicModePlaysTheEndClipFirst) {
  struct Case {
    LocationType location;
    int story;
    bool hunter;
    bool endClip;
  };
  for (const Case c : {Case{LocationType::Downtown, 1, false, false}, Case{LocationType::Techpark, 10, false, true},
                       Case{LocationType::Techpark, 10, true, false}}) {
    SCOPED_TRACE(testing::Message() << "story " << c.story << " hunter " << c.hunter);
    // Leaves the result screen of the case before, so that the next run starts from a play screen.
    manager_->Show<GameplayScreen>(false, false);
    Select(c.location, c.story, StoryType::Story, c.hunter);
    // A known length, so that the wait of 2 s below is sure to reach the end of the clip.
    video_.SetClipDuration(kEndClip, 2.0);
    LevelMainController& level = Play();
    // The device keeps the clips of all the cases, so each case compares with the count at its own
    // start.
    const std::size_t clips = video_.PlayedClips().size();
    level.Win(*level.UserModel(), 0.25f);
    // The win's delay, the time to cover the screen and a small margin: 0.75 s, or 24 frames.
    Seconds(0.25 + 0.4 + 0.1);
    EXPECT_EQ(Level(), nullptr);
    if (c.endClip) {
      EXPECT_TRUE(Shown<VideoScreen>());
      ASSERT_EQ(video_.PlayedClips().size(), clips + 1);
      EXPECT_EQ(video_.PlayedClips().back(), kEndClip);
      Seconds(2.0);
    }
    // Time for the switch to the result screen, which follows the clip where there is one.
    Seconds(1.0);
    EXPECT_TRUE(Shown<PostGameplayWinScreen>());
    EXPECT_FALSE(Shown<VideoScreen>());
    if (!c.endClip) {
      EXPECT_EQ(video_.PlayedClips().size(), clips);
    }
  }
}

TEST_F(PlayTest, TheGamesLevelServicesKeepNoRecordOfWhatTheLevelAsks) {
  // Nothing of the game reads the record, so the services the game makes keep none: a long session holds no
  // more than a short one.
  InterfaceLevelServices game(*manager_, UserData());
  // These services are made without the argument by which the fixture asks for records, so this
  // checks the default. One call is made for each of the four lists below.
  game.ShowMessage("news", 10, {});
  game.PlaySound("bell");
  game.PlaySoundOnce("step", 1);
  game.SendEvent("Track", "DOWNTOWN_STORY_01", "Start");
  EXPECT_TRUE(game.messages.empty());
  EXPECT_TRUE(game.sounds.empty());
  EXPECT_TRUE(game.soundsOnce.empty());
  EXPECT_TRUE(game.events.empty());
}

}  // namespace
}  // namespace freerun::ui
