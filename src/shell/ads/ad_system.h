#pragma once
// The ad policy: which ad, if any, the player meets around a run, and carrying the decision out. It offers
// a rewarded video for 50 coins after a run (and on the free-coins page), a coin boost before a level, and
// an interstitial during a run when the running level asks. Each flow ends by running the end action its
// caller gave, once, so that the interface can go on.

#include <string_view>

#include "foundation/runtime/action_extenstions.h"
#include "foundation/util/random.h"
#include "shell/ads/ad_presentation.h"
#include "shell/ads/interstitial_ads_handler.h"
#include "shell/ads/rewarded_video_handler.h"

namespace freerun {

class AnalyticsHandler;

enum class Decision { NONE = 0, SHOW_INTERSTITIAL = 1, SHOW_REWARD_VIDEO_DIALOG = 2, SHOW_BOOST_DIALOG = 4 };

const char* DecisionName(Decision decision);

class AdSystem {
 public:
  static constexpr int kRewardCoins = 50;

  // The arguments outlive the policy. `analytics` may be null; `random` draws the chances.
  AdSystem(RewardedVideoHandler& rewarded, InterstitialAdsHandler& interstitials, AdPresentation& presentation,
           AnalyticsHandler* analytics, Random& random);
  ~AdSystem();
  AdSystem(const AdSystem&) = delete;
  AdSystem& operator=(const AdSystem&) = delete;

  // The live policy, or null.
  static AdSystem* current();

  Decision currentDecision() const { return _currentDecision; }
  bool isDecisionNone() const { return _currentDecision == Decision::NONE; }

  // The decision after a run: the reward dialog when the chance passes and a coins video can show.
  void MakeDecision();
  // Carries out the decision in force; `actionOnEnd` runs once when its flow ends.
  void ExecuteDecision(Action actionOnEnd);
  void ForceDecisionRewardDialog() { _currentDecision = Decision::SHOW_REWARD_VIDEO_DIALOG; }
  void ForceDecisionInterstitial() { _currentDecision = Decision::SHOW_INTERSTITIAL; }
  void ClearDecision() { OnDecisionEnd(); }
  // The boost offer before a level.
  void TryShowBoostDialog(Action actionOnEnd);
  // The interstitial during a run.
  void TryShowInterstitialOnRun(Action actionOnEnd);
  // Runs the end action (guarded), forgets it and sets the decision to NONE.
  void OnDecisionEnd();

  // Percentages.
  int mainAdChance() const { return _mainAdChance; }
  int showBoostChance() const { return _showBoostChance; }
  int interstitialChanceInRun() const { return _interstitialChanceInRun; }

 private:
  // Draws 0 to 99; passes when the draw is at most `percent`.
  bool isChance(int percent);
  void ShowRewardDialog();
  void OnBoostAnswer(bool yes);
  void ShowAdErrorNotice();
  // The interface's alert with one button; the button and the back key alike close it and end the flow.
  void ShowNotice(std::string_view title, std::string_view text);
  void RewardedVideoShown(OnVideoRewardFailsReasons result);
  void InterstitialShown(bool closed);
  void SendAd(std::string_view parameter, std::string_view value);

  RewardedVideoHandler& rewarded_;
  InterstitialAdsHandler& interstitials_;
  AdPresentation& presentation_;
  AnalyticsHandler* analytics_;
  Random& random_;

  int _mainAdChance = 30;
  int _showBoostChance = 30;
  int _interstitialChanceInRun = 20;
  bool _lastTimeUserSeeRewardVideo = false;
  bool _lastTimeUserBoostCoins = false;
  Decision _currentDecision = Decision::NONE;
  Action _onDecisionEnd;

  Multicast<OnVideoRewardFailsReasons>::Subscriber rewardedShown_;
  Multicast<bool>::Subscriber interstitialShown_;
};

}  // namespace freerun
