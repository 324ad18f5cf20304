// The ad-mediation wrapper over the local ad service: the pairing of a video's reward and close, the frames
// its events reach the game in, its subscriptions, the key it starts the service with, and the placeholder
// video the service shows.

#include "ads_test_support.h"

namespace freerun::shell_testing {
namespace {

using E = LocalAdEvent;

// Notes the engine frame in which the wrapper's close and reward events reach a subscriber, so the
// tests can check the exact distance between the two. A test makes the ads, calls Watch(), gives
// the local service a script of events, starts a show and then moves on frame by frame. The
// service raises its events on its own thread, so NextFrame() waits for it before running a frame.
class MediationTest : public AdsTest {
 protected:
  // Has to come after MakeAds() and before the show, as only events raised from then on are
  // recorded.
  void Watch(AdMediationHandler& mediation) {
    onClosed_ = Action([this] { closedFrames.push_back(FrameNow()); });
    onRewarded_ = [this](std::string placement) {
      rewardedFrames.push_back(FrameNow());
      rewardedPlacements.push_back(placement);
    };
    mediation.OnVideoClosed += onClosed_;
    mediation.OnVideoRewarded += onRewarded_;
  }
  std::uint64_t FrameNow() const { return engine_->Time().FrameCount(); }
  // One frame after the service's thread has raised what is due.
  void NextFrame() {
    // A failed assertion here leaves only this helper; the calling test carries on with its next
    // line.
    ASSERT_TRUE(Local().WaitIdle());
    Frame(0);
  }

  std::vector<std::uint64_t> closedFrames;
  std::vector<std::uint64_t> rewardedFrames;
  std::vector<std::string> rewardedPlacements;
  Action onClosed_;
  Multicast<std::string>::Subscriber onRewarded_;
};

TEST_F(MediationTest, RewardedThenClosedDeliversInTheFrameAfterTheClose) {
  AdServices& ads = MakeAds();
  Watch(ads.Mediation());
  // The reward is raised before the close, yet the wrapper holds it back: the close arrives in one
  // frame and the reward in the next.
  Local().SetRewardedScript(std::vector<LocalAdStep>{{E::Opened}, {E::Rewarded}, {E::Closed}});
  ASSERT_TRUE(ads.Rewarded().ShowVideoAndGiveCoins(50));
  NextFrame();
  ASSERT_EQ(closedFrames.size(), 1u);
  EXPECT_TRUE(rewardedFrames.empty());
  Frame(0);
  EXPECT_EQ(rewardedFrames, std::vector<std::uint64_t>{closedFrames[0] + 1});
  EXPECT_EQ(rewardedPlacements, std::vector<std::string>{RewardedVideoHandler::placmentCoinsByVideo});
}

TEST_F(MediationTest, ClosedThenRewardedDeliversInTheFrameAfterTheReward) {
  AdServices& ads = MakeAds();
  Watch(ads.Mediation());
  // The script ends without a reward. The test raises that later by hand through Report(), once
  // several frames have shown that the close alone pays nothing.
  Local().SetRewardedScript(std::vector<LocalAdStep>{{E::Opened}, {E::Closed}});
  ASSERT_TRUE(ads.Rewarded().ShowVideoAndGiveCoins(50));
  Settle(5);
  EXPECT_EQ(closedFrames.size(), 1u);
  EXPECT_TRUE(rewardedFrames.empty()) << "closed without a reward delivers nothing";
  Local().Report(E::Rewarded);
  NextFrame();
  // The frame in which the late reward gets through to the wrapper. Subscribers hear of it one
  // frame later, the same delay as in the other order.
  const std::uint64_t rewardFrame = FrameNow();
  EXPECT_TRUE(rewardedFrames.empty());
  Frame(0);
  EXPECT_EQ(rewardedFrames, std::vector<std::uint64_t>{rewardFrame + 1});
}

TEST_F(MediationTest, ARepeatedCloseOrRewardDeliversOnce) {
  AdServices& ads = MakeAds();
  Watch(ads.Mediation());
  Local().SetRewardedScript(std::vector<LocalAdStep>{{E::Rewarded}, {E::Closed}, {E::Closed}, {E::Rewarded}});
  ASSERT_TRUE(ads.Rewarded().ShowVideoAndGiveCoins(50));
  Settle(5);
  // Closes are passed on each time, so both are seen; it is the reward that is given once per
  // show.
  EXPECT_EQ(closedFrames.size(), 2u);
  EXPECT_EQ(rewardedFrames.size(), 1u);
  // A new show pairs anew.
  Local().SetRewardedScript(std::vector<LocalAdStep>{{E::Closed}, {E::Rewarded}});
  ASSERT_TRUE(ads.Rewarded().ShowVideoAndGiveCoins(50));
  Settle(5);
  EXPECT_EQ(rewardedFrames.size(), 2u);
  // Two shows at 50 coins each. The repeated reward of the first show added nothing.
  EXPECT_EQ(Coins(), 100);
}

TEST_F(MediationTest, InitSubscribesOnceAndRemoveCallbackDropsEverySubscription) {
  AdServices& ads = MakeAds();
  EXPECT_TRUE(ads.Mediation().IsInited());
  AdServiceEvents& events = Local().Events();
  // Checked first so that the empty lists after RemoveCallback() mean something.
  EXPECT_FALSE(events.RewardedVideoAdClosed.Empty());
  EXPECT_FALSE(events.InterstitialAdClosed.Empty());
  // A second Init() must not add a second subscriber, or each close would be handled twice.
  ads.Mediation().Init();
  EXPECT_EQ(events.RewardedVideoAdClosed.Subscribers().size(), 1u);

  ads.Mediation().RemoveCallback();
  // The events are listed by hand, so one that the wrapper subscribes to later is covered only
  // once it is added here. A failure doesn't say which event was left.
  for (bool empty : {events.RewardedVideoAdOpened.Empty(), events.RewardedVideoAdClosed.Empty(),
                     events.RewardedVideoAdRewarded.Empty(), events.RewardedVideoAdShowFailed.Empty(),
                     events.RewardedVideoAvailabilityChanged.Empty(), events.RewardedVideoAdStarted.Empty(),
                     events.RewardedVideoAdEnded.Empty(), events.InterstitialAdReady.Empty(),
                     events.InterstitialAdLoadFailed.Empty(), events.InterstitialAdShowSucceeded.Empty(),
                     events.InterstitialAdShowFailed.Empty(), events.InterstitialAdClicked.Empty(),
                     events.InterstitialAdOpened.Empty(), events.InterstitialAdClosed.Empty()}) {
    EXPECT_TRUE(empty);
  }
}

TEST(AdApplicationKey, FollowsTheApplicationIdentifier) {
  ServiceSettings settings;
  settings.ads.appKeyMain = "aaaaaaaaa";
  settings.ads.appKeyOther = "bbbbbbbbb";
  // The settings still hold their default application identifier, which selects the main key; the
  // changed one below selects the other.
  EXPECT_EQ(AdApplicationKey(settings), "aaaaaaaaa");
  settings.applicationId = "com.freerun.game.beta";
  EXPECT_EQ(AdApplicationKey(settings), "bbbbbbbbb");
}

// Passes each call on to a real board and keeps a record of it. Whether the board showed the video
// has to be noted at the start, because the board is empty again by the time the test looks. The
// fields have no lock, so they are read after WaitIdle() has returned.
class RecordingPlaceholderHook : public AdPlaceholderHook {
 public:
  void PlaceholderStarted(const AdPlaceholder& ad) override {
    board.PlaceholderStarted(ad);
    started.push_back(ad);
    sawWhileUp = board.Current().has_value();
  }
  void PlaceholderEnded() override {
    board.PlaceholderEnded();
    ++ended;
  }
  AdPlaceholderBoard board;
  std::vector<AdPlaceholder> started;
  int ended = 0;
  bool sawWhileUp = false;
};

TEST(LocalAdService, ShowsItsVideosAsPlaceholdersFromItsOwnThread) {
  RecordingPlaceholderHook hook;
  AdServiceSettings settings = InstantAds();
  settings.videoSeconds = 0.01;
  LocalAdService service(settings, &hook);
  // Atomic because the handler below runs on the service's thread while the test reads the counts
  // on its own.
  std::atomic<int> offThread = 0;
  std::atomic<int> closes = 0;
  const std::thread::id caller = std::this_thread::get_id();
  service.Events().RewardedVideoAdClosed += [&] {
    if (std::this_thread::get_id() != caller) ++offThread;
    ++closes;
  };
  // Before Init the service shows nothing.
  EXPECT_FALSE(service.IsRewardedVideoAvailable());
  service.Init("123456789", {AdUnit::RewardedVideo, AdUnit::Interstitial});
  ASSERT_TRUE(service.IsRewardedVideoAvailable());
  // The show runs on in the background after this call returns, which is why the next line can
  // find the service busy.
  service.ShowRewardedVideo("adRevardedBonusCoins");
  EXPECT_FALSE(service.IsRewardedVideoAvailable()) << "one video at a time";
  ASSERT_TRUE(service.WaitIdle());
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(offThread, 1);
  ASSERT_EQ(hook.started.size(), 1u);
  EXPECT_EQ(hook.started[0].kind, AdPlaceholderKind::RewardedVideo);
  EXPECT_EQ(hook.started[0].placement, "adRevardedBonusCoins");
  EXPECT_DOUBLE_EQ(hook.started[0].seconds, 0.01);
  EXPECT_TRUE(hook.sawWhileUp);
  EXPECT_GE(hook.ended, 1);
  EXPECT_FALSE(hook.board.Current().has_value());

  // An interstitial is loaded before it is shown here, and showing it uses it up, so none is ready
  // at the end.
  service.LoadInterstitial();
  ASSERT_TRUE(service.WaitIdle());
  ASSERT_TRUE(service.IsInterstitialReady());
  service.ShowInterstitial("");
  ASSERT_TRUE(service.WaitIdle());
  ASSERT_EQ(hook.started.size(), 2u);
  EXPECT_EQ(hook.started[1].kind, AdPlaceholderKind::Interstitial);
  EXPECT_EQ(hook.started[1].placement, LocalAdService::kDefaultInterstitialPlacement);
  EXPECT_FALSE(service.IsInterstitialReady());
}

}  // namespace
}  // namespace freerun::shell_testing
