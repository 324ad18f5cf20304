// The result screen after a win: stars, coins for newly earned stars only, the labels against the track's
// record, the merged record in the saved file, the ad decision, and where each button leads (through the ad
// policy's popups, which the back key answers).

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "level/build/level_result.h"
#include "shell/save/time_span.h"
#include "ui/popups/alert_popup.h"
#include "ui/popups/boost_popup.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/select_location_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/widgets/stars_view.h"
#include "store_result_test_support.h"

namespace freerun::ui_testing {
namespace {

using ui::PostGameplayWinScreen;
using ui::PostGameplayWinView;

// Times in results and records are counted in ticks, so a test's seconds are multiplied by this.
constexpr std::int64_t kSecond = kTicksPerSecond;
constexpr engine::Rgba kWhite{1, 1, 1, 1};

// A won run: points, bonuses and tricks collected of the level's, and its time in seconds.
LevelResult WonRun(int points, int bonus, int bonusMax, int trick, int trickMax, std::int64_t seconds) {
  LevelResult result;
  result.pointsCollected = points;
  result.bonusCollected = bonus;
  result.bonusMax = bonusMax;
  result.trickCollected = trick;
  result.trickMax = trickMax;
  result.timeSpan = LevelResult::TimeSpan(seconds * kSecond);
  return result;
}

// Compares without tolerance, which works because the labels take one of two fixed colours
// unchanged instead of a blended one.
bool SameColor(engine::Rgba a, engine::Rgba b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Stands in for loading a level. The co_return makes it a coroutine, whose frame keeps a copy of
// the pointer, so the counter must live as long as the sequence.
engine::Sequence CountLoad(int* loads) {
  ++*loads;
  co_return;
}

class ResultScreenTest : public StoreResultTest {
 protected:
  void TearDown() override {
    // LevelLoad is static, and the replay test stores a function in it that refers to a local
    // counter. It is cleared after every test so that no later one calls it once that counter is
    // gone.
    PostGameplayWinView::LevelLoad = nullptr;
    StoreResultTest::TearDown();
  }

  // The level just won was story `index` of the Downtown list of `type`; the result screen shows it as the
  // running level does, then the stars fill.
  void Win(int index, const LevelResult& result, StoryType type = StoryType::Story) {
    // The screen takes no payload: it works from this shared selection and from LastLevelResult.
    // Both must be set before Show, or it would judge an earlier run.
    RuntimeInfo& selection = UserDataManager::RuntimeInfo();
    selection.CurentLocationType = LocationType::Downtown;
    selection.StoryType = type;
    selection.CurrentStory = index;
    LevelResult::LastLevelResult = result;
    manager->Show<PostGameplayWinScreen>(true, false);
    Settle();
  }
  PostGameplayWinView& View() const { return ViewOf<PostGameplayWinView>(); }
  // Each star's floating coins text, or none while it stays hidden.
  std::vector<std::optional<std::string>> StarTexts() const {
    std::vector<std::optional<std::string>> texts;
    // A hidden text still adds an entry, an empty one, so a position in the list matches the
    // star's position.
    for (const ui::StarView* star : View().StarsView->StarViews) {
      if (star->_startext->GetObject().ActiveSelf()) {
        texts.emplace_back(star->_startext->text);
      } else {
        texts.emplace_back(std::nullopt);
      }
    }
    return texts;
  }
  int FilledStars() const {
    int filled = 0;
    for (const ui::StarView* star : View().StarsView->StarViews) filled += star->IsEnabled();
    return filled;
  }
  template <class TPopup>
  bool PopupOpen() const {
    // Both halves are needed: the slot may still hold a popup that is hidden, and being shown does
    // not tell which popup holds the slot.
    return manager->PopupSlot() == manager->ViewObject<TPopup>() && Shown<TPopup>();
  }
};

// One win with the state before and after it. An empty `before` means the story has no record yet;
// `after` is the merged record expected in the saved file, which can mix values of two runs.
struct WinCase {
  const char* name;
  std::optional<Record> before;
  LevelResult run;
  int stars;
  int coinsPaid;
  // Coins for the first, second and third star; -1 marks a star that pays nothing, either not
  // earned now or already in the record.
  std::vector<int> coinsByStars;
  std::vector<std::optional<std::string>> starTexts;
  Record after;
  // Current highlighted (else the best) for time and points.
  bool timeHighlighted;
  bool pointsHighlighted;
  Decision decision;
};

TEST_F(ResultScreenTest, AWinPaysOnlyNewStarsKeepsTheBestOfEachValueAndSavesIt) {
  const std::optional<std::string> none;
  // Finishing gives the first star, all bonuses the second, all tricks the third. In "a better
  // run", 2 of 2 bonuses and 0 of 1 tricks make 2 stars; the record had 1, so just the second
  // star's 20 coins are paid. The merged record keeps 300 points over 200, takes 2 stars, and
  // takes 40 seconds over 80.
  const std::vector<WinCase> cases = {
      {"first win with everything", std::nullopt, WonRun(500, 2, 2, 1, 1, 60), 3, 60, {10, 20, 30},
       {"+10", "+20", "+30"}, Record{500, 3, 60 * kSecond}, true, true, Decision::NONE},
      {"a worse run", Record{800, 3, 50 * kSecond}, WonRun(900, 1, 2, 0, 1, 70), 1, 0, {-1, -1, -1},
       {none, none, none}, Record{900, 3, 50 * kSecond}, false, true, Decision::SHOW_REWARD_VIDEO_DIALOG},
      {"a better run", Record{300, 1, 80 * kSecond}, WonRun(200, 2, 2, 0, 1, 40), 2, 20, {-1, 20, -1},
       {none, "+20", none}, Record{300, 2, 40 * kSecond}, true, false, Decision::SHOW_REWARD_VIDEO_DIALOG},
      // A level without bonus items or trick areas gives all three stars for finishing.
      {"an empty level", Record{0, 1, 10 * kSecond}, WonRun(0, 0, 0, 0, 0, 10), 3, 50, {-1, 20, 30},
       {none, "+20", "+30"}, Record{0, 3, 10 * kSecond}, true, true, Decision::SHOW_REWARD_VIDEO_DIALOG},
  };
  const std::string story = "DOWNTOWN_STORY_04";
  for (const WinCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameStats::TrackStats records;
    // A case without a record leaves the map empty, and setting it below also wipes what the round
    // before has stored.
    if (c.before) records[story] = *c.before;
    data->GameStats().SetTrackStats(records);
    // Adds the difference, which may be negative, so that each round starts at 100 whatever the
    // last one paid.
    data->MainData().AddCoins(100 - Coins());
    // A decision left from before: a first win clears it.
    Policy().ForceDecisionInterstitial();
    NextRoll(0);
    // Index 3 is DOWNTOWN_STORY_04. The three stories before it never lead to an ad, so they could
    // not show the decisions this table expects. The roll is fixed at 0 beforehand so that chance
    // does not decide.
    Win(3, c.run);
    // Win waits for the screen, but the stars, their texts and the coins go on for a while after
    // that. The checks on them need these extra frames.
    Frames(100);

    EXPECT_EQ(View().StarRecord(), c.stars);
    EXPECT_EQ(FilledStars(), c.stars);
    EXPECT_EQ(View().CoinsByStars(), c.coinsByStars);
    EXPECT_EQ(StarTexts(), c.starTexts);
    // Each filled star's grow and flash have run their course.
    for (const ui::StarView* star : View().StarsView->StarViews) {
      if (!star->IsEnabled()) continue;
      // Scale 1 and a fully transparent light are the resting values. Another value would mean
      // that the animation was cut short.
      EXPECT_EQ(star->Full->LocalScale().x, 1.0f);
      EXPECT_EQ(star->_starLight->color.a, 0.0f);
    }
    EXPECT_EQ(Coins(), 100 + c.coinsPaid);
    EXPECT_EQ(View().Title->text, "Fourth");
    EXPECT_EQ(View().Time->Current->text, ui::PostGameplayWinView::FormatTime(c.run.timeSpan.count()));
    EXPECT_EQ(View().Score->Current->text, std::to_string(c.run.pointsCollected));
    EXPECT_EQ(View().Bonuses->Current->text, std::to_string(c.run.bonusCollected) + "/" + std::to_string(c.run.bonusMax));
    EXPECT_EQ(View().Tricks->Current->text, std::to_string(c.run.trickCollected) + "/" + std::to_string(c.run.trickMax));
    // The best values show only beside a record, and against the record as it was before this run.
    EXPECT_EQ(View().Time->BestMax->GetObject().ActiveSelf(), c.before.has_value());
    EXPECT_EQ(View().Score->BestMax->GetObject().ActiveSelf(), c.before.has_value());
    if (c.before) {
      EXPECT_EQ(View().Score->BestMax->text, std::to_string(c.before->Points));
    }
    // The current value is highlighted when it is at least as good as the record. For time less is
    // better: 70 seconds against 50 stays white, while 900 points against 800 are highlighted in
    // the same run.
    EXPECT_TRUE(SameColor(View().Time->Current->color, c.timeHighlighted ? View().Color : kWhite));
    EXPECT_TRUE(SameColor(View().Score->Current->color, c.pointsHighlighted ? View().Color : kWhite));
    EXPECT_EQ(Policy().currentDecision(), c.decision);
    // The policy outlives the round, so the decision is removed before the next case.
    Policy().ClearDecision();

    // A failed ASSERT inside the function leaves just this function, so the remaining cases still
    // run.
    InSavedDocument([&](UserDataManager& saved) {
      const Record* record = saved.GameStats().GetTrackStats(story);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->Points, c.after.Points);
      EXPECT_EQ(record->Stars, c.after.Stars);
      EXPECT_EQ(record->TimeSpan, c.after.TimeSpan);
      EXPECT_EQ(saved.MainData().GetCoins(), 100 + c.coinsPaid);
    });
    // The instance is fetched again after the saved document has been read, so that the next round
    // sets its records on the current one and not through an old pointer.
    data = UserDataManager::Instance();
  }
}

// A run shown before it is won (a picture of a run under way) fills no star and pays nothing, whatever it has
// collected so far.
TEST_F(ResultScreenTest, ARunNotWonFillsNoStarAndPaysNothing) {
  data->MainData().AddCoins(100 - Coins());
  // The flag sits on the view and is set before the screen is shown, because stars and coins are
  // worked out during showing. The run itself would otherwise earn all three stars.
  View().RunWon = false;
  Win(3, WonRun(500, 2, 2, 1, 1, 60));
  Frames(100);
  EXPECT_EQ(View().StarRecord(), 0);
  EXPECT_EQ(FilledStars(), 0);
  EXPECT_EQ(View().CoinsByStars(), (std::vector<int>{-1, -1, -1}));
  // Three empty entries: no star shows a coins text.
  EXPECT_EQ(StarTexts(), (std::vector<std::optional<std::string>>(3)));
  EXPECT_EQ(Coins(), 100);
  EXPECT_EQ(View().Bonuses->Current->text, "2/2");
  EXPECT_EQ(View().Tricks->Current->text, "1/1");
}

// On a tie the current value wins the highlight and the best value stays white, so the two are
// never highlighted together.
TEST_F(ResultScreenTest, EqualTimeAndEqualPointsCountAsAtLeastAsGood) {
  data->GameStats().SetTrackStats({{"DOWNTOWN_STORY_04", Record{400, 2, 30 * kSecond}}});
  Win(3, WonRun(400, 0, 1, 0, 1, 30));
  EXPECT_TRUE(SameColor(View().Time->Current->color, View().Color));
  EXPECT_TRUE(SameColor(View().Time->BestMax->color, kWhite));
  EXPECT_TRUE(SameColor(View().Score->Current->color, View().Color));
  EXPECT_EQ(View().Time->Current->text, "00:30:00");
  EXPECT_EQ(View().Time->BestMax->text, "00:30:00");
}

TEST_F(ResultScreenTest, TimesShowMinutesSecondsAndHundredths) {
  EXPECT_EQ(PostGameplayWinView::FormatTime(0), "00:00:00");
  // 1239 / 10 is 123.9 milliseconds, shown as 12 hundredths: the rest is cut off. Multiplying
  // before dividing keeps the 0.9, which whole-number division would lose.
  EXPECT_EQ(PostGameplayWinView::FormatTime(65 * kSecond + 1'239 * kTicksPerMillisecond / 10), "01:05:12");
  // 999 milliseconds give 99 hundredths. Rounding up instead would carry through seconds and
  // minutes.
  EXPECT_EQ(PostGameplayWinView::FormatTime(59 * 60 * kSecond + 59 * kSecond + 999 * kTicksPerMillisecond), "59:59:99");
}

// Everything but the index is the same in the four rounds, including the roll of 0, so the change
// from no decision to the video dialog at index 3 comes from the story's place in the list.
TEST_F(ResultScreenTest, TheFirstThreeDowntownStoriesNeverLeadToAnAd) {
  for (int index = 0; index < 4; ++index) {
    SCOPED_TRACE(index);
    const std::string name = "DOWNTOWN_STORY_0" + std::to_string(index + 1);
    // The record matters: a first win leads to no ad either, and would hide the rule tested here.
    data->GameStats().SetTrackStats({{name, Record{100, 1, 90 * kSecond}}});
    NextRoll(0);
    Win(index, WonRun(100, 0, 1, 0, 1, 90));
    EXPECT_EQ(Policy().currentDecision(), index < 3 ? Decision::NONE : Decision::SHOW_REWARD_VIDEO_DIALOG);
    Policy().ClearDecision();
  }
}

struct NextCase {
  const char* name;
  StoryType list;
  int won;
  // Downtown stars earned before (on the first story) and stories owned.
  int downtownStars;
  std::vector<std::string> owned;
  enum { PreGame, StorySelection, LocationSelection } leadsTo;
  // The selected story moves on just when the next one opens. When the player is sent to a
  // selection screen it stays at the story just won.
  int currentAfter;
};

TEST_F(ResultScreenTest, PlayNextGoesToTheNextOpenStoryOrBackToTheSelection) {
  const std::vector<NextCase> cases = {
      {"the next story is open", StoryType::Story, 0, 0, {}, NextCase::PreGame, 1},
      {"the next story is bought only", StoryType::Story, 1, 0, {}, NextCase::StorySelection, 1},
      {"the next story was bought", StoryType::Story, 1, 0, {"DOWNTOWN_STORY_03"}, NextCase::PreGame, 2},
      {"the last story of the list", StoryType::Story, 3, 0, {}, NextCase::LocationSelection, 3},
      // The bonus list's own lock rule: 9 Downtown stars.
      {"the next bonus story is locked", StoryType::Bonus, 0, 3, {}, NextCase::StorySelection, 0},
      {"the next bonus story is open", StoryType::Bonus, 0, 9, {}, NextCase::PreGame, 1},
  };
  for (const NextCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameStats::TrackStats records;
    // A story holds at most 3 stars, so the wanted total is spread: 3 fills the first story, 9
    // fills the first, second and fourth.
    if (c.downtownStars > 0) records["DOWNTOWN_STORY_01"] = Record{0, std::min(c.downtownStars, 3), 0};
    if (c.downtownStars > 3) records["DOWNTOWN_STORY_02"] = Record{0, 3, 0};
    if (c.downtownStars > 6) records["DOWNTOWN_STORY_04"] = Record{0, 3, 0};
    data->GameStats().SetTrackStats(records);
    // Bought stories are not taken back between rounds. The row that expects DOWNTOWN_STORY_03 to
    // be closed must therefore stand before the row that buys it.
    for (const std::string& id : c.owned) data->ShopData().Add(id, 1, false);
    // The rows of the story list start without records, so their win is a first one and leaves no
    // ad decision. The button then leads on directly, with no dialog to answer.
    Win(c.won, WonRun(10, 0, 1, 0, 1, 20), c.list);
    const int clicks = Clicks();
    Tap(*View().PlayNextButton);
    Settle();
    EXPECT_EQ(Shown<ui::PreGameplayScreen>(), c.leadsTo == NextCase::PreGame);
    EXPECT_EQ(Shown<ui::SelectStoryScreen>(), c.leadsTo == NextCase::StorySelection);
    EXPECT_EQ(Shown<ui::SelectLocationScreen>(), c.leadsTo == NextCase::LocationSelection);
    EXPECT_EQ(UserDataManager::RuntimeInfo().CurrentStory, c.currentAfter);
    // The way to story selection adds no click here, unlike the other two.
    EXPECT_EQ(Clicks() - clicks, c.leadsTo == NextCase::StorySelection ? 0 : 1);
    // Only the locked story keeps the result screen on the back stack.
    EXPECT_EQ(manager->StackSize(), c.leadsTo == NextCase::StorySelection ? 2u : 1u);
  }
}

// Needs a story past the third, an existing record and a roll of 0, which together bring the video
// dialog. The button opens that dialog first, and the move to story selection waits for its
// answer.
TEST_F(ResultScreenTest, TheAdDialogBeforeLeavingEndsOnTheBackKeyAndTheButtonLeadsOn) {
  data->GameStats().SetTrackStats({{"DOWNTOWN_STORY_04", Record{100, 3, 10 * kSecond}}});
  NextRoll(0);
  Win(3, WonRun(100, 0, 1, 0, 1, 20));
  ASSERT_EQ(Policy().currentDecision(), Decision::SHOW_REWARD_VIDEO_DIALOG);
  Tap(*View().BackToLobbyButton);
  ASSERT_TRUE(PopupOpen<ui::AlertPopup>());
  EXPECT_FALSE(Shown<ui::SelectStoryScreen>());
  BackKey();
  Settle();
  EXPECT_TRUE(Shown<ui::SelectStoryScreen>());
  EXPECT_EQ(audio_.MusicName(), "menu");
  // The answered dialog uses up the decision, so it cannot come up again on a later screen.
  EXPECT_TRUE(Policy().isDecisionNone());
}

// After a watched video the congratulations wait in the game's own alert while the frames go on; its button
// and the back key each end the flow once, and the way back runs then.
TEST_F(ResultScreenTest, TheCongratulationsAfterAWatchedVideoWaitInTheAlertAndEitherAnswerLeadsOnOnce) {
  for (const bool backKey : {false, true}) {
    SCOPED_TRACE(backKey ? "the back key" : "the button");
    data->GameStats().SetTrackStats({{"DOWNTOWN_STORY_04", Record{100, 3, 10 * kSecond}}});
    NextRoll(0);
    Win(3, WonRun(100, 0, 1, 0, 1, 20));
    ASSERT_EQ(Policy().currentDecision(), Decision::SHOW_REWARD_VIDEO_DIALOG);
    // Read after the win, so the difference checked later is the video's reward alone. The win
    // itself pays nothing: 1 star against a record of 3.
    const int coins = Coins();
    Tap(*View().BackToLobbyButton);
    ASSERT_TRUE(PopupOpen<ui::AlertPopup>());
    Tap(*ViewOf<ui::AlertPopupView>().QuitButton);
    // The video runs its course first; then Settle gives the screens time to put up the second
    // alert.
    SettleAds();
    Settle();
    EXPECT_EQ(Coins(), coins + AdSystem::kRewardCoins);
    // The offer and the congratulations use the same view, so an open alert alone proves little.
    // The texts show that it has been filled anew.
    const ui::AlertPopupView& notice = ViewOf<ui::AlertPopupView>();
    ASSERT_TRUE(PopupOpen<ui::AlertPopup>());
    EXPECT_EQ(notice.Title->text, "Coins received");
    EXPECT_EQ(notice.Message->text, "The coins are in your wallet.");
    EXPECT_EQ(notice.ButtonOKText->text, "OK");
    EXPECT_FALSE(notice.CancelButton->GetObject().ActiveSelf());
    EXPECT_TRUE(Shown<PostGameplayWinScreen>());
    // The decision stays until the notice is answered, as the flow it belongs to has not ended.
    EXPECT_EQ(Policy().currentDecision(), Decision::SHOW_REWARD_VIDEO_DIALOG);
    const int clicks = Clicks();
    if (backKey) {
      BackKey();
    } else {
      Tap(*notice.QuitButton);
    }
    Settle();
    EXPECT_FALSE(PopupOpen<ui::AlertPopup>());
    EXPECT_TRUE(Shown<ui::SelectStoryScreen>());
    EXPECT_TRUE(Policy().isDecisionNone());
    EXPECT_EQ(Clicks() - clicks, 1) << "the way back runs once";
  }
}

// The load must wait while the offer is open and then run once, even when the offer is declined.
// The win is a first one on the first story, so no ad dialog comes in between.
TEST_F(ResultScreenTest, ReplayRunsTheLevelLoadAfterTheBoostOfferHowEverItIsAnswered) {
  int loads = 0;
  PostGameplayWinView::LevelLoad = [&loads](ui::ScreenManager&) { return CountLoad(&loads); };
  Win(0, WonRun(100, 0, 1, 0, 1, 20));
  // Offered: the back key declines it, and the level loads.
  NextRoll(0);
  // The roll is fixed after the win and right before the tap, so that it decides the boost offer:
  // 0 brings it up, 99 does not.
  Tap(*View().ReplayButton);
  ASSERT_TRUE(PopupOpen<ui::BoostPopup>());
  EXPECT_EQ(loads, 0);
  BackKey();
  EXPECT_EQ(loads, 1);
  // Not offered: at once.
  NextRoll(99);
  Tap(*View().ReplayButton);
  EXPECT_EQ(loads, 2);
  EXPECT_FALSE(PopupOpen<ui::BoostPopup>());
}

// The Downtown list ends at index 3, so 9 is outside it. The screen must log this once, write no
// record and still let the player leave.
TEST_F(ResultScreenTest, ASelectionThatNamesNoStoryIsLoggedAndPaysNothing) {
  const int coins = Coins();
  Win(9, WonRun(100, 1, 1, 1, 1, 20));
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "names no story"), 1);
  EXPECT_EQ(Coins(), coins);
  EXPECT_TRUE(data->GameStats().trackStats().empty());
  // The buttons still lead on.
  Tap(*View().PlayNextButton);
  Settle();
  EXPECT_TRUE(Shown<ui::SelectLocationScreen>());
}

// A first win leaves no ad decision, so the back key goes straight to story selection. It counts
// as one click, like a button.
TEST_F(ResultScreenTest, TheBackKeyLeavesForStorySelectionWithoutADecision) {
  Win(0, WonRun(100, 0, 1, 0, 1, 20));
  BackKey();
  Settle();
  EXPECT_TRUE(Shown<ui::SelectStoryScreen>());
  EXPECT_EQ(Clicks(), 1);
}

TEST_F(ResultScreenTest, TheWalletsHoldTheirCountUntilASecondAfterTheStarsStartOrUntilTheScreenGoes) {
  std::vector<bool> holds;
  // The function has a name so that the same one can be removed at the end. It refers to the local
  // list, so it must not stay registered after the test returns.
  const Callback<bool> note = [&holds](bool hold) { holds.push_back(hold); };
  ui::UiRoot::Instance()->pauseAnimationWalletView += note;
  // A fade of 0.4 s, PostShow a frame later, then one second.
  Win(0, WonRun(100, 0, 1, 0, 1, 20));
  // Win returns before the second is over, so the hold is still on.
  EXPECT_EQ(holds, std::vector<bool>{true});
  Frames(10);
  EXPECT_EQ(holds, (std::vector<bool>{true, false}));

  manager->Show<ui::SelectStoryScreen>(false, false);
  Frames(2);
  Win(0, WonRun(100, 0, 1, 0, 1, 20));
  // Leaves before the second has passed. The hold must end with the screen, or the wallets would
  // stay frozen on the next one.
  manager->Show<ui::SelectStoryScreen>(false, false);
  Frames(2);
  EXPECT_EQ(holds, (std::vector<bool>{true, false, true, false}));
  // Long enough for the old delay to run out. The count stays at 4, so the abandoned wait does not
  // release the hold a second time.
  Frames(60);
  EXPECT_EQ(holds.size(), 4u);
  ui::UiRoot::Instance()->pauseAnimationWalletView -= note;
}


// A catalogue whose Construction story names a reward template it lacks.
class MissingRewardTest : public ResultScreenTest {
 protected:
  // The changed catalogue must be in place before the base set-up, which loads the content from
  // the folder Content() names.
  void SetUp() override {
    content_ = ScratchFolder("freerun_missing_reward_");
    // A run that was cut short may have left the folder behind. The copy keeps the shared test
    // content unchanged.
    fs::remove_all(content_);
    fs::copy(kStoreResultContent, content_, fs::copy_options::recursive);
    const fs::path catalogue = content_ / "Commons" / "list_paid_mob.xml";
    std::stringstream read;
    read << std::ifstream(catalogue).rdbuf();
    std::string text = read.str();
    const std::string from = "<Reward Template=\"BIG\"/>";
    // Replaces the first match. If the text is not found, find returns npos and replace throws, so
    // a changed catalogue stops the test instead of letting it run on unchanged content.
    text.replace(text.find(from), from.size(), "<Reward Template=\"MISSING\"/>");
    // The temporary stream closes at the end of the statement, so the whole text is on disk before
    // the base set-up reads it.
    std::ofstream(catalogue) << text;
    ResultScreenTest::SetUp();
  }
  void TearDown() override {
    // The base goes first, so nothing still uses the folder when it is deleted.
    ResultScreenTest::TearDown();
    fs::remove_all(content_);
  }
  fs::path Content() const override { return content_; }
  fs::path content_;
};

TEST_F(MissingRewardTest, TheWinIsRecordedWithoutCoinsAndTheFaultIsLogged) {
  const int coins = Coins();
  // The selection is made by hand because Win is tied to Downtown, and the changed reward belongs
  // to a Construction story.
  RuntimeInfo& selection = UserDataManager::RuntimeInfo();
  selection.CurentLocationType = LocationType::Construction;
  selection.StoryType = StoryType::Story;
  selection.CurrentStory = 0;
  LevelResult::LastLevelResult = WonRun(100, 1, 1, 1, 1, 20);
  manager->Show<PostGameplayWinScreen>(true, false);
  Settle();
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "MISSING"), 1);
  EXPECT_EQ(Coins(), coins);
  // Without the template no star has a price, so all three are marked as paying nothing, although
  // the run earned them.
  EXPECT_EQ(View().CoinsByStars(), (std::vector<int>{-1, -1, -1}));
  ASSERT_NE(data->GameStats().GetTrackStats("CONSTRUCTION_STORY_01"), nullptr);
  // All bonuses and all tricks were collected, which makes 3 stars. The record must not depend on
  // whether the coins could be worked out.
  EXPECT_EQ(data->GameStats().GetTrackStats("CONSTRUCTION_STORY_01")->Stars, 3);
}

}  // namespace
}  // namespace freerun::ui_testing
