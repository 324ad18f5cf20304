#pragma once
// The local stand-in of the analytics service: its start-up check and token request complete on its own
// thread after the set delays, and every call it gets is recorded as one line of "Analytics.jsonl" in the
// data folder:
//
//   {"call":"Event","name":"Track","parameters":{"DOWNTOWN_STORY_01":"Start"}}
//   {"call":"CrashKey","key":"Track","value":"DOWNTOWN_STORY_01.xml"}
//   {"call":"Log","message":"..."}   {"call":"Exception","message":"Error read data: ..."}
//
// and "Check", "OpenApp", "DisposeApp", "Collection", "TokenRegistrationOnInit", "TokenRequest". Push tokens
// are not recorded.

#include <atomic>
#include <filesystem>
#include <string>

#include "shell/analytics/analytics_service.h"
#include "shell/analytics/json_lines_file.h"
#include "shell/analytics/service_settings.h"
#include "shell/analytics/service_thread.h"

namespace freerun {

class LocalAnalyticsService final : public AnalyticsService {
 public:
  static constexpr const char* kFileName = "Analytics.jsonl";

  // Records into `dataFolder`/Analytics.jsonl; nowhere without a folder.
  LocalAnalyticsService(AnalyticsServiceSettings settings, const std::filesystem::path& dataFolder);

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override;
  bool OpenDefaultApp() override;
  void DisposeApp() override;
  void SetAnalyticsCollectionEnabled(bool enabled) override;
  void LogEvent(std::string_view name, const Parameters& parameters) override;
  void SetCustomKey(std::string_view key, std::string_view value) override;
  void Log(std::string_view message) override;
  void LogException(std::string_view message) override;
  bool TokenRegistrationOnInitEnabled() const override { return tokenRegistrationOnInit_; }
  void SetTokenRegistrationOnInitEnabled(bool enabled) override;
  void GetTokenAsync(std::function<void(std::string)> onDone) override;

  // The service issues a new push token (as after a refresh) and raises TokenReceived from its thread.
  void RefreshToken(std::string token);
  // A push message from `sender` arrives on the service's thread.
  void ReceiveMessage(std::string sender);

  // Waits until the service's thread has done everything asked of it so far.
  bool WaitIdle() { return thread_.WaitIdle(); }
  const std::filesystem::path& RecordPath() const { return record_.Path(); }

 private:
  AnalyticsServiceSettings settings_;
  JsonLinesFile record_;
  std::atomic<bool> tokenRegistrationOnInit_ = true;
  std::string token_ = "local-push-token-1";  // the service's thread only
  ServiceThread thread_;                      // last: stops before the rest goes
};

}  // namespace freerun
