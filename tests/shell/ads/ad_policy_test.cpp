// The ad policy over the real handlers and the local ad service: its chances at every roll, each flow's end
// action run exactly once, the reward dialog, the boost offer and the in-run interstitial, and the "AD"
// events they record.

#include <stdexcept>

#include "ads_test_support.h"

namespace freerun::shell_testing {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using Strings = std::vector<std::string>;

class AdPolicyTest : public AdsTest {
 protected:
  AdSystem& Policy() { return ads_->Policy(); }
  // The next chance the policy draws is `roll`.
  void NextRoll(int roll) { random_ = Random(SeedForRoll(roll)); }
  Action CountEnds() {
    return Action([this] { ++ends; });
  }
  int ends = 0;
};

TEST_F(AdPolicyTest, TheDecisionAfterARunOffersTheRewardDialogAtRollsUpTo30) {
  MakeAnalytics();
  MakeAds(InstantAds(), &analytics_->Analytics());
  // Trying each of the 100 rolls makes the chance exact, with no statistics needed.
  for (int roll = 0; roll < 100; ++roll) {
    SCOPED_TRACE(roll);
    ends = 0;
    NextRoll(roll);
    Policy().MakeDecision();
    // The limit itself counts as a win: with a chance of 30, rolls 0 to 30 offer the dialog, which
    // is 31 of 100. The totals after the loop rest on this.
    const bool offered = roll <= Policy().mainAdChance();
    EXPECT_EQ(Policy().currentDecision(), offered ? Decision::SHOW_REWARD_VIDEO_DIALOG : Decision::NONE);
    Policy().ExecuteDecision(CountEnds());
    EXPECT_EQ(presentation_.HasQuestion(), offered);
    if (offered) {
      EXPECT_EQ(ends, 0);
      presentation_.Answer(false);
      EXPECT_FALSE(presentation_.popupOpen);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Policy().isDecisionNone());
    // The flow has ended already, so clearing the decision must not run its end action again.
    Policy().ClearDecision();
    EXPECT_EQ(ends, 1);
  }
  ASSERT_EQ(presentation_.alerts.size(), 31u);
  EXPECT_EQ(Texts(presentation_.alerts[0]),
            (Strings{"<tapjoy_get>", "<store_getfree_video_text>", "<ctrl_ok>", "<ctrl_cancel>"}));
  EXPECT_EQ(AdEvents(), Pairs(31, {"RewardD", "False"}));
}

TEST_F(AdPolicyTest, NoRewardDialogWithoutAVideo) {
  AdServiceSettings settings = InstantAds();
  settings.rewardedAvailable = false;
  MakeAds(settings);
  // Roll 0 would win, so the missing video is the only reason for no offer.
  NextRoll(0);
  Policy().MakeDecision();
  EXPECT_EQ(Policy().currentDecision(), Decision::NONE);
}

TEST_F(AdPolicyTest, TheBoostIsOfferedAtRollsUpTo30) {
  MakeAds();
  for (int roll = 0; roll < 100; ++roll) {
    SCOPED_TRACE(roll);
    ends = 0;
    NextRoll(roll);
    Policy().TryShowBoostDialog(CountEnds());
    const bool offered = roll <= Policy().showBoostChance();
    EXPECT_EQ(presentation_.HasQuestion(), offered);
    if (offered) {
      EXPECT_EQ(Policy().currentDecision(), Decision::SHOW_BOOST_DIALOG);
      EXPECT_EQ(presentation_.boosts.back(), BoostDialogType::BOOST);
      EXPECT_EQ(ends, 0);
      // Declining leaves the next offer to its roll as before. Accepting doesn't, as later tests
      // show.
      presentation_.Answer(false);
    }
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Policy().isDecisionNone());
  }
  EXPECT_EQ(presentation_.boosts.size(), 31u);
}

TEST_F(AdPolicyTest, TheInterstitialDuringARunShowsAtRollsUpTo20AndEndsWhenItCloses) {
  MakeAds();
  int shows = 0;
  for (int roll = 0; roll < 100; ++roll) {
    SCOPED_TRACE(roll);
    ends = 0;
    // Puts another decision in force beforehand, so that a losing roll can be seen to leave it
    // alone.
    Policy().ForceDecisionRewardDialog();
    NextRoll(roll);
    Policy().TryShowInterstitialOnRun(CountEnds());
    if (roll <= Policy().interstitialChanceInRun()) {
      ++shows;
      EXPECT_EQ(Policy().currentDecision(), Decision::SHOW_INTERSTITIAL);
      EXPECT_TRUE(presentation_.blockerUp);
      EXPECT_EQ(ends, 0);
      // The flow stays open until the service's close arrives, and that is also when the blocker
      // goes down.
      Settle();
      EXPECT_FALSE(presentation_.blockerUp);
      EXPECT_TRUE(Policy().isDecisionNone());
    } else {
      // At once, and the decision in force stays.
      EXPECT_EQ(Policy().currentDecision(), Decision::SHOW_REWARD_VIDEO_DIALOG);
    }
    EXPECT_EQ(ends, 1);
    // Gives any late event the chance to run the end action a second time.
    Settle();
    EXPECT_EQ(ends, 1);
  }
  // Rolls 0 to 20 win, which makes 21, and the service counted the same number of shows.
  EXPECT_EQ(shows, 21);
  EXPECT_EQ(Local().ShowCount(InterstitialAdsHandler::_placement), 21);
}

TEST_F(AdPolicyTest, AnInterstitialThatFailsToShowEndsItsFlowToo) {
  AdServiceSettings settings = InstantAds();
  settings.interstitialOutcome = LocalInterstitialOutcome::ShowFails;
  MakeAds(settings);
  // The highest roll that still wins at a chance of 20.
  NextRoll(20);
  Policy().TryShowInterstitialOnRun(CountEnds());
  // The failure comes as an event from the service, so the flow is still open right after the
  // call.
  EXPECT_EQ(ends, 0);
  Settle();
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(presentation_.blockerUp);
  // Without one ready the flow ends at once.
  Policy().ForceDecisionInterstitial();
  Policy().ExecuteDecision(CountEnds());
  EXPECT_EQ(ends, 2);
}

TEST_F(AdPolicyTest, AnAcceptedRewardDialogPaysCongratulatesAndEndsOnce) {
  MakeAnalytics();
  MakeAds(InstantAds(), &analytics_->Analytics());
  NextRoll(30);
  Policy().MakeDecision();
  Policy().ExecuteDecision(CountEnds());
  // Accepting starts the video. The blocker stays up until its result is in.
  presentation_.Answer(true);
  EXPECT_TRUE(presentation_.blockerUp);
  Settle();
  EXPECT_EQ(Coins(), 50);
  // The congratulations: the interface's alert with one button, open until the player answers it.
  ASSERT_EQ(presentation_.alerts.size(), 2u);
  EXPECT_EQ(Texts(presentation_.alerts[1]),
            (Strings{"<store_congrats_title>", "<store_congrats_text>", "<ctrl_ok>", ""}));
  EXPECT_FALSE(presentation_.blockerUp);
  // More frames alone must not close the congratulations or end the flow; only the player's answer
  // does.
  Settle();
  EXPECT_TRUE(presentation_.popupOpen);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(Policy().currentDecision(), Decision::SHOW_REWARD_VIDEO_DIALOG);
  presentation_.Answer(true);
  EXPECT_FALSE(presentation_.popupOpen);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(Policy().isDecisionNone());
  EXPECT_EQ(AdEvents(), (Pairs{{"RewardD", "True"}, {"Reward", "Coins"}}));

  // No boost offer right after, whatever the roll, and nothing drawn; the offer after that rolls again.
  NextRoll(0);
  // A copy of the generator. Comparing it with the original afterwards shows whether the policy
  // has drawn a number.
  const Random before = random_;
  Policy().TryShowBoostDialog(CountEnds());
  // One end from the reward flow and one from this call, which ended at once without an offer.
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(presentation_.boosts.empty());
  EXPECT_TRUE(random_ == before);
  // The skipped offer drew nothing, so the winning roll 0 is still next and this call shows the
  // dialog.
  Policy().TryShowBoostDialog(CountEnds());
  EXPECT_FALSE(random_ == before);
  EXPECT_EQ(presentation_.boosts.size(), 1u);
}

// One way for an accepted video to bring no reward. The name also becomes part of the test's name,
// so it must be unique and made of letters, digits and underscores.
struct FailedVideo {
  const char* name;
  LocalRewardedOutcome outcome;
  bool available;
  double wait;  // seconds of game time until the failure
  bool byBackKey;  // the notice is left with the back key, else with its button
};

// GoogleTest finds this by the argument's namespace and prints the name in place of the raw bytes.
void PrintTo(const FailedVideo& c, std::ostream* os) { *os << c.name; }

class AdPolicyFailures : public AdPolicyTest, public ::testing::WithParamInterface<FailedVideo> {};

TEST_P(AdPolicyFailures, GiveTheErrorNoticeAndEndOnce) {
  const FailedVideo& c = GetParam();
  AdServiceSettings settings = InstantAds();
  settings.rewardedOutcome = c.outcome;
  AdServices& ads = MakeAds(settings);
  Policy().ForceDecisionRewardDialog();
  Policy().ExecuteDecision(CountEnds());
  // Changed only once the dialog is open. With no video from the start, the CannotStart case would
  // not test what accepting does when the video has gone in the meantime.
  settings.rewardedAvailable = c.available;
  Local().Configure(settings);
  presentation_.Answer(true);
  Settle();
  // Two of the cases become failures only after 5 seconds of game time; for the others the wait is
  // 0.
  Wait(c.wait);
  // The first alert is the dialog that was accepted, the second the error notice.
  ASSERT_EQ(presentation_.alerts.size(), 2u);
  EXPECT_EQ(Texts(presentation_.alerts[1]),
            (Strings{"<store_getfree_video_error_title>", "<store_getfree_video_error_text>", "<ctrl_ok>", ""}));
  EXPECT_EQ(ends, 0);
  if (c.byBackKey) {
    presentation_.Dismiss();
  } else {
    presentation_.Answer(true);
  }
  EXPECT_FALSE(presentation_.popupOpen);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(Policy().isDecisionNone());
  EXPECT_FALSE(presentation_.blockerUp);
  EXPECT_FALSE(presentation_.soundPaused);
  EXPECT_EQ(Coins(), 0);
  // A reward that still comes is paid, and the ended flow stays ended.
  if (c.outcome == LocalRewardedOutcome::CloseOnly) {
    // The reward arrives after the flow has given up. The coins are paid, but no new alert opens
    // and the end action doesn't run again.
    Local().Report(LocalAdEvent::Rewarded);
    Settle();
    EXPECT_EQ(Coins(), 50);
    EXPECT_EQ(presentation_.alerts.size(), 2u);
    EXPECT_EQ(ends, 1);
  }
  EXPECT_FALSE(ads.Rewarded().IsSoundMuted());
}

// CannotStart has an outcome that would pay, but its video is unavailable, so the show never gets
// that far.
INSTANTIATE_TEST_SUITE_P(
    Videos, AdPolicyFailures,
    ::testing::Values(
        FailedVideo{"ShowFails", LocalRewardedOutcome::ShowFails, true, 0, false},
        FailedVideo{"NeverOpens", LocalRewardedOutcome::NeverOpens, true, 5, true},
        FailedVideo{"CloseOnly", LocalRewardedOutcome::CloseOnly, true, 5, false},
        FailedVideo{"CannotStart", LocalRewardedOutcome::RewardThenClose, false, 0, true}),
    [](const ::testing::TestParamInfo<FailedVideo>& info) { return std::string(info.param.name); });

TEST_F(AdPolicyTest, AnAcceptedBoostConfirmsAndTheNextOfferSkipsTheRoll) {
  MakeAnalytics();
  MakeAds(InstantAds(), &analytics_->Analytics());
  NextRoll(30);
  Policy().TryShowBoostDialog(CountEnds());
  presentation_.Answer(true);
  Settle();
  EXPECT_EQ(CoinsSystem::CurrentType, CoinsSystemType::CST_AFTER_VIDEO);
  ASSERT_EQ(presentation_.boosts, (std::vector<BoostDialogType>{BoostDialogType::BOOST, BoostDialogType::AFTER_BOOST}));
  // The boost is already in force, but the flow waits for the confirmation dialog to be answered.
  EXPECT_EQ(ends, 0);
  presentation_.Answer(true);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(presentation_.popupOpen);
  EXPECT_EQ(AdEvents(), (Pairs{{"BoostD", "True"}, {"Reward", "Boost"}}));

  // The next offer comes without a roll; declining it ends the flow and records it.
  NextRoll(99);
  const Random before = random_;
  Policy().TryShowBoostDialog(CountEnds());
  EXPECT_TRUE(random_ == before);
  ASSERT_EQ(presentation_.boosts.size(), 3u);
  presentation_.Answer(false);
  EXPECT_EQ(ends, 2);
  EXPECT_EQ(AdEvents().back(), (std::pair<std::string, std::string>{"BoostD", "False"}));
  // And the one after rolls again.
  Policy().TryShowBoostDialog(CountEnds());
  // The 99 is still unused. It is drawn now and loses, so the flow ends at once and the count
  // reaches 3.
  EXPECT_FALSE(random_ == before);
  EXPECT_EQ(ends, 3);
}

TEST_F(AdPolicyTest, AfterABoostACappedPlacementOffersNothing) {
  AdServiceSettings settings = InstantAds();
  // The single show allowed is spent by the first boost. The next offer would come without a roll,
  // but the cap still stops it.
  settings.placementLimits[RewardedVideoHandler::placmentBoostTrackCoins] = 1;
  MakeAds(settings);
  NextRoll(0);
  Policy().TryShowBoostDialog(CountEnds());
  presentation_.Answer(true);
  Settle();
  presentation_.Answer(true);
  ASSERT_EQ(ends, 1);
  Policy().TryShowBoostDialog(CountEnds());
  EXPECT_EQ(ends, 2);
  // Both dialogs belong to the first flow: the offer and its confirmation.
  EXPECT_EQ(presentation_.boosts.size(), 2u);
}

TEST_F(AdPolicyTest, EndActionsRunGuardedOnceAndMayStartTheNextFlow) {
  MakeAds();
  engine::LogCapture log;
  // No decision is in force, so the end action runs within this call. Its exception has to be
  // caught and logged there, or it would reach the test.
  Policy().ExecuteDecision(Action([] { throw std::runtime_error("end action failed"); }));
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "end action failed"), 1);
  EXPECT_TRUE(Policy().isDecisionNone());

  // The end of one flow offers the boost: the boost keeps its own end action.
  NextRoll(0);
  Policy().ForceDecisionRewardDialog();
  Policy().ExecuteDecision(Action([this] {
    ++ends;
    // Seeded again inside the action, so the boost's roll is 0 whatever was drawn before it.
    random_ = Random(SeedForRoll(0));
    Policy().TryShowBoostDialog(CountEnds());
  }));
  presentation_.Answer(false);
  // Only the outer action has counted so far. The policy must let go of the old flow before it
  // runs the end action; clearing afterwards would wipe out the boost's decision and its own end
  // action.
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Policy().currentDecision(), Decision::SHOW_BOOST_DIALOG);
  presentation_.Answer(false);
  EXPECT_EQ(ends, 2);
}

}  // namespace
}  // namespace freerun::shell_testing
