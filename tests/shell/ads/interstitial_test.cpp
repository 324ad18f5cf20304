// Interstitials over the local ad service: loading, readiness and capping, a show that closes or fails, and
// the next load after a close.

#include "ads_test_support.h"

namespace freerun::shell_testing {
namespace {

// Holds one bool per OnVideoShown in `shown`: true for a close, false for a failed show. The tests
// call the handler on the main thread, let Settle take in what the local service's thread reports,
// then compare `shown` with the blocker and sound flags.
class InterstitialTest : public AdsTest {
 protected:
  // Takes the handler that MakeAds has built, and must run before Show or the result is missed.
  void Watch(InterstitialAdsHandler& interstitials) {
    onShown_ = [this](bool closed) {
      // The flag is set here and never cleared, so one check at the end of a test covers every
      // callback before it.
      if (!MirrinThreadingUtil::IsMainThread()) presentation_.offMainThread = true;
      shown.push_back(closed);
    };
    interstitials.OnVideoShown += onShown_;
  }
  std::vector<bool> shown;
  Multicast<bool>::Subscriber onShown_;
};

TEST_F(InterstitialTest, AShowBlocksUntilTheCloseWhichLoadsTheNextOne) {
  AdServices& ads = MakeAds();
  InterstitialAdsHandler& interstitials = ads.Interstitials();
  Watch(interstitials);
  ASSERT_TRUE(interstitials.ReadyMark()) << "loaded at start-up";
  ASSERT_TRUE(interstitials.CanShow());
  ASSERT_TRUE(interstitials.Show());
  EXPECT_TRUE(presentation_.blockerUp);
  EXPECT_TRUE(presentation_.soundPaused);
  // Checked before Settle on purpose: the shown ad is used up, and once the close is taken in the
  // next load makes this true again.
  EXPECT_FALSE(interstitials.IsInterstitialReady());
  Settle();
  EXPECT_EQ(shown, std::vector<bool>{true});
  EXPECT_FALSE(presentation_.blockerUp);
  EXPECT_FALSE(presentation_.soundPaused);
  EXPECT_EQ(Local().ShowCount(InterstitialAdsHandler::_placement), 1);
  EXPECT_TRUE(interstitials.IsInterstitialReady()) << "the next one loads after the close";
  EXPECT_FALSE(presentation_.offMainThread);
}

TEST_F(InterstitialTest, AFailedShowUnblocksAndWarns) {
  AdServiceSettings settings = InstantAds();
  settings.interstitialOutcome = LocalInterstitialOutcome::ShowFails;
  AdServices& ads = MakeAds(settings);
  Watch(ads.Interstitials());
  // Starts after MakeAds, so start-up warnings stay out of the count.
  engine::LogCapture log;
  ASSERT_TRUE(ads.Interstitials().Show());
  Settle();
  EXPECT_EQ(shown, std::vector<bool>{false});
  EXPECT_FALSE(presentation_.blockerUp);
  EXPECT_FALSE(presentation_.soundPaused);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[InterstitialAd] OnInterstitialAdShowFailedEvent:509 "), 1);
}

TEST_F(InterstitialTest, WithNoneReadyCanShowStartsALoadAndAnswersFalse) {
  AdServiceSettings settings = InstantAds();
  settings.interstitialAvailable = false;
  // Starts before MakeAds, because the load that fails runs while MakeAds settles.
  engine::LogCapture log;
  AdServices& ads = MakeAds(settings);
  InterstitialAdsHandler& interstitials = ads.Interstitials();
  EXPECT_FALSE(interstitials.ReadyMark());
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[InterstitialAd] OnInterstitialAdLoadFailedEvent:509 No fill"), 1);
  EXPECT_FALSE(interstitials.Show());
  EXPECT_FALSE(presentation_.blockerUp);
  // The refused show started another load: let it fail before fill returns, or it may find the new fill.
  Settle();

  settings.interstitialAvailable = true;
  Local().Configure(settings);
  // Fill is back, but nothing has loaded yet: this call answers false and starts the load that
  // Settle completes.
  EXPECT_FALSE(interstitials.CanShow());
  Settle();
  EXPECT_TRUE(interstitials.ReadyMark());
  EXPECT_TRUE(interstitials.CanShow());
}

TEST_F(InterstitialTest, ACappedPlacementIsRefusedOnlyWithTheCappingCheck) {
  AdServiceSettings settings = InstantAds();
  // A limit of 0 caps the placement before any show. The ad still loads, so the refusal below
  // comes from the cap and not from a missing ad.
  settings.placementLimits[InterstitialAdsHandler::_placement] = 0;
  AdServices& ads = MakeAds(settings);
  InterstitialAdsHandler& interstitials = ads.Interstitials();
  ASSERT_TRUE(interstitials.IsInterstitialReady());
  EXPECT_TRUE(interstitials.IsInterstitialPlacementCapped(InterstitialAdsHandler::_placement));
  EXPECT_FALSE(interstitials.CanShow()) << "the wrapper's start-up turns the check on";
  interstitials.Init(false);
  EXPECT_TRUE(interstitials.CanShow());
}

}  // namespace
}  // namespace freerun::shell_testing
