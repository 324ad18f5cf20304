#include "shell/analytics/analytics_services.h"

namespace freerun {

AnalyticsServices::AnalyticsServices(const ServiceSettings& settings, const std::filesystem::path& dataFolder,
                                     MainThreadPost& post, ApplicationEventsHolder* events) {
  if (settings.attribution.service == ServiceChoice::Local) {
    localAttribution_ = std::make_unique<LocalAttributionService>(dataFolder);
  }
  if (settings.analytics.service == ServiceChoice::Local) {
    localAnalytics_ = std::make_unique<LocalAnalyticsService>(settings.analytics, dataFolder);
  }
  const AttributionServiceSettings& attribution = settings.attribution;
  attribution_ = std::make_unique<AttributionHandler>(
      localAttribution_.get(), attribution.developerKey,
      settings.IsMainApplication() ? attribution.storeIdMain : attribution.storeIdOther);
  // Made after attribution_, because it takes that wrapper's raw pointer.
  analytics_ = std::make_unique<AnalyticsHandler>(localAnalytics_.get(), post, events, attribution_.get());
}

void AnalyticsServices::Init() {
  attribution_->Init();
  analytics_->Init();
}

}  // namespace freerun
