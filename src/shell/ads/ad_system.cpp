/*
 * Runs one ad flow at a time from a decision to its end action. A flow stores the caller's action
 * in _onDecisionEnd, then opens a popup or an ad and returns; the answer or the ad's report comes
 * back later through a callback. Such a callback either opens the next popup or calls
 * OnDecisionEnd, which closes the flow. _currentDecision stays set in between, since
 * RewardedVideoShown reads it to tell a coins video from a boost. Two flags carry the outcome of
 * one flow into the next boost offer.
 */
#include "shell/ads/ad_system.h"

#include "engine/log.h"
#include "shell/analytics/analytics_handler.h"

namespace freerun {

namespace {
AdSystem* livePolicy = nullptr;
constexpr const char* kAdEvent = "AD";
}  // namespace

const char* DecisionName(Decision decision) {
  switch (decision) {
    case Decision::NONE:
      return "NONE";
    case Decision::SHOW_INTERSTITIAL:
      return "SHOW_INTERSTITIAL";
    case Decision::SHOW_REWARD_VIDEO_DIALOG:
      return "SHOW_REWARD_VIDEO_DIALOG";
    case Decision::SHOW_BOOST_DIALOG:
      return "SHOW_BOOST_DIALOG";
  }
  return "?";
}

AdSystem::AdSystem(RewardedVideoHandler& rewarded, InterstitialAdsHandler& interstitials, AdPresentation& presentation,
                   AnalyticsHandler* analytics, Random& random)
    : rewarded_(rewarded),
      interstitials_(interstitials),
      presentation_(presentation),
      analytics_(analytics),
      random_(random) {
  livePolicy = this;
  // The subscribers capture this and are kept as members, so the destructor can take the same ones
  // off both handlers before the policy is gone.
  rewardedShown_ = [this](OnVideoRewardFailsReasons result) { RewardedVideoShown(result); };
  interstitialShown_ = [this](bool closed) { InterstitialShown(closed); };
  rewarded_.OnVideoShown += rewardedShown_;
  interstitials_.OnVideoShown += interstitialShown_;
}

AdSystem::~AdSystem() {
  rewarded_.OnVideoShown -= rewardedShown_;
  interstitials_.OnVideoShown -= interstitialShown_;
  // Cleared only if it still points here: a policy made later has already replaced the pointer and
  // must stay current.
  if (livePolicy == this) livePolicy = nullptr;
}

AdSystem* AdSystem::current() { return livePolicy; }

bool AdSystem::isChance(int percent) { return random_.NextInt(0, 100) <= percent; }

void AdSystem::SendAd(std::string_view parameter, std::string_view value) {
  if (analytics_) analytics_->AnalyticLogEvent(kAdEvent, parameter, value);
}

void AdSystem::OnDecisionEnd() {
  // The bookkeeping comes first, so an end action that starts the next flow keeps that flow's end action.
  const Action onEnd = std::move(_onDecisionEnd);
  // A move need not leave its source empty, so the member is cleared by hand. Otherwise a second
  // call could run the same end action again.
  _onDecisionEnd = nullptr;
  _currentDecision = Decision::NONE;
  ActionExtenstions::InvokeSafe(onEnd);
}

// The draw comes first, so the handler is asked about a coins video only when the chance passes.
// The result is either NONE or the reward dialog; the other decisions are set elsewhere.
void AdSystem::MakeDecision() {
  _currentDecision = Decision::NONE;
  if (!isChance(_mainAdChance)) return;
  if (rewarded_.CanShowCoinsByVideo()) _currentDecision = Decision::SHOW_REWARD_VIDEO_DIALOG;
}

void AdSystem::ExecuteDecision(Action actionOnEnd) {
  // Stored before the switch because some branches end the flow at once, and OnDecisionEnd must
  // find the new action. An action still waiting here is replaced without being run.
  _onDecisionEnd = std::move(actionOnEnd);
  switch (_currentDecision) {
    case Decision::NONE:
      OnDecisionEnd();
      break;
    case Decision::SHOW_INTERSTITIAL:
      // When it shows, the flow ends with its report (InterstitialShown).
      if (!interstitials_.Show()) OnDecisionEnd();
      break;
    case Decision::SHOW_REWARD_VIDEO_DIALOG:
      ShowRewardDialog();
      break;
    case Decision::SHOW_BOOST_DIALOG:
      // A boost offer is under way: its end runs the new end action.
      break;
  }
}

void AdSystem::ShowRewardDialog() {
  AlertPopupRequest request{presentation_.Translate("tapjoy_get"), presentation_.Translate("store_getfree_video_text"),
                            presentation_.Translate("ctrl_ok"), presentation_.Translate("ctrl_cancel")};
  presentation_.ShowAlertPopup(request, [this](bool confirmed) {
    // ClosePopup doesn't say which popup it means, so it comes before anything that may open
    // another, such as the error notice or the caller's end action.
    presentation_.ClosePopup();
    if (!confirmed) {
      SendAd("RewardD", "False");
      OnDecisionEnd();
      return;
    }
    SendAd("RewardD", "True");
    // When it starts, the flow waits for the video's result.
    if (!rewarded_.ShowVideoAndGiveCoins(kRewardCoins)) ShowAdErrorNotice();
  });
}

void AdSystem::TryShowBoostDialog(Action actionOnEnd) {
  _onDecisionEnd = std::move(actionOnEnd);
  // A coins video was watched since the last offer, so this one offer is passed over. Clearing the
  // flag lets the next call go on to the chance.
  if (_lastTimeUserSeeRewardVideo) {
    _lastTimeUserSeeRewardVideo = false;
    OnDecisionEnd();
    return;
  }
  // After a completed boost video the offer skips the draw. Otherwise, with the chance at 30, a
  // draw of 45 ends the flow here and a draw of 12 goes on.
  if (!_lastTimeUserBoostCoins && !isChance(_showBoostChance)) {
    OnDecisionEnd();
    return;
  }
  // Used up even if no boost video can show below, so the next offer depends on the draw again.
  _lastTimeUserBoostCoins = false;
  if (!rewarded_.CanShowCoinsBoost()) {
    OnDecisionEnd();
    return;
  }
  _currentDecision = Decision::SHOW_BOOST_DIALOG;
  presentation_.ShowBoostPopup(BoostDialogType::BOOST, [this](bool yes) { OnBoostAnswer(yes); });
}

void AdSystem::OnBoostAnswer(bool yes) {
  presentation_.ClosePopup();
  if (!yes) {
    SendAd("BoostD", "False");
    OnDecisionEnd();
    return;
  }
  SendAd("BoostD", "True");
  if (!rewarded_.ShowVideoAndBoostCoins()) ShowAdErrorNotice();
}

// When refused, the action runs directly and neither the stored end action nor the decision is
// touched. The chance is drawn first because CanShow may start a load as a side effect.
void AdSystem::TryShowInterstitialOnRun(Action actionOnEnd) {
  if (!isChance(_interstitialChanceInRun) || !interstitials_.CanShow()) {
    ActionExtenstions::InvokeSafe(actionOnEnd);
    return;
  }
  _currentDecision = Decision::SHOW_INTERSTITIAL;
  // Show checks readiness again; if the ad is no longer ready, ExecuteDecision ends the flow at
  // once and the caller still goes on.
  ExecuteDecision(std::move(actionOnEnd));
}

void AdSystem::ShowNotice(std::string_view title, std::string_view text) {
  // In the game's window, so the frame loop runs on while it is open. The back key answers it too (as no).
  const AlertPopupRequest request{presentation_.Translate(title), presentation_.Translate(text),
                                  presentation_.Translate("ctrl_ok"), ""};
  presentation_.ShowAlertPopup(request, [this](bool) {
    presentation_.ClosePopup();
    OnDecisionEnd();
  });
}

void AdSystem::ShowAdErrorNotice() {
  ShowNotice("store_getfree_video_error_title", "store_getfree_video_error_text");
}

void AdSystem::RewardedVideoShown(OnVideoRewardFailsReasons result) {
  engine::Log::Info(std::string("RewardedVideoShown ") + OnVideoRewardFailsReasonsName(result) + " " +
                    DecisionName(_currentDecision));
  if (result != OnVideoRewardFailsReasons::None) {
    // The decision stays in force while the notice is open; answering the notice ends the flow.
    ShowAdErrorNotice();
    return;
  }
  switch (_currentDecision) {
    case Decision::SHOW_BOOST_DIALOG:
      presentation_.ShowBoostPopup(BoostDialogType::AFTER_BOOST, [this](bool) {
        presentation_.ClosePopup();
        OnDecisionEnd();
      });
      SendAd("Reward", "Boost");
      // Makes the next TryShowBoostDialog go past its draw.
      _lastTimeUserBoostCoins = true;
      break;
    case Decision::SHOW_REWARD_VIDEO_DIALOG:
      ShowNotice("store_congrats_title", "store_congrats_text");
      SendAd("Reward", "Coins");
      // Makes the next TryShowBoostDialog end without an offer.
      _lastTimeUserSeeRewardVideo = true;
      break;
    default:
      break;
  }
}

// A failed show ends the flow just as a closed ad does, so the caller goes on either way and the
// flag isn't needed.
void AdSystem::InterstitialShown(bool) { OnDecisionEnd(); }

}  // namespace freerun
