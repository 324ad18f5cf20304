#pragma once
// The wrapper of the analytics, crash-reporting and push-messaging service. The service is ready only
// after its asynchronous start-up check: until then crash keys, crash log lines and exception reports wait
// in AnalyticsUnsentData and are sent, in order, once the check has completed; analytics events made before
// then are dropped. The queue goes to the service whatever the check answers; a check that does not answer
// "available" only leaves the service without its application handle (no collection, no push token, no
// memory key), and later calls still go to it. A device without the service has no analytics: every call
// does nothing.
//
// State is touched on the main thread only: the service's continuations and push events come back through
// the main-thread post.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/runtime/action_extenstions.h"
#include "shell/analytics/analytics_service.h"
#include "shell/analytics/main_thread_post.h"

namespace freerun {

class ApplicationEventsHolder;
class AttributionHandler;

class IAnalyticsHandler {
 public:
  virtual ~IAnalyticsHandler() = default;
  virtual void Init() = 0;
  virtual void Clear() = 0;
  virtual void LogException(std::string message) = 0;
  virtual void Log(std::string message) = 0;
  virtual void SetCustomKey(std::string key, std::string value) = 0;
};

// What waits for the service: each list in the order the calls came.
class AnalyticsUnsentData {
 public:
  void AddCustomKey(std::string key, std::string value) { _customKeys.emplace_back(std::move(key), std::move(value)); }
  void AddLog(std::string message) { _logs.push_back(std::move(message)); }
  void AddLogException(std::string message) { _logExceptions.push_back(std::move(message)); }
  bool Empty() const { return _customKeys.empty() && _logs.empty() && _logExceptions.empty(); }

  // Passes the keys, then the log lines, then the exception reports to `handler`; each list is emptied
  // before its items are passed.
  void SendData(IAnalyticsHandler& handler);

 private:
  std::vector<std::pair<std::string, std::string>> _customKeys;
  std::vector<std::string> _logs;
  std::vector<std::string> _logExceptions;
};

class AnalyticsHandler : public IAnalyticsHandler {
 public:
  // `service` null: no analytics on this device. `post` brings the service's continuations to the main
  // thread. `events` (the quit event) and `attribution` (the push token) may be null. All outlive the handler.
  AnalyticsHandler(AnalyticsService* service, MainThreadPost& post, ApplicationEventsHolder* events,
                   AttributionHandler* attribution);
  ~AnalyticsHandler() override;
  AnalyticsHandler(const AnalyticsHandler&) = delete;
  AnalyticsHandler& operator=(const AnalyticsHandler&) = delete;

  // The live handler, or null.
  static AnalyticsHandler* instance();

  // The device has the service.
  bool IsSuported() const { return service_ != nullptr; }
  bool isFullInit() const { return _isInit && !_checkAndFixDependenciesProcess; }
  // The service's application handle is held: the check answered "available".
  bool HasServiceApp() const { return _serviceApp; }
  const std::string& Token() const { return _token; }

  // Starts the service's start-up check (once).
  void Init() override;
  void Clear() override;

  void AnalyticLogEvent(std::string_view name, std::string_view parameterName, std::string_view value);
  void AnalyticLogEvent(std::string_view name, std::pair<std::string, std::string> param1,
                        std::pair<std::string, std::string> param2);
  void LogException(std::string message) override;
  void Log(std::string message) override;
  void SetCustomKey(std::string key, std::string value) override;

  // A push token from the service; a repeated one is not passed on again.
  void SetToken(const std::string& token);
  void OnApplicationQuit();

 private:
  void RegisterService();
  void OnDependenciesChecked(DependencyStatus status);
  void InitService(DependencyStatus status);
  void AddExtraDataToCrashReports();
  // Nothing without the service; before it is ready `queue`, then `send`.
  template <class Queue, class Send>
  void QueueOrSend(Queue&& queue, Send&& send);
  // Runs `action` on the main thread later, unless the handler is gone by then.
  void PostToMain(std::function<void()> action);

  AnalyticsService* service_;
  MainThreadPost& post_;
  ApplicationEventsHolder* events_;
  AttributionHandler* attribution_;
  bool _serviceApp = false;  // the service's application handle is held
  bool _isInit = false;
  bool _checkAndFixDependenciesProcess = false;
  std::string _token;
  AnalyticsUnsentData _unsendData;
  Action quitHandler_;
  Multicast<std::string>::Subscriber tokenHandler_;
  Multicast<std::string>::Subscriber messageHandler_;
  // Continuations hold a weak copy: one that runs after the handler is gone does nothing.
  std::shared_ptr<AnalyticsHandler*> self_;
};

}  // namespace freerun
