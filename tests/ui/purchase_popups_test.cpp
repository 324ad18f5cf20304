// The popups that spend coins: buying a store item (with enough and too few coins, one at a time or several),
// buying a location, unlocking a story or a location, the not-enough-coins notice, the boost offer, and the
// star rewards. Purchases are read back from the save file.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "shell/analytics/analytics_handler.h"
#include "shell/analytics/main_thread_post.h"
#include "ui/framework/graphic.h"
#include "ui/popups/boost_popup.h"
#include "ui/popups/purchase_popups.h"
#include "ui/popups/reward_extensions.h"
#include "selection_test_support.h"

namespace freerun::ui {
namespace {

using ui_testing::SelectionTest;

// Records the events the handler passes on; its start-up check answers at once.
class RecordingAnalytics : public AnalyticsService {
 public:
  // The answer is given inside the call itself, so no later event has to arrive before the handler
  // can go on with its start-up.
  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override {
    onDone(DependencyStatus::Available);
  }
  bool OpenDefaultApp() override { return true; }
  void DisposeApp() override {}
  void SetAnalyticsCollectionEnabled(bool) override {}
  void LogEvent(std::string_view name, const Parameters& parameters) override {
    // One entry is stored per parameter, not per event: an event with two parameters would add two
    // tuples with the same name, and one without parameters leaves no entry. The size checks in
    // the tests therefore count name, key and value triples.
    for (const auto& [key, value] : parameters) events.emplace_back(std::string(name), key, value);
  }
  void SetCustomKey(std::string_view, std::string_view) override {}
  void Log(std::string_view) override {}
  void LogException(std::string_view) override {}
  bool TokenRegistrationOnInitEnabled() const override { return false; }
  void SetTokenRegistrationOnInitEnabled(bool) override {}
  void GetTokenAsync(std::function<void(std::string)>) override {}

  std::vector<std::tuple<std::string, std::string, std::string>> events;
};

class PurchaseTest : public SelectionTest {
 protected:
  void SetUp() override {
    SelectionTest::SetUp();
    analytics_ = std::make_unique<AnalyticsHandler>(&service_, post_, nullptr, nullptr);
    analytics_->Init();
    // Work the handler has posted to the queue runs here, on the test's own thread. The full
    // start-up is asserted after this step, since a handler that is still starting could not be
    // relied on to report purchases.
    post_.Drain();
    ASSERT_TRUE(analytics_->isFullInit());
    // A screen beneath the popups, whose redraws count.
    manager->Show<LobbyScreen>(false, false);
    Frame();
  }
  void TearDown() override {
    // The handler was given a pointer to service_ and the queue, so it is destroyed while both
    // still exist and before the base fixture takes down the rest.
    analytics_.reset();
    SelectionTest::TearDown();
  }
  BuyItemPopupView& BuyItem() const { return ViewOf<BuyItemPopupView>(); }
  // Opens the popup the way a store list would. With `multiple` the payload carries a description
  // and a true flag, which keeps the popup open after a purchase and shows the counter; without it
  // the optional stays empty and one purchase closes the popup. `index` is the list position that
  // ends up in the last selected trick or gear.
  void OpenBuyItem(const std::string& id, StoreItemType type, bool multiple, int index = 3) {
    std::optional<BuyItemAdditionalPayloadData> additional;
    if (multiple) additional.emplace("Knocks one down", true);
    manager->Popup<BuyItemPopup, BuyItemPayloadData>({{"Icons/Tricks/x", ""}, id, type, true, additional, index});
  }
  // Holding the slot and being visible are separate states. A popup hidden behind the coins store
  // still holds the slot, so tests that care about the back key check this as well as Shown.
  bool InSlot(engine::Object* view) const { return manager->PopupSlot() == view; }

  RecordingAnalytics service_;
  ManualMainThreadQueue post_;
  std::unique_ptr<AnalyticsHandler> analytics_;
};

// Runs one purchase per item type on the same fixture, so owned items and recorded events add up
// over the rounds. The gadget comes last, which is why the checks after the loop find its name in
// the view.
TEST_F(PurchaseTest, BuyingAnItemSpendsItsPriceOwnsAndEquipsItAndReportsIt) {
  struct Case {
    const char* id;
    StoreItemType type;
    const char* parameter;
  };
  for (const Case& c : {Case{"TRICK_A", StoreItemType::Tricks, "Trick"}, Case{"GEAR_SCARF", StoreItemType::Gear, "Gear"},
                        Case{"GADGET_BLASTER", StoreItemType::Gadgets, "Gadget"}}) {
    SCOPED_TRACE(c.id);
    // The price is read from the catalogue instead of being written here, so the balance below
    // sits exactly on the limit: a purchase must succeed when coins equal the price, not just when
    // they exceed it.
    const int price = StoreManager::Instance()->Find(c.id)->Price;
    // Exactly the price: the purchase leaves nothing.
    data->MainData().SetCoins(price);
    // The count is taken before the popup opens, so the later `redraws + 1` covers opening and
    // buying together: the screen beneath is redrawn once over the whole round.
    const int redraws = PreShows<LobbyScreen>();
    OpenBuyItem(c.id, c.type, false, 7);
    EXPECT_EQ(BuyItem().Price->text, std::to_string(price));
    EXPECT_FALSE(BuyItem().CounterHolder->ActiveSelf());
    Tap(*BuyItem().BuyButton);
    EXPECT_EQ(Coins(), 0);
    EXPECT_TRUE(data->ShopData().IsEquipped(c.id));
    EXPECT_EQ(data->ShopData().GetCount(c.id), 1);
    EXPECT_FALSE(Shown<BuyItemPopup>());
    EXPECT_EQ(PreShows<LobbyScreen>(), redraws + 1);
    // This must stop the test when nothing was recorded, because back() on an empty vector is
    // undefined.
    ASSERT_FALSE(service_.events.empty());
    EXPECT_EQ(service_.events.back(), std::make_tuple(std::string("Buy"), std::string(c.parameter), std::string(c.id)));
  }
  // Inside the loop just the newest event is compared. Three in total after three purchases rules
  // out an event reported twice.
  EXPECT_EQ(service_.events.size(), 3u);
  EXPECT_EQ(UserDataManager::RuntimeInfo().LastSelectedTrick, 7);
  EXPECT_EQ(UserDataManager::RuntimeInfo().LastSelectedGear, 7);
  // The view outlives its popup being closed and keeps the texts of the last fill, so it can still
  // be read here.
  EXPECT_EQ(BuyItem().Caption->text, "Blaster");
  InSavedDocument([](UserDataManager& saved) {
    EXPECT_EQ(saved.MainData().GetCoins(), 0);
    for (const char* id : {"TRICK_A", "GEAR_SCARF", "GADGET_BLASTER"}) EXPECT_TRUE(saved.ShopData().IsEquipped(id)) << id;
  });
  EXPECT_EQ(log_.Errors(), 0);
}

// Relies on TRICK_A costing more than 149 coins. The tap must change neither the balance nor the
// owned items, and must report no event, while the popup is hidden but not dropped from its slot.
TEST_F(PurchaseTest, OneCoinTooFewShowsTheCoinsStoreAndKeepsThePopupInItsSlot) {
  data->MainData().SetCoins(149);
  OpenBuyItem("TRICK_A", StoreItemType::Tricks, false);
  Tap(*BuyItem().BuyButton);
  // The change to the coins store takes some frames, so the screen checks wait for it to finish.
  Settle();
  EXPECT_TRUE(Shown<BuyCoinsScreen>());
  EXPECT_EQ(manager->StackSize(), 2u);  // the coins store keeps the way back
  EXPECT_FALSE(Shown<BuyItemPopup>());
  EXPECT_TRUE(InSlot(manager->ViewObject<BuyItemPopup>()));
  EXPECT_EQ(Coins(), 149);
  EXPECT_FALSE(data->ShopData().Contains("TRICK_A"));
  EXPECT_TRUE(service_.events.empty());
  // The first back press only empties the slot.
  BackKey();
  EXPECT_EQ(manager->PopupSlot(), nullptr);
  EXPECT_TRUE(Shown<BuyCoinsScreen>());
}

// Two purchases take 100 coins to 20, so each costs 40: 100, 60, 20. The third tap finds 20 coins,
// fewer than 40, and leads to the coins store with the balance and the owned count unchanged.
TEST_F(PurchaseTest, AGadgetBoughtSeveralTimesStaysOpenAndCountsUp) {
  data->MainData().SetCoins(100);
  OpenBuyItem("GADGET_BLASTER", StoreItemType::Gadgets, true);
  EXPECT_TRUE(BuyItem().CounterHolder->ActiveSelf());
  EXPECT_EQ(BuyItem().Description->text, "Knocks one down");
  EXPECT_EQ(BuyItem().Counter->text, "0");
  Tap(*BuyItem().BuyButton);
  EXPECT_TRUE(Shown<BuyItemPopup>());
  EXPECT_EQ(BuyItem().Counter->text, "1");
  Tap(*BuyItem().BuyButton);
  EXPECT_EQ(BuyItem().Counter->text, "2");
  EXPECT_EQ(Coins(), 20);
  // One purchase a tap: the re-fill replaced the handler rather than adding one.
  Tap(*BuyItem().BuyButton);
  Settle();
  EXPECT_EQ(Coins(), 20);
  EXPECT_TRUE(Shown<BuyCoinsScreen>());
  EXPECT_EQ(data->ShopData().GetCount("GADGET_BLASTER"), 2);
}

// Opening the popup is enough to log the error, once. The later tap must then do nothing, although
// the 100 coins are still there, since it is not clear which of the two entries would be sold.
TEST_F(PurchaseTest, AnItemListedTwiceIsAContentErrorAndCannotBeBought) {
  data->MainData().SetCoins(100);
  OpenBuyItem("TRICK_TWICE", StoreItemType::Tricks, false);
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "TRICK_TWICE"), 1);
  Tap(*BuyItem().BuyButton);
  EXPECT_EQ(Coins(), 100);
  EXPECT_FALSE(data->ShopData().Contains("TRICK_TWICE"));
}

TEST_F(PurchaseTest, NotEnoughCoinsLeadsToTheStoreOrTheFreeCoinsOrAway) {
  auto& popup = ViewOf<BuyCoinsPopupView>();
  struct Case {
    const char* what;
    // A pointer to member lets each row name its button while the loop applies it to the one view
    // object.
    uikit::Button* BuyCoinsPopupView::*button;
    bool coinsStore, freeCoins;
    int clicks;
  };
  const Case cases[] = {
      {"buy", &BuyCoinsPopupView::BuyButton, true, false, 1},
      {"get free", &BuyCoinsPopupView::GetFreeButton, false, true, 0},
      {"cancel", &BuyCoinsPopupView::CancelButton, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round starts again from the lobby as the lone screen. Without this the store or free
    // coins screen of the round before would stay in front and upset the stack sizes: 2 after
    // moving to another screen, 1 after cancelling.
    manager->Show<LobbyScreen>(false, false);
    Frame();
    manager->Popup<BuyCoinsPopup, BuyCoinsPayloadData>(BuyCoinsPayloadData(250));
    EXPECT_EQ(popup.Price->text, "250");
    const int clicks = Clicks();
    Tap(*(popup.*c.button));
    Settle();
    EXPECT_EQ(Shown<BuyCoinsScreen>(), c.coinsStore);
    EXPECT_EQ(Shown<GetFreeScreen>(), c.freeCoins);
    EXPECT_EQ(manager->StackSize(), c.coinsStore || c.freeCoins ? 2u : 1u);
    // Clicks() is a running total, so the difference from the value before the tap is compared.
    // The free coins button adds none.
    EXPECT_EQ(Clicks() - clicks, c.clicks);
  }
  // A tap beside the panel closes it silently.
  manager->Popup<BuyCoinsPopup, BuyCoinsPayloadData>(BuyCoinsPayloadData(5));
  const int clicks = Clicks();
  TapAt(20, 700);
  EXPECT_FALSE(Shown<BuyCoinsPopup>());
  EXPECT_EQ(Clicks(), clicks);
}

// Tries both sides of the limit with a price of 250: 249 coins lead to the coins store and leave
// the location unowned, 250 buy it and leave 0.
TEST_F(PurchaseTest, BuyingALocationOwnsItWhenThereAreCoinsEnough) {
  auto& popup = ViewOf<BuyLocationPopupView>();
  data->MainData().SetCoins(249);
  manager->Popup<BuyLocationPopup, BuyLocationPayloadData>({"TECHPARK", 250});
  EXPECT_EQ(popup.Caption->text, "TECHPARK");
  EXPECT_EQ(popup.Price->text, "250");
  Tap(*popup.Buy);
  Settle();
  EXPECT_TRUE(Shown<BuyCoinsScreen>());
  EXPECT_FALSE(data->ShopData().Contains("TECHPARK"));

  manager->Show<LobbyScreen>(false, false);
  data->MainData().SetCoins(250);
  manager->Popup<BuyLocationPopup, BuyLocationPayloadData>({"TECHPARK", 250});
  // Here the count is taken after the popup has opened, so the one extra redraw belongs to the
  // purchase alone.
  const int redraws = PreShows<LobbyScreen>();
  Tap(*popup.Buy);
  EXPECT_EQ(Coins(), 0);
  EXPECT_TRUE(data->ShopData().IsEquipped("TECHPARK"));
  EXPECT_FALSE(Shown<BuyLocationPopup>());
  EXPECT_EQ(PreShows<LobbyScreen>(), redraws + 1);
  InSavedDocument([](UserDataManager& saved) { EXPECT_TRUE(saved.ShopData().Contains("TECHPARK")); });
}

// The popup takes the coins and calls the function it was given; owning the story is that
// function's work. The payment and the new story must both reach the saved file.
TEST_F(PurchaseTest, UnlockingAStoryPaysRunsTheOpenersUnlockAndSaves) {
  auto& popup = ViewOf<UnlockStoryPopupView>();
  std::vector<std::string> unlocked;
  // `what` is captured by value because the function runs later, when the button is tapped, after
  // this call and its argument are gone. `unlocked` is captured by reference and outlives the
  // popup's use.
  const auto open = [&](const std::string& what) {
    manager->Popup<UnlockStoryPopup, UnlockStoryPopupPayloadData>(
        {2, 100, "Second", "Downtown (Story)", [&unlocked, what] {
           unlocked.push_back(what);
           UserDataManager::Instance()->ShopData().Add(what, 1, false);
         }});
  };
  open("FIRST_OPENING");
  open("DOWNTOWN_STORY_02");  // a second showing replaces the first one's unlock
  EXPECT_EQ(popup.Title->text, "Second");
  EXPECT_EQ(popup.Caption->text, "Second");
  EXPECT_EQ(popup.LocationName->text, "Downtown (Story)");
  EXPECT_EQ(popup.Stars->text, "2");
  EXPECT_EQ(popup.Price->text, "100");
  data->MainData().SetCoins(130);
  Tap(*popup.BuyButton);
  // Comparing the whole list shows two things: the first opening's function never ran, and the
  // second one's ran once.
  EXPECT_EQ(unlocked, std::vector<std::string>{"DOWNTOWN_STORY_02"});
  EXPECT_EQ(Coins(), 30);
  EXPECT_FALSE(Shown<UnlockStoryPopup>());
  InSavedDocument([](UserDataManager& saved) {
    EXPECT_EQ(saved.MainData().GetCoins(), 30);
    EXPECT_TRUE(saved.ShopData().Contains("DOWNTOWN_STORY_02"));
    // Not equipped, because the function passes false to Add; paying for a story does not equip it
    // by itself.
    EXPECT_FALSE(saved.ShopData().IsEquipped("DOWNTOWN_STORY_02"));
  });
}

// Unlike the item popup, which goes straight to the coins store, this one gives way to the
// not-enough-coins notice and hands it its own price of 100. With 99 coins the unlock function
// must not run.
TEST_F(PurchaseTest, UnlockingAStoryWithTooFewCoinsOpensTheNoticeWithItsPrice) {
  auto& popup = ViewOf<UnlockStoryPopupView>();
  bool unlocked = false;
  data->MainData().SetCoins(99);
  manager->Popup<UnlockStoryPopup, UnlockStoryPopupPayloadData>({2, 100, "Second", "Downtown", [&] { unlocked = true; }});
  Tap(*popup.BuyButton);
  EXPECT_FALSE(Shown<UnlockStoryPopup>());
  EXPECT_TRUE(Shown<BuyCoinsPopup>());
  EXPECT_EQ(ViewOf<BuyCoinsPopupView>().Price->text, "100");
  EXPECT_FALSE(unlocked);
  EXPECT_EQ(Coins(), 99);
  // Cancel and a tap beside the panel close the unlock popup.
  manager->ClosePopup();
  manager->Popup<UnlockStoryPopup, UnlockStoryPopupPayloadData>({2, 100, "Second", "Downtown", nullptr});
  Tap(*popup.CancelButton);
  EXPECT_FALSE(Shown<UnlockStoryPopup>());
}

// The payload asks for Construction while hunter mode is selected, so the id bought is
// CONSTRUCTION_HUNTER. The caption still reads Downtown, so it does not name the location being
// bought.
TEST_F(PurchaseTest, UnlockingALocationBuysItInTheSelectedModeWithoutEquipping) {
  auto& popup = ViewOf<UnlockLocationPopupView>();
  const StoryInfo* story = LocationManager::Instance()->GetStoryInfo("DOWNTOWN_STORY_01_HUNTER");
  ASSERT_NE(story, nullptr);
  // Mode, current location and balance are set before the popup opens, as its texts and the id it
  // buys depend on the state at that time.
  data->SetHunterMode();
  UserDataManager::RuntimeInfo().CurentLocationType = LocationType::Downtown;
  data->MainData().SetCoins(1000);
  manager->Popup<UnlockLocationPopup, UnlockLocationPopupPayloadData>({*story, LocationType::Construction, 3, 800});
  EXPECT_EQ(popup.StoryName->text, "First chase (Hunter)");
  EXPECT_EQ(popup.Caption->text, "Downtown");
  Tap(*popup.BuyButton);
  EXPECT_TRUE(Shown<UnlockLocationPopup>());  // it does not close itself
  Tap(*popup.BuyButton);  // one handler: a second tap tries once more, and 200 coins are too few
  // 1000 - 800 leaves 200. The second tap compares 200 with 800, charges nothing and brings up the
  // notice.
  EXPECT_EQ(Coins(), 200);
  EXPECT_TRUE(data->ShopData().Contains("CONSTRUCTION_HUNTER"));
  EXPECT_FALSE(data->ShopData().IsEquipped("CONSTRUCTION_HUNTER"));
  EXPECT_TRUE(Shown<BuyCoinsPopup>());
  // Without a story it only notes the price.
  manager->Popup<UnlockLocationPopup, UnlockLocationPopupPayloadData>({StoryInfo{}, LocationType::Techpark, 0, 42});
  EXPECT_TRUE(log_.Contains("42"));
}

// The same view serves both dialog types, so each showing has to put back what the other changed:
// the Cancel button, the first line and the place of the OK button.
TEST_F(PurchaseTest, BoostOffersWithTwoButtonsAndConfirmsWithOne) {
  auto& popup = ViewOf<BoostPopupView>();
  std::vector<bool> answers;
  manager->Popup<BoostPopup, BoostPayloadData>({BoostPayloadData::DialogType::BOOST, [&](bool ok) { answers.push_back(ok); }});
  EXPECT_EQ(popup.Title->text, "Boost");
  EXPECT_TRUE(popup.CancelButton->GetObject().ActiveSelf());
  EXPECT_TRUE(popup._line1->GetObject().ActiveSelf());
  EXPECT_EQ(popup._line1->text, "Watch a video");
  EXPECT_EQ(popup._line2_1->text, "plain coins ");
  EXPECT_EQ(popup._line2_3->text, " more");
  EXPECT_EQ(popup._line3_1->text, "rare coins ");
  Tap(*popup.CancelButton);
  Tap(*popup.QuitButton);
  // Both taps are answered because the popup stays open after the first: Cancel gives false, then
  // the other button gives true.
  EXPECT_EQ(answers, (std::vector<bool>{false, true}));
  EXPECT_TRUE(Shown<BoostPopup>());  // the asker closes it

  manager->Popup<BoostPopup, BoostPayloadData>({BoostPayloadData::DialogType::AFTER_BOOST, [&](bool ok) { answers.push_back(ok); }});
  EXPECT_EQ(popup.Title->text, "Well done");
  EXPECT_FALSE(popup.CancelButton->GetObject().ActiveSelf());
  EXPECT_FALSE(popup._line1->GetObject().ActiveSelf());
  EXPECT_EQ(popup.ButtonOKText->text, "OK");
  // The lone OK stands in the middle of the panel; with Cancel back it goes to the right again.
  const auto offset = [](const uikit::Button* button) {
    return button->GetObject().GetComponent<uikit::RectTransform>()->anchoredPosition.x;
  };
  EXPECT_EQ(offset(popup.QuitButton), 0);
  // The back key closes it and answers no.
  BackKey();
  EXPECT_FALSE(Shown<BoostPopup>());
  EXPECT_EQ(answers.back(), false);
  manager->Popup<BoostPopup, BoostPayloadData>({BoostPayloadData::DialogType::BOOST, nullptr});
  EXPECT_GT(offset(popup.QuitButton), 0);
  // The two buttons stand at equal distances on either side of the middle, so their offsets differ
  // in sign alone.
  EXPECT_EQ(offset(popup.CancelButton), -offset(popup.QuitButton));
  manager->ClosePopup();
  // A text without the marker comes back whole as the first part with an empty second part, so a
  // translation that leaves the marker out still shows.
  EXPECT_EQ(BoostPopupView::SplitAt("no marker", "(gc)"), std::make_pair(std::string("no marker"), std::string()));
}

// Adds up the rewards of the stars after the first number, up to and including the second. From 1
// to 3 that is 20 + 30 = 50; from 0 to 3 it is 10 + 20 + 30 = 60.
TEST(RewardExtensionsTest, PaysTheStarsAboveTheRecord) {
  const std::map<int, int> rewards{{1, 10}, {2, 20}, {3, 30}};
  EXPECT_EQ(RewardExtensions::GetReward(rewards, 1, 3), 50);
  EXPECT_EQ(RewardExtensions::GetReward(rewards, 0, 1), 10);
  EXPECT_EQ(RewardExtensions::GetReward(rewards, 0, 3), 60);
  engine::LogCapture log;
  // The refused pairs are no new star, fewer stars than before, a fourth star that has no reward,
  // and a negative start. Each gives no value, not 0, and logs an error.
  for (const auto& [base, stars] : {std::pair{2, 2}, std::pair{3, 1}, std::pair{0, 4}, std::pair{-1, 1}}) {
    EXPECT_EQ(RewardExtensions::GetReward(rewards, base, stars), std::nullopt) << base << " " << stars;
  }
  // A gap in the rewards voids the whole sum: star 1 is worth 10, but with nothing listed for star
  // 2 no part of it is paid.
  EXPECT_EQ(RewardExtensions::GetReward({{1, 10}}, 0, 2), std::nullopt);
  EXPECT_EQ(log.Errors(), 5);
}

}  // namespace
}  // namespace freerun::ui
