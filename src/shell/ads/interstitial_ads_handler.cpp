/*
 * Shows interstitials through the mediation wrapper and keeps the game blocked and silent
 * meanwhile. Show puts up the blocker and pauses the sound; OnClosed or OnShowFailed undoes both
 * and tells the OnVideoShown listeners how it ended. Loads are asked for after a close, and
 * whenever CanShow or Show finds nothing ready. Readiness is asked of the wrapper each time, while
 * _interstitialAdsReady only follows the reports.
 */
#include "shell/ads/interstitial_ads_handler.h"

#include "engine/log.h"

namespace freerun {

namespace {
InterstitialAdsHandler* liveHandler = nullptr;

std::string Describe(const AdServiceError& error) { return std::to_string(error.code) + " " + error.description; }
}  // namespace

InterstitialAdsHandler::InterstitialAdsHandler(AdMediationHandler& mediation, AdPresentation& presentation)
    : mediation_(mediation), presentation_(presentation) {
  liveHandler = this;
  onClosed_ = Action([this] { OnClosed(); });
  onReady_ = Action([this] { OnReady(); });
  onShown_ = Action([this] { OnShown(); });
  onShowFailed_ = [this](AdServiceError error) { OnShowFailed(error); };
  onLoadFailed_ = [this](AdServiceError error) { OnLoadFailed(error); };
  mediation_.OnInterstitialAdClosedEvent += onClosed_;
  mediation_.OnInterstitialAdReadyEvent += onReady_;
  mediation_.OnInterstitialAdShowSucceededEvent += onShown_;
  mediation_.OnInterstitialAdShowFailedEvent += onShowFailed_;
  mediation_.OnInterstitialAdLoadFailedEvent += onLoadFailed_;
}

InterstitialAdsHandler::~InterstitialAdsHandler() {
  mediation_.OnInterstitialAdClosedEvent -= onClosed_;
  mediation_.OnInterstitialAdReadyEvent -= onReady_;
  mediation_.OnInterstitialAdShowSucceededEvent -= onShown_;
  mediation_.OnInterstitialAdShowFailedEvent -= onShowFailed_;
  mediation_.OnInterstitialAdLoadFailedEvent -= onLoadFailed_;
  if (liveHandler == this) liveHandler = nullptr;
}

InterstitialAdsHandler* InterstitialAdsHandler::Instance() { return liveHandler; }

// Not a pure question: with nothing ready it starts a load and answers false, so a later call may
// succeed. A capped placement answers false without a load, as the ad is already there.
bool InterstitialAdsHandler::CanShow() {
  if (mediation_.IsInterstitialReady()) return !(_checkCapped && mediation_.IsInterstitialPlacementCapped(_placement));
  LoadInterstitial();
  return false;
}

bool InterstitialAdsHandler::Show() {
  if (mediation_.isSupportedPlatform() && mediation_.IsInterstitialReady()) {
    // The wrapper delivers the show reports in a later frame, so the blocker and the pause are in
    // place before a report can undo them.
    mediation_.ShowInterstitial(_placement);
    presentation_.ShowBlocker();
    presentation_.PauseAllSound();
    return true;
  }
  if (!mediation_.IsInterstitialReady()) LoadInterstitial();
  return false;
}

void InterstitialAdsHandler::OnReady() {
  _interstitialAdsReady = true;
  engine::Log::Info("[InterstitialAd] OnInterstitialAdReadyEvent");
}

void InterstitialAdsHandler::OnLoadFailed(const AdServiceError& error) {
  _interstitialAdsReady = false;
  engine::Log::Warning("[InterstitialAd] OnInterstitialAdLoadFailedEvent:" + Describe(error));
}

void InterstitialAdsHandler::OnShown() {
  _interstitialAdsReady = false;
  engine::Log::Info("[InterstitialAd] OnInterstitialAdShowSucceededEvent");
}

void InterstitialAdsHandler::OnShowFailed(const AdServiceError& error) {
  // Listeners hear of the failure while the blocker is still up and the sound still paused. No
  // load starts here; the next CanShow or Show that finds nothing ready asks for one.
  ActionExtenstions::InvokeSafe(OnVideoShown, false);
  presentation_.RemoveBlocker();
  presentation_.ResumeAllSound();
  engine::Log::Warning("[InterstitialAd] OnInterstitialAdShowFailedEvent:" + Describe(error));
}

void InterstitialAdsHandler::OnClosed() {
  _interstitialAdsReady = false;
  ActionExtenstions::InvokeSafe(OnVideoShown, true);
  presentation_.RemoveBlocker();
  presentation_.ResumeAllSound();
  // Fetches the next ad right after this one closes, giving it time to load before the next
  // CanShow.
  LoadInterstitial();
  engine::Log::Info("[InterstitialAd] OnInterstitialAdClosedEvent");
}

}  // namespace freerun
