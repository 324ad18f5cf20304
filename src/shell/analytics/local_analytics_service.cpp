/*
 * Plays the analytics service from its settings, writing calls to the record as they come. Direct
 * calls are recorded on the caller's thread, while check answers, tokens and messages are
 * delivered from thread_, so their receivers must expect a foreign thread. The current token is
 * touched only by tasks on that thread and so needs no lock.
 */
#include "shell/analytics/local_analytics_service.h"

#include "engine/log.h"

namespace freerun {

namespace {
using Json = JsonUtils::Json;
}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
  return status == DependencyStatus::Available ? "Available" : "Unavailable";
}

LocalAnalyticsService::LocalAnalyticsService(AnalyticsServiceSettings settings, const std::filesystem::path& dataFolder)
    : settings_(settings), record_(dataFolder.empty() ? std::filesystem::path() : dataFolder / kFileName) {}

void LocalAnalyticsService::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
  // The answer is fixed by the settings before the delay starts; OpenDefaultApp later answers from
  // the same setting, so the two agree.
  const DependencyStatus status =
      settings_.checkAvailable ? DependencyStatus::Available : DependencyStatus::Unavailable;
  thread_.Post(settings_.checkDelaySeconds, [this, status, onDone = std::move(onDone)] {
    record_.Append({{"call", "Check"}, {"result", DependencyStatusName(status)}});
    if (onDone) onDone(status);
  });
}

bool LocalAnalyticsService::OpenDefaultApp() {
  record_.Append({{"call", "OpenApp"}});
  return settings_.checkAvailable;
}

void LocalAnalyticsService::DisposeApp() { record_.Append({{"call", "DisposeApp"}}); }

void LocalAnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
  record_.Append({{"call", "Collection"}, {"enabled", enabled}});
}

void LocalAnalyticsService::LogEvent(std::string_view name, const Parameters& parameters) {
  // Starts as an object so that an event without parameters records {} and not null. A parameter
  // name given twice keeps its last value.
  Json values = Json::object();
  for (const auto& [parameter, value] : parameters) values[parameter] = value;
  record_.Append({{"call", "Event"}, {"name", name}, {"parameters", std::move(values)}});
}

void LocalAnalyticsService::SetCustomKey(std::string_view key, std::string_view value) {
  record_.Append({{"call", "CrashKey"}, {"key", key}, {"value", value}});
}

void LocalAnalyticsService::Log(std::string_view message) { record_.Append({{"call", "Log"}, {"message", message}}); }

void LocalAnalyticsService::LogException(std::string_view message) {
  record_.Append({{"call", "Exception"}, {"message", message}});
}

void LocalAnalyticsService::SetTokenRegistrationOnInitEnabled(bool enabled) {
  tokenRegistrationOnInit_ = enabled;
  record_.Append({{"call", "TokenRegistrationOnInit"}, {"enabled", enabled}});
}

void LocalAnalyticsService::GetTokenAsync(std::function<void(std::string)> onDone) {
  record_.Append({{"call", "TokenRequest"}});
  // The token is read when the task runs, not when it is asked for, so a refresh that ran during
  // the delay is the one delivered.
  thread_.Post(settings_.tokenDelaySeconds, [this, onDone = std::move(onDone)] {
    if (onDone) onDone(token_);
  });
}

void LocalAnalyticsService::RefreshToken(std::string token) {
  thread_.Post(0, [this, token = std::move(token)] {
    // Stored before the event is raised, so a token request made by a subscriber gets the new
    // token.
    token_ = token;
    ActionExtenstions::InvokeSafe(TokenReceived, token_);
  });
}

void LocalAnalyticsService::ReceiveMessage(std::string sender) {
  thread_.Post(0, [this, sender = std::move(sender)] { ActionExtenstions::InvokeSafe(MessageReceived, sender); });
}

}  // namespace freerun
