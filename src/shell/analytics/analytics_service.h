#pragma once
// The analytics, crash-reporting and push-messaging service as the game uses it: a start-up check that
// completes asynchronously, an application handle, events, crash keys, crash log lines, non-fatal exception
// reports, and a push token. Only its local stand-in exists here (local_analytics_service.h).

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/runtime/action_extenstions.h"

namespace freerun {

enum class DependencyStatus { Available, Unavailable };

const char* DependencyStatusName(DependencyStatus status);

class AnalyticsService {
 public:
  using Parameters = std::vector<std::pair<std::string, std::string>>;

  virtual ~AnalyticsService() = default;

  // Starts the start-up check; `onDone` is called once with its answer, on any thread.
  virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) = 0;
  // Takes the default application handle (after an available check); false when there is none.
  virtual bool OpenDefaultApp() = 0;
  virtual void DisposeApp() = 0;

  virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(std::string_view name, const Parameters& parameters) = 0;

  virtual void SetCustomKey(std::string_view key, std::string_view value) = 0;
  virtual void Log(std::string_view message) = 0;
  virtual void LogException(std::string_view message) = 0;

  virtual bool TokenRegistrationOnInitEnabled() const = 0;
  virtual void SetTokenRegistrationOnInitEnabled(bool enabled) = 0;
  // Asks for the push token; `onDone` is called once with it, on any thread.
  virtual void GetTokenAsync(std::function<void(std::string)> onDone) = 0;

  // Push messaging, raised on any thread: a new token, and the sender of a message received.
  Multicast<std::string> TokenReceived;
  Multicast<std::string> MessageReceived;
};

}  // namespace freerun
