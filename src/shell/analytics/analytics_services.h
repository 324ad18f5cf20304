#pragma once
// The application's analytics, crash-reporting and attribution stack: the services the settings choose
// (the local stand-ins, recording into the data folder, or none) and the two wrappers over them. Made
// before the save document, so a save that fails to read is reported (queued until analytics is ready).

#include <filesystem>
#include <memory>

#include "shell/analytics/analytics_handler.h"
#include "shell/analytics/attribution_handler.h"
#include "shell/analytics/local_analytics_service.h"
#include "shell/analytics/service_settings.h"

namespace freerun {

class AnalyticsServices {
 public:
  // `post` and `events` (may be null) outlive the stack.
  AnalyticsServices(const ServiceSettings& settings, const std::filesystem::path& dataFolder, MainThreadPost& post,
                    ApplicationEventsHolder* events);
  AnalyticsServices(const AnalyticsServices&) = delete;
  AnalyticsServices& operator=(const AnalyticsServices&) = delete;

  // The start-up's order: attribution, then analytics.
  void Init();

  AnalyticsHandler& Analytics() { return *analytics_; }
  AttributionHandler& Attribution() { return *attribution_; }
  // The stand-ins, when chosen.
  LocalAnalyticsService* LocalAnalytics() { return localAnalytics_.get(); }
  LocalAttributionService* LocalAttribution() { return localAttribution_.get(); }

 private:
  // The services before the wrappers: the wrappers go first, then the services' threads stop, before the
  // post they hand their continuations to goes.
  std::unique_ptr<LocalAttributionService> localAttribution_;
  std::unique_ptr<LocalAnalyticsService> localAnalytics_;
  std::unique_ptr<AttributionHandler> attribution_;
  std::unique_ptr<AnalyticsHandler> analytics_;
};

}  // namespace freerun
