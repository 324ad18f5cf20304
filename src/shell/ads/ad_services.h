#pragma once
// The application's ad stack: the ad-mediation wrapper over the service the settings choose (the local
// stand-in or none), the rewarded-video and interstitial handlers, and the ad policy, made together on the
// main thread and dropped together.

#include <memory>

#include "shell/ads/ad_mediation_handler.h"
#include "shell/ads/ad_system.h"
#include "shell/ads/interstitial_ads_handler.h"
#include "shell/ads/local_ad_service.h"
#include "shell/ads/rewarded_video_handler.h"
#include "shell/analytics/service_settings.h"

namespace freerun {

// What the ad stack uses around it; each outlives the stack. Only `presentation` and `random` are required.
struct AdServicesContext {
  AdPresentation* presentation = nullptr;
  Random* random = nullptr;
  AnalyticsHandler* analytics = nullptr;
  ApplicationEventsHolder* events = nullptr;
  // Told when the local service's placeholder video starts and ends.
  AdPlaceholderHook* placeholder = nullptr;
};

class AdServices {
 public:
  // The service the settings choose, with the application key that fits the application identifier.
  AdServices(const ServiceSettings& settings, const AdServicesContext& context);
  // A given service (null: none).
  AdServices(std::unique_ptr<AdMediationService> service, std::string appKey, const AdServicesContext& context);
  AdServices(const AdServices&) = delete;
  AdServices& operator=(const AdServices&) = delete;

  // The start-up step: the wrapper's initialisation (with the interstitial capping check on), then the
  // first interstitial load.
  void Init();

  AdMediationHandler& Mediation() { return *mediation_; }
  RewardedVideoHandler& Rewarded() { return *rewarded_; }
  InterstitialAdsHandler& Interstitials() { return *interstitials_; }
  AdSystem& Policy() { return *policy_; }
  // The stand-in, when it is the service.
  LocalAdService* Local() { return local_; }

 private:
  LocalAdService* local_ = nullptr;
  // In the order they use each other; they go in reverse.
  std::unique_ptr<AdMediationHandler> mediation_;
  std::unique_ptr<InterstitialAdsHandler> interstitials_;
  std::unique_ptr<RewardedVideoHandler> rewarded_;
  std::unique_ptr<AdSystem> policy_;
};

// The application key for this application identifier (a secret).
std::string AdApplicationKey(const ServiceSettings& settings);

}  // namespace freerun
