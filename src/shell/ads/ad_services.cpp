/*
 * Builds the ad stack from the bottom up and starts it. The mediation wrapper takes ownership of
 * the service, both ad handlers work through the wrapper, and the policy works through the
 * handlers. Init comes after construction and brings up the wrapper first.
 */
#include "shell/ads/ad_services.h"

namespace freerun {

namespace {

// With any choice other than Local the result is null, and the wrapper then treats the device as
// unsupported.
std::unique_ptr<AdMediationService> ChosenService(const ServiceSettings& settings, AdPlaceholderHook* placeholder) {
  if (settings.ads.service != ServiceChoice::Local) return nullptr;
  return std::make_unique<LocalAdService>(settings.ads, placeholder);
}

}  // namespace

std::string AdApplicationKey(const ServiceSettings& settings) {
  return settings.IsMainApplication() ? settings.ads.appKeyMain : settings.ads.appKeyOther;
}

AdServices::AdServices(const ServiceSettings& settings, const AdServicesContext& context)
    : AdServices(ChosenService(settings, context.placeholder), AdApplicationKey(settings), context) {}

AdServices::AdServices(std::unique_ptr<AdMediationService> service, std::string appKey,
                       const AdServicesContext& context) {
  // Must be taken before the move below empties `service`. The pointer doesn't own the object, and
  // is null for no service or another kind.
  local_ = dynamic_cast<LocalAdService*>(service.get());
  mediation_ = std::make_unique<AdMediationHandler>(std::move(service), std::move(appKey), context.events);
  interstitials_ = std::make_unique<InterstitialAdsHandler>(*mediation_, *context.presentation);
  rewarded_ = std::make_unique<RewardedVideoHandler>(*mediation_, *context.presentation, context.events);
  policy_ = std::make_unique<AdSystem>(*rewarded_, *interstitials_, *context.presentation, context.analytics,
                                       *context.random);
}

void AdServices::Init() {
  mediation_->Init();
  if (mediation_->IsInited()) interstitials_->Init(true);
  interstitials_->LoadInterstitial();
}

}  // namespace freerun
