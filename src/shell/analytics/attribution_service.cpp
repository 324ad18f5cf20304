/*
 * Turns each attribution call into one JSON record and does nothing else with it.
 */
#include "shell/analytics/attribution_service.h"

namespace freerun {

// An empty folder must stay an empty path, which turns recording off; joined with the file name it
// would become a relative path in the working directory.
LocalAttributionService::LocalAttributionService(const std::filesystem::path& dataFolder)
    : record_(dataFolder.empty() ? std::filesystem::path() : dataFolder / kFileName) {}

void LocalAttributionService::Init(std::string_view developerKey, std::string_view storeAppId) {
  record_.Append({{"call", "Init"}, {"developerKeyGiven", !developerKey.empty()}, {"storeAppId", storeAppId}});
}

void LocalAttributionService::Start() { record_.Append({{"call", "Start"}}); }

void LocalAttributionService::UpdateServerUninstallToken(std::string_view token) {
  record_.Append({{"call", "UninstallToken"}, {"tokenGiven", !token.empty()}});
}

}  // namespace freerun
