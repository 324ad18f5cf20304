// Rewarded videos end to end over the local ad service, whose thread raises the reports: each scripted ending
// gives its result once, on the main thread, with the blocker, the sound and the reward as documented.

#include <algorithm>

#include "ads_test_support.h"

namespace freerun::shell_testing {
namespace {

using E = LocalAdEvent;
using R = OnVideoRewardFailsReasons;

struct VideoCase {
  const char* name;
  std::vector<LocalAdStep> script;
  // Reports the service makes after the first wait of 5 s.
  std::vector<LocalAdEvent> late;
  std::vector<R> results;
  int coins;
};

void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }

class RewardedVideoCases : public AdsTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(RewardedVideoCases, GiveTheDocumentedResultBlockerSoundAndReward) {
  const VideoCase& c = GetParam();
  AdServices& ads = MakeAds();
  Local().SetRewardedScript(c.script);
  ASSERT_TRUE(ads.Rewarded().ShowVideoAndGiveCoins(50));
  EXPECT_TRUE(presentation_.blockerUp);
  EXPECT_TRUE(presentation_.soundPaused);
  EXPECT_TRUE(ads.Rewarded().IsSoundMuted());

  Settle();
  Wait(RewardedVideoHandler::WAIT_SHOW_TIMER_VALUE);
  for (LocalAdEvent event : c.late) Local().Report(event);
  Settle();
  // Long after: no timer has anything more to say.
  Wait(60);

  EXPECT_EQ(results_, c.results);
  EXPECT_EQ(Coins(), c.coins);
  EXPECT_EQ(SavedCoins(), c.coins);
  EXPECT_FALSE(presentation_.blockerUp);
  EXPECT_FALSE(presentation_.soundPaused);
  EXPECT_FALSE(ads.Rewarded().IsSoundMuted());
  EXPECT_FALSE(presentation_.offMainThread);
  EXPECT_EQ(ads.Rewarded().HasPendingReward(), c.coins == 0);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, RewardedVideoCases,
    ::testing::Values(
        VideoCase{"RewardBeforeClose",
                  {{E::Opened}, {E::Started}, {E::Ended}, {E::Rewarded}, {E::Closed}},
                  {},
                  {R::None},
                  50},
        VideoCase{"CloseThenReward", {{E::Opened}, {E::Closed}, {E::Rewarded}}, {}, {R::None}, 50},
        VideoCase{"CloseOnly", {{E::Opened}, {E::Closed}}, {}, {R::CallbackWaitTimeout}, 0},
        VideoCase{"LateReward", {{E::Opened}, {E::Closed}}, {E::Rewarded}, {R::CallbackWaitTimeout, R::None}, 50},
        VideoCase{"NeverOpened", {}, {}, {R::ShowAdTimeout}, 0},
        VideoCase{"ShowFailed", {{E::ShowFailed}}, {}, {R::AdServiceFails}, 0},
        VideoCase{
            "OpensAfterTheShowTimeOut", {}, {E::Opened, E::Closed, E::Rewarded}, {R::ShowAdTimeout, R::None}, 50}),
    [](const ::testing::TestParamInfo<VideoCase>& info) { return std::string(info.param.name); });

// The service's thread reports open, reward and close in every order while the main thread runs frames; the
// video is paid once whatever the interleaving.
TEST_F(AdsTest, ReportsInEveryOrderAndInterleavingPayOnce) {
  AdServices& ads = MakeAds();
  std::vector<LocalAdEvent> order = {E::Closed, E::Opened, E::Rewarded};
  std::sort(order.begin(), order.end());
  int expectedCoins = 0;
  do {
    std::string trace;
    for (LocalAdEvent event : order) trace += std::to_string(static_cast<int>(event)) + " ";
    SCOPED_TRACE(trace);
    results_.clear();
    std::vector<LocalAdStep> script;
    for (LocalAdEvent event : order) script.push_back({event, 0.001});
    Local().SetRewardedScript(script);
    ASSERT_TRUE(ads.Rewarded().ShowVideoAndGiveCoins(50));
    expectedCoins += 50;
    // Frames without time run while the reports come in.
    for (int frame = 0; frame < 100000 && results_.empty(); ++frame) Frame(0);
    Settle();
    EXPECT_EQ(results_, std::vector<R>{R::None});
    EXPECT_EQ(Coins(), expectedCoins);
    EXPECT_FALSE(presentation_.blockerUp);
    EXPECT_FALSE(presentation_.soundPaused);
  } while (std::next_permutation(order.begin(), order.end()));
  // And no time-out afterwards.
  Wait(60);
  EXPECT_EQ(results_, std::vector<R>{R::None});
  EXPECT_FALSE(presentation_.offMainThread);
}

TEST_F(AdsTest, AVideoThatClosedIsPaidInTheFrameAfterTheReward) {
  AdServices& ads = MakeAds();
  Local().SetRewardedScript(std::vector<LocalAdStep>{{E::Opened}, {E::Closed}});
  ASSERT_TRUE(ads.Rewarded().ShowVideoAndGiveCoins(50));
  Settle();
  // Closed: the sound is back, the blocker stays up until the result.
  EXPECT_FALSE(presentation_.soundPaused);
  EXPECT_TRUE(presentation_.blockerUp);
  Frame(RewardedVideoHandler::WAIT_REWARD_TIMER_VALUE / 2);
  Local().Report(E::Rewarded);
  ASSERT_TRUE(Local().WaitIdle());
  Frame(0);  // the report is taken in
  EXPECT_TRUE(results_.empty());
  Frame(0);  // the delivery
  EXPECT_EQ(results_, std::vector<R>{R::None});
  EXPECT_EQ(Coins(), 50);
  Wait(RewardedVideoHandler::WAIT_REWARD_TIMER_VALUE);
  EXPECT_EQ(results_, std::vector<R>{R::None});
}

TEST_F(AdsTest, TheBoostRewardServesTheNextLevelStart) {
  AdServices& ads = MakeAds();
  ASSERT_TRUE(ads.Rewarded().ShowVideoAndBoostCoins());
  Settle();
  EXPECT_EQ(results_, std::vector<R>{R::None});
  EXPECT_EQ(CoinsSystem::CurrentType, CoinsSystemType::CST_AFTER_VIDEO);
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(Local().ShowCount(RewardedVideoHandler::placmentBoostTrackCoins), 1);
}

TEST_F(AdsTest, AVideoThatCannotStartBlocksNothingAndKeepsItsReward) {
  AdServiceSettings settings = InstantAds();
  settings.rewardedAvailable = false;
  AdServices& ads = MakeAds(settings);
  EXPECT_FALSE(ads.Rewarded().CanShowCoinsByVideo());
  EXPECT_EQ(ads.Rewarded().CanShowVideoResult(RewardedVideoHandler::placmentCoinsByVideo),
            VideoAdsAvailability::VideoIsNotAvailable);
  EXPECT_FALSE(ads.Rewarded().ShowVideoAndGiveCoins(50));
  EXPECT_FALSE(presentation_.blockerUp);
  EXPECT_FALSE(presentation_.soundPaused);
  EXPECT_TRUE(ads.Rewarded().HasPendingReward());
  Wait(10);
  EXPECT_TRUE(results_.empty());

  // The pending reward stays until the next show replaces it: the boost pays the boost, not coins.
  settings.rewardedAvailable = true;
  Local().Configure(settings);
  ASSERT_TRUE(ads.Rewarded().ShowVideoAndBoostCoins());
  Settle();
  EXPECT_EQ(Coins(), 0);
  EXPECT_EQ(CoinsSystem::CurrentType, CoinsSystemType::CST_AFTER_VIDEO);
}

TEST_F(AdsTest, ARewardWithoutAPendingOneGivesNothingAndRaisesNothing) {
  AdServices& ads = MakeAds();
  ASSERT_TRUE(ads.Rewarded().ShowVideoAndGiveCoins(50));
  Settle();
  ASSERT_EQ(results_, std::vector<R>{R::None});
  // The service repeats its reward and close for the video already paid.
  engine::LogCapture log;
  Local().Report(E::Rewarded);
  Local().Report(E::Closed);
  Settle();
  EXPECT_EQ(results_, std::vector<R>{R::None});
  EXPECT_EQ(Coins(), 50);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(AdsTest, ACappedPlacementCannotShow) {
  AdServiceSettings settings = InstantAds();
  settings.placementLimits[RewardedVideoHandler::placmentBoostTrackCoins] = 1;
  AdServices& ads = MakeAds(settings);
  EXPECT_TRUE(ads.Rewarded().CanShowCoinsBoost());
  ASSERT_TRUE(ads.Rewarded().ShowVideoAndBoostCoins());
  Settle();
  EXPECT_EQ(ads.Rewarded().CanShowVideoResult(RewardedVideoHandler::placmentBoostTrackCoins),
            VideoAdsAvailability::LimitReached);
  EXPECT_FALSE(ads.Rewarded().CanShowCoinsBoost());
  // The other placement is not capped.
  EXPECT_TRUE(ads.Rewarded().CanShowCoinsByVideo());
}

TEST_F(AdsTest, WithoutAnAdServiceNothingShowsAndNothingIsBlocked) {
  AdServices& ads = MakeAds(std::nullopt);
  EXPECT_FALSE(ads.Mediation().isSupportedPlatform());
  EXPECT_FALSE(ads.Mediation().IsInited());
  EXPECT_EQ(ads.Rewarded().CanShowVideoResult(RewardedVideoHandler::placmentCoinsByVideo),
            VideoAdsAvailability::PlatformIsNotSupported);
  EXPECT_FALSE(ads.Rewarded().ShowVideoAndGiveCoins(50));
  EXPECT_FALSE(ads.Interstitials().CanShow());
  EXPECT_FALSE(ads.Interstitials().Show());
  EXPECT_FALSE(presentation_.blockerUp);
  EXPECT_FALSE(presentation_.soundPaused);
}

class AdsWithApplicationEvents : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    holder_ = &engine_->CreatePersistentObject("application_events_holder").AddComponent<ApplicationEventsHolder>();
    events_ = holder_;
  }
  ApplicationEventsHolder* holder_ = nullptr;
};

TEST_F(AdsWithApplicationEvents, AResumeUnderAVideoPausesTheSoundAgainAndReachesTheService) {
  AdServices& ads = MakeAds();
  Local().SetRewardedScript(std::vector<LocalAdStep>{{E::Opened}});
  ASSERT_TRUE(ads.Rewarded().ShowVideoAndGiveCoins(50));
  Settle();
  engine_->RaiseApplicationPause(true);
  EXPECT_TRUE(Local().IsPaused());
  // The application's resume starts the sound again; the handler pauses it once more.
  presentation_.soundPaused = false;
  engine_->RaiseApplicationPause(false);
  EXPECT_FALSE(Local().IsPaused());
  EXPECT_TRUE(presentation_.soundPaused);
  // After the close a resume leaves the sound alone.
  Local().Report(E::Closed);
  Local().Report(E::Rewarded);
  Settle();
  EXPECT_FALSE(presentation_.soundPaused);
  engine_->RaiseApplicationPause(true);
  engine_->RaiseApplicationPause(false);
  EXPECT_FALSE(presentation_.soundPaused);
  EXPECT_EQ(results_, std::vector<R>{R::None});
}

}  // namespace
}  // namespace freerun::shell_testing
