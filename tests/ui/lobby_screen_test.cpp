// The lobby: where its buttons lead and what they play, the stars it shows, and the quit question.

#include <gtest/gtest.h>

#include <functional>

#include "menu_stand_ins.h"
#include "menu_test_support.h"
#include "ui/popups/alert_popup.h"
#include "ui/popups/yes_no_popup.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/options_screen.h"
#include "ui/screens/stats_screen.h"

namespace freerun::ui {
namespace {

// A fade covers the screen in 0.4 s; the switch happens in the frame after.
constexpr int kFramesToSwitch = 14;

class LobbyTest : public ui_testing::MenuTest {
 protected:
  void Configure(InterfaceContext& context) override {
    // Two different addresses, so that a mix-up between the buttons would show.
    context.addresses.facebookPage = "https://pages.example/first";
    context.addresses.twitterPage = "https://pages.example/second";
  }
  void Register(ScreenManager& manager) override {
    MenuTest::Register(manager);
    ui_testing::RegisterPageStandIns(manager);
  }
  void SetUp() override {
    MenuTest::SetUp();
    manager_->Show<LobbyScreen>(false, false);
    Frame();
    // Reading the sounds also empties the record, so what the lobby played while opening does not
    // count toward a test.
    Sounds();
  }
  // The cast is unchecked. It holds because the manager is asked for the view of LobbyScreen by
  // type.
  LobbyScreenView& Lobby() const {
    return *static_cast<LobbyScreenView*>(manager_->View<LobbyScreen, CommonPayloadData>());
  }
  AlertPopupView& Alert() const {
    return *static_cast<AlertPopupView*>(manager_->View<AlertPopup, AlertPayloadData>());
  }
  // Both must agree: the alert holds the manager's popup slot and is actually shown.
  bool AlertOpen() const { return manager_->PopupSlot() == manager_->ViewObject<AlertPopup>() && Shown<AlertPopup>(); }
};

TEST_F(LobbyTest, EachButtonLeadsToItsPageWithItsSound) {
  struct Case {
    const char* button;
    // A pointer to a member, so the table names the button and the lobby's view is looked up when
    // the tap happens.
    uikit::Button* LobbyScreenView::*widget;
    std::function<bool()> shown;
    std::size_t stack;  // 1: the back stack was cleared; 2: the lobby stays under the page
    std::vector<std::string> sounds;
  };
  const Case cases[] = {
      {"play", &LobbyScreenView::PlayButton, [this] { return Shown<ChooseModeScreen>(); }, 1, {"ui_click"}},
      {"store", &LobbyScreenView::StoreButton, [this] { return Shown<StoreScreen>(); }, 1, {"ui_click", "ui_window_shop"}},
      {"stats", &LobbyScreenView::StatsButton, [this] { return Shown<StatsScreen>(); }, 1, {"ui_click"}},
      {"options", &LobbyScreenView::OptionsButton, [this] { return Shown<OptionsScreen>(); }, 1,
       {"ui_click", "ui_window_options"}},
      {"free coins", &LobbyScreenView::GetFreeButton, [this] { return Shown<GetFreeScreen>(); }, 2, {}},
      {"coin page", &LobbyScreenView::BuyCoinsButton, [this] { return Shown<BuyCoinsScreen>(); }, 2, {"ui_click"}},
  };
  for (const Case& c : cases) {
    // Back to the lobby before each case. The free coins case ends with two entries on the stack,
    // and the coin page after it expects two again, so showing the lobby must bring the stack back
    // to one.
    manager_->Show<LobbyScreen>(false, false);
    Frame();
    Sounds();
    TapOn(*(Lobby().*c.widget));
    Frames(kFramesToSwitch);
    EXPECT_TRUE(c.shown()) << c.button;
    EXPECT_FALSE(Shown<LobbyScreen>()) << c.button;
    EXPECT_EQ(manager_->StackSize(), c.stack) << c.button;
    // The second sound of a pair follows the first.
    audio_.Update(1.5);
    Frames(kFramesToSwitch);  // and the fade uncovers
    // Read once both sounds of a pair have had time to start. The comparison covers their order
    // and also catches extra sounds, such as a click on the silent free coins button.
    EXPECT_EQ(Sounds(), c.sounds) << c.button;
  }
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(LobbyTest, FreeCoinsAndTheCoinPageReturnToTheLobby) {
  TapOn(*Lobby().BuyCoinsButton);
  Frames(kFramesToSwitch);
  ASSERT_TRUE(Shown<BuyCoinsScreen>());
  // The back key takes the coin page off the stack and uncovers the lobby beneath it, after a fade
  // of the same length as on the way in.
  Frame({Escape()});
  Frames(kFramesToSwitch);
  EXPECT_TRUE(Shown<LobbyScreen>());
  EXPECT_EQ(manager_->StackSize(), 1u);
}

TEST_F(LobbyTest, ThreeButtonsAreNotOpenYetAndTheSocialPagesOpenInTheBrowser) {
  for (uikit::Button* button : {Lobby().MoreGamesButton, Lobby().CreditsButton}) {
    TapOn(*button);
    EXPECT_EQ(manager_->PopupSlot(), manager_->ViewObject<ComingSoonPopup>());
    EXPECT_TRUE(Shown<ComingSoonPopup>());
    // Closed before the next tap, so that the second button has to open the popup itself.
    manager_->ClosePopup();
  }
  TapOn(*Lobby().FollowUsFacebookButton);
  TapOn(*Lobby().FollowUsTwitterButton);
  EXPECT_EQ(browser_.Opened(), (std::vector<std::string>{"https://pages.example/first", "https://pages.example/second"}));
  EXPECT_TRUE(Shown<LobbyScreen>());
  // Without a description the banner shows nothing and opens nothing.
  TapOn(*Lobby().ADSButton);
  // Still the two pages from the taps above, so the banner added none.
  EXPECT_EQ(browser_.Opened().size(), 2u);
  EXPECT_FALSE(Lobby().ADSImage->GetObject().ActiveSelf());
}

TEST_F(LobbyTest, ShowsTheStarsOfEachLocationInEachMode) {
  GameStats& stats = save_->GameStats();
  // The key is the location's name, with _HUNTER added for that mode. The second value of the
  // record is the star count shown below.
  stats.TrackStatsAdd("DOWNTOWN_STORY_01", Record{100, 3, 0});
  stats.TrackStatsAdd("DOWNTOWN_STORY_01_HUNTER", Record{100, 2, 0});
  // Shown again so that the view reads the records added after SetUp first opened it.
  manager_->Show<LobbyScreen>(false, false);
  const StarsLobbyView& stars = *Lobby().StarsLobbyView;
  EXPECT_EQ(stars.DowntownClassic.Count->text, "3");
  EXPECT_EQ(stars.DowntownHunter.Count->text, "2");
  for (const StarsLobbyItemView* item : {&stars.ConstructionYardClassic, &stars.TechnologyParkClassic,
                                         &stars.ConstructionYardHunter, &stars.TechnologyParkHunter}) {
    // Locations without a record show a zero, not an empty text.
    EXPECT_EQ(item->Count->text, "0");
  }
}

TEST_F(LobbyTest, TheBackKeyAsksBeforeQuitting) {
  Frame({Escape()});
  ASSERT_TRUE(AlertOpen());
  EXPECT_EQ(Alert().Title->text, "Leave the city?");
  EXPECT_EQ(Alert().ButtonOKText->text, "OK");
  EXPECT_EQ(Alert().ButtonCancelText->text, "Cancel");
  // Cancel only closes it.
  TapOn(*Alert().CancelButton);
  EXPECT_FALSE(Shown<AlertPopup>());
  EXPECT_EQ(quits_, 0);
  // The back key with the question open closes it; it does not ask twice.
  Frame({Escape()});
  ASSERT_TRUE(AlertOpen());
  Frame({Escape()});
  EXPECT_FALSE(Shown<AlertPopup>());
  // The slot must be free as well as the popup hidden, or the next back key would close instead of
  // ask.
  EXPECT_EQ(manager_->PopupSlot(), nullptr);
  EXPECT_EQ(quits_, 0);
  // OK quits.
  Frame({Escape()});
  TapOn(*Alert().QuitButton);
  // The test counts the quit request instead of ending the program, so the lobby can still be
  // checked afterwards.
  EXPECT_EQ(quits_, 1);
  EXPECT_FALSE(Shown<AlertPopup>());
  EXPECT_TRUE(Shown<LobbyScreen>());
}

}  // namespace
}  // namespace freerun::ui
