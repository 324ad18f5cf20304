#pragma once
// The wrapper of the install-attribution service: started once at start-up with the developer key and the
// store application id, and handed the push token for uninstall tracking whenever analytics receives a new
// one.

#include <string>

#include "shell/analytics/attribution_service.h"

namespace freerun {

class AttributionHandler {
 public:
  // `service` null: the device has no attribution service and every call does nothing.
  AttributionHandler(AttributionService* service, std::string developerKey, std::string storeAppId);
  ~AttributionHandler();
  AttributionHandler(const AttributionHandler&) = delete;
  AttributionHandler& operator=(const AttributionHandler&) = delete;

  // The live handler, or null.
  static AttributionHandler* Instance();

  bool isSupportedPlatform() const { return service_ != nullptr; }
  bool canTracking() const { return isSupportedPlatform() && _inited; }

  // Initialises and starts the service, then passes a token already received.
  void Init();
  // Stores the token and passes it on.
  void SetToken(std::string token);
  // Passes the stored token to the service, when there is one.
  void SetUninstallToken();

 private:
  AttributionService* service_;
  std::string developerKey_;
  std::string storeAppId_;
  bool _inited = false;
  std::string _cachedToken;
};

}  // namespace freerun
