// The options (every change kept in the save), the statistics (the save's lifetime figures) and the credits.

#include <gtest/gtest.h>

#include "foundation/cipher/file_utils.h"
#include "foundation/json/json_utils.h"
#include "menu_stand_ins.h"
#include "menu_test_support.h"
#include "ui/popups/alert_popup.h"
#include "ui/screens/credits_screen.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/options_screen.h"
#include "ui/screens/stats_screen.h"

namespace freerun::ui {
namespace {

// Frames a test waits for one screen switch. The credits test counts 32 frames as one second, so
// 14 frames are 0.4375 s. A test that presses another key on the screen it came back to waits
// twice as long first.
constexpr int kFramesToSwitch = 14;

class MenuScreenTest : public ui_testing::MenuTest {
 protected:
  void Register(ScreenManager& manager) override {
    MenuTest::Register(manager);
    ui_testing::RegisterPageStandIns(manager);
  }
  // The save file's section as it is on disk now.
  JsonUtils::Json Stored(const char* section) const {
    // Parses the file anew at each call, so a check sees what was written and not what the save
    // holds in memory. The section is returned by value because the parsed document is a
    // temporary.
    return JsonUtils::Json::parse(FileUtils::ReadAllText(data_ / UserDataManager::kFileName, true))[section];
  }
  // The cast is unchecked, so the screen, payload and view types here must match the registered
  // pair.
  AlertPopupView& Alert() const {
    return *static_cast<AlertPopupView*>(manager_->View<AlertPopup, AlertPayloadData>());
  }
};

class OptionsTest : public MenuScreenTest {
 protected:
  void SetUp() override {
    MenuScreenTest::SetUp();
    manager_->Show<OptionsScreen>(false, false);
    Frame();
    // Called only to move the mark past the sounds made so far, so that a test counts from here.
    Sounds();
  }
  OptionsScreenView& View() const {
    return *static_cast<OptionsScreenView*>(manager_->View<OptionsScreen, CommonPayloadData>());
  }
  // The options in memory. This name hides the base's Stored(section), which is why the tests
  // below write MenuScreenTest::Stored to read the file.
  Options& Stored() const { return save_->Options(); }
};

TEST_F(OptionsTest, TheLanguageButtonCyclesThroughEveryLanguageAndKeepsTheChoice) {
  ASSERT_EQ(View().LanguageButtonText->text, "English");
  // The save starts in English, so the list begins with the language after it, and the third tap
  // has to wrap round to the first.
  const std::pair<const char*, const char*> steps[] = {{"ger", "Deutsch"}, {"rus", "Русский"}, {"eng", "English"}};
  for (const auto& [code, text] : steps) {
    TapOn(*View().LanguageButton);
    EXPECT_EQ(LocalizationManager::Instance()->CurrentLocale()->index, code);
    EXPECT_EQ(View().LanguageButtonText->text, text) << "the button's own text follows";
    EXPECT_EQ(MenuScreenTest::Stored("Options")["Locale"], code) << "kept in the save file";
    EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_click"});
  }
}

TEST_F(OptionsTest, TheMusicSwitchMutesAndRestoresTheLevelLastSetOnItsSlider) {
  View().MusicSlider->SetValue(0.4f);
  EXPECT_FLOAT_EQ(Stored().MusicLevel, 0.4f);
  EXPECT_FLOAT_EQ(SoundsManager::Instance()->MusicLevel(), 0.4f);
  TapOn(*View().MusicButton);
  EXPECT_FALSE(Stored().Music);
  // Muting drops the slider to 0, yet the 0.4 has to survive as the level last set, or the second
  // tap would have nothing to return to.
  EXPECT_FLOAT_EQ(View().MusicSlider->Value(), 0.0f);
  EXPECT_TRUE(SoundsManager::Instance()->MusicMuted());
  EXPECT_EQ(MenuScreenTest::Stored("Options")["Music"], false);
  TapOn(*View().MusicButton);
  EXPECT_TRUE(Stored().Music);
  EXPECT_FLOAT_EQ(View().MusicSlider->Value(), 0.4f);
  EXPECT_FALSE(SoundsManager::Instance()->MusicMuted());
  EXPECT_FLOAT_EQ(MenuScreenTest::Stored("Options")["MusicLevel"].get<float>(), 0.4f);
}

TEST_F(OptionsTest, TheSlidersSetTheVolumesButNeverSwitchMusicOrSound) {
  TapOn(*View().SoundButton);
  ASSERT_FALSE(Stored().Sound);
  // The slider moves while the sound is off: the level and the last used value both become 0.7,
  // and the switch stays as it was.
  View().SoundSlider->SetValue(0.7f);
  EXPECT_FALSE(Stored().Sound) << "still off";
  EXPECT_FLOAT_EQ(Stored().SoundLevel, 0.7f);
  EXPECT_FLOAT_EQ(Stored().LastUsedSetSoundValue, 0.7f);
  EXPECT_FLOAT_EQ(MenuScreenTest::Stored("Options")["SoundLevel"].get<float>(), 0.7f);
  // Shown again, the sliders show the stored levels without feeding back.
  Stored().MusicLevel = 0.25f;
  manager_->Show<OptionsScreen>(false, false);
  EXPECT_FLOAT_EQ(View().MusicSlider->Value(), 0.25f);
  // The level was changed in the save, not on the slider. Had showing 0.25 run the slider's change
  // handler, this value would now be 0.25 instead of 1.
  EXPECT_FLOAT_EQ(Stored().LastUsedSetMusicValue, 1.0f);
}

TEST_F(OptionsTest, WithdrawingConsentAsksFirstThenStoresItAndQuits) {
  Stored().GDPR = true;
  TapOn(*View().GDPRButton);
  ASSERT_TRUE(Shown<AlertPopup>());
  EXPECT_EQ(Alert().Title->text, "Terms of use");
  EXPECT_EQ(Alert().ButtonOKText->text, "Withdraw");
  EXPECT_EQ(Alert().ButtonCancelText->text, "BACK");
  // The first round declines: the popup closes, the consent stays and nothing quits. Only the
  // second round confirms.
  TapOn(*Alert().CancelButton);
  EXPECT_FALSE(Shown<AlertPopup>());
  EXPECT_TRUE(Stored().GDPR);
  EXPECT_EQ(quits_, 0);
  TapOn(*View().GDPRButton);
  TapOn(*Alert().QuitButton);
  EXPECT_FALSE(Shown<AlertPopup>());
  EXPECT_EQ(MenuScreenTest::Stored("Options")["GDPR"], false);
  // The fixture's quit handler counts the request, so the test process keeps running.
  EXPECT_EQ(quits_, 1);
}

TEST_F(OptionsTest, TheBackKeyLeavesAsTheBackButtonDoesAndTheCoinPageReturnsHere) {
  TapOn(*View().BuyCoinsButton);
  Frames(kFramesToSwitch);
  ASSERT_TRUE(Shown<BuyCoinsScreen>());
  Frame({Escape()});
  Frames(2 * kFramesToSwitch);
  ASSERT_TRUE(Shown<OptionsScreen>());
  Sounds();
  Frame({Escape()});
  Frames(kFramesToSwitch);
  EXPECT_TRUE(Shown<LobbyScreen>());
  EXPECT_EQ(manager_->StackSize(), 1u);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"ui_click"});
}

class StatsTest : public MenuScreenTest {
 protected:
  StatsScreenView& View() const {
    return *static_cast<StatsScreenView*>(manager_->View<StatsScreen, CommonPayloadData>());
  }
};

TEST_F(StatsTest, ShowsTheSavesLifetimeFigures) {
  // The figures all differ, so a label bound to the wrong one fails.
  save_->Stats().SetInitialData(1234.5f, 11, 12, 13, 14, 15, 16, 17, 18, 19);
  GameStats& games = save_->GameStats();
  // Two entries make two passed tracks, the hunter run counting as its own. Only the first has 3
  // stars, hence "2" and "1" below.
  games.TrackStatsAdd("DOWNTOWN_STORY_01", Record{100, 3, 0});
  games.TrackStatsAdd("DOWNTOWN_STORY_01_HUNTER", Record{50, 1, 0});
  manager_->Show<StatsScreen>(false, false);
  const StatsScreenView& v = View();
  const std::pair<uikit::Label*, const char*> expected[] = {
      {v.TotalRunningDistance, "1234.50"}, {v.JumpsCount, "11"},  {v.SlidesCount, "12"},
      {v.BonusCollected, "13"},            {v.CoinsCollected, "14"}, {v.TricksPerformed, "15"},
      {v.TracksPassed, "2"},               {v.TracksPassedWith3Stars, "1"}, {v.Death, "16"},
      {v.DeathByHunter, "17"},             {v.HuntersKilled, "18"}, {v.GlassBroken, "19"},
  };
  for (const auto& [label, text] : expected) EXPECT_EQ(label->text, text);
}

TEST_F(StatsTest, APlayerWithoutAWonTrackSeesNoughts) {
  manager_->Show<StatsScreen>(false, false);
  EXPECT_EQ(View().TotalRunningDistance->text, "0.00");
  EXPECT_EQ(View().TracksPassed->text, "0");
  EXPECT_EQ(View().TracksPassedWith3Stars->text, "0");
}

TEST_F(StatsTest, TheCoinPageReturnsHereAndTheBackKeyLeadsToTheLobby) {
  manager_->Show<StatsScreen>(false, false);
  Frame();
  TapOn(*View().BuyCoinsButton);
  Frames(kFramesToSwitch);
  ASSERT_TRUE(Shown<BuyCoinsScreen>());
  // The statistics stay on the stack under the coin page, which is what the back key returns to.
  EXPECT_EQ(manager_->StackSize(), 2u);
  Frame({Escape()});
  Frames(2 * kFramesToSwitch);
  ASSERT_TRUE(Shown<StatsScreen>());
  Frame({Escape()});
  Frames(kFramesToSwitch);
  EXPECT_TRUE(Shown<LobbyScreen>());
  // The first call of Sounds in this test, so it covers everything played since the start.
  EXPECT_TRUE(Sounds().empty()) << "neither plays a sound";
}

class CreditsTest : public MenuScreenTest {
 protected:
  void Register(ScreenManager& manager) override {
    MenuScreenTest::Register(manager);
    // The game's registration leaves the credits out, as the last test checks, so this fixture
    // adds the pair itself.
    manager.Register<CreditsScreen, CommonPayloadData>(ViewParent::Screens, MakeCreditsScreenView);
  }
};

TEST_F(CreditsTest, TheRollRisesThroughItsWindowAndStartsAgainBelowIt) {
  manager_->Show<CreditsScreen>(false, false);
  Frame();
  const engine::Object& roll = *manager_->ViewObject<CreditsScreen>()->Find("Window/Roll");
  // Measured afresh at each call. Canvas y falls as the roll rises, so start minus top is the
  // distance risen.
  const auto top = [&] {
    engine::Vec2 corners[4];
    roll.GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
    return corners[0].y;
  };
  const float start = top();
  Frames(32);  // one second
  EXPECT_NEAR(start - top(), CreditsRoll::kDefaultSpeed, 2.0f);
  // Window (520) and roll (900) high: past the top after 1420 units, 35.5 s; then from below again.
  Frames(32 * 36);
  // At 40 units a second the 37 s so far would have lifted the roll 1480 units. Having started
  // again at 35.5 s, it has risen for only about 1.5 s, or 60 units.
  EXPECT_GT(top(), start - CreditsRoll::kDefaultSpeed * 1.5f);
  EXPECT_NE(roll.GetComponent<uikit::Label>()->text.find("FREERUN"), std::string::npos);
  TapOn(*static_cast<CreditsScreenView*>(manager_->View<CreditsScreen, CommonPayloadData>())->BackButton);
  Frames(kFramesToSwitch);
  EXPECT_TRUE(Shown<LobbyScreen>());
}

TEST_F(MenuScreenTest, TheCreditsPairIsNotPartOfTheGame) {
  EXPECT_EQ(manager_->ViewObject<CreditsScreen>(), nullptr);
}

}  // namespace
}  // namespace freerun::ui
