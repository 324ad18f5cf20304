/*
 * Passes the developer key, store id and push token to an attribution service that may be absent.
 * The last token is kept here, so one that arrives before Init is still passed on after Start.
 */
#include "shell/analytics/attribution_handler.h"

#include "engine/log.h"

namespace freerun {

namespace {
AttributionHandler* liveHandler = nullptr;
}  // namespace

AttributionHandler::AttributionHandler(AttributionService* service, std::string developerKey, std::string storeAppId)
    : service_(service), developerKey_(std::move(developerKey)), storeAppId_(std::move(storeAppId)) {
  liveHandler = this;
}

AttributionHandler::~AttributionHandler() {
  // A handler made later has already replaced the pointer, and destroying the earlier one must not
  // clear it.
  if (liveHandler == this) liveHandler = nullptr;
}

AttributionHandler* AttributionHandler::Instance() { return liveHandler; }

void AttributionHandler::Init() {
  if (!isSupportedPlatform()) {
    engine::Log::Info("[Attribution] Not supported on this device");
    return;
  }
  _inited = true;
  service_->Init(developerKey_, storeAppId_);
  service_->Start();
  SetUninstallToken();
}

void AttributionHandler::SetToken(std::string token) {
  _cachedToken = std::move(token);
  SetUninstallToken();
}

void AttributionHandler::SetUninstallToken() {
  // An empty token counts as none received yet, so Init without a token sends nothing.
  if (isSupportedPlatform() && !_cachedToken.empty()) service_->UpdateServerUninstallToken(_cachedToken);
}

}  // namespace freerun
