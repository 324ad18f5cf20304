#pragma once
// Loads interstitials on the placement "adInterstitial", answers whether one can show, shows it (blocking
// the interface and pausing all sound) and reports its end: true when it closed, false when it failed to
// show. A new one is loaded after each close.

#include "foundation/runtime/action_extenstions.h"
#include "shell/ads/ad_mediation_handler.h"
#include "shell/ads/ad_presentation.h"

namespace freerun {

class InterstitialAdsHandler {
 public:
  static constexpr const char* _placement = "adInterstitial";

  // The arguments outlive the handler.
  InterstitialAdsHandler(AdMediationHandler& mediation, AdPresentation& presentation);
  ~InterstitialAdsHandler();
  InterstitialAdsHandler(const InterstitialAdsHandler&) = delete;
  InterstitialAdsHandler& operator=(const InterstitialAdsHandler&) = delete;

  // The live handler, or null.
  static InterstitialAdsHandler* Instance();

  // Turns the capping check on (the wrapper's start-up) or off.
  void Init(bool checkCapped) { _checkCapped = checkCapped; }
  void LoadInterstitial() { mediation_.LoadInterstitial(); }
  // One is ready and, with the capping check on, the placement is not capped. None ready starts a load.
  bool CanShow();
  // Shows a ready one; none ready starts a load and gives false.
  bool Show();
  bool IsInterstitialReady() { return mediation_.IsInterstitialReady(); }
  bool IsInterstitialPlacementCapped(std::string_view placement) {
    return mediation_.IsInterstitialPlacementCapped(placement);
  }

  Multicast<bool> OnVideoShown;

  bool ReadyMark() const { return _interstitialAdsReady; }

 private:
  void OnReady();
  void OnLoadFailed(const AdServiceError& error);
  void OnShown();
  void OnShowFailed(const AdServiceError& error);
  void OnClosed();

  AdMediationHandler& mediation_;
  AdPresentation& presentation_;
  bool _checkCapped = false;
  // Follows the service's reports; the decisions ask the service itself.
  bool _interstitialAdsReady = false;
  Action onReady_, onShown_, onClosed_;
  Multicast<AdServiceError>::Subscriber onLoadFailed_, onShowFailed_;
};

}  // namespace freerun
