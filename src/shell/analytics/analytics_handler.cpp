/*
 * Passes crash data and analytics events to the service once its start-up check is answered,
 * holding back the crash data until then. Init leads through RegisterService to the check, whose
 * answer is posted to the main thread; there OnDependenciesChecked opens the service and then
 * empties the queue. isFullInit chooses between queue and service for each call, so the order in
 * which its two flags change matters. The service's callbacks carry a weak copy of self_ and test
 * it on the main thread before touching the handler.
 */
#include "shell/analytics/analytics_handler.h"

#include <unistd.h>

#include "engine/log.h"
#include "foundation/runtime/application_events_holder.h"
#include "shell/analytics/attribution_handler.h"

namespace freerun {

namespace {

AnalyticsHandler* liveHandler = nullptr;

// The device's memory in megabytes, as decimal text.
std::string SystemMemoryMegabytes() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  // sysconf gives -1 for a value it cannot tell; the text is then 0.
  if (pages <= 0 || pageSize <= 0) return "0";
  // Widened before the product, which could overflow a 32-bit long: 2097152 pages of 4096 bytes
  // are 8589934592 bytes, or 8192 megabytes. Fractions are cut off.
  return std::to_string(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

}  // namespace

// The lists are swapped out because `handler` may put items back: while it is not ready, its
// SetCustomKey, Log and LogException queue into these same members. Looping over the members
// directly would then append to a vector being iterated. Items put back keep their order.
void AnalyticsUnsentData::SendData(IAnalyticsHandler& handler) {
  std::vector<std::pair<std::string, std::string>> keys;
  keys.swap(_customKeys);
  for (auto& [key, value] : keys) handler.SetCustomKey(std::move(key), std::move(value));
  std::vector<std::string> logs;
  logs.swap(_logs);
  for (std::string& message : logs) handler.Log(std::move(message));
  std::vector<std::string> exceptions;
  exceptions.swap(_logExceptions);
  for (std::string& message : exceptions) handler.LogException(std::move(message));
}

AnalyticsHandler::AnalyticsHandler(AnalyticsService* service, MainThreadPost& post, ApplicationEventsHolder* events,
                                   AttributionHandler* attribution)
    : service_(service),
      post_(post),
      events_(events),
      attribution_(attribution),
      self_(std::make_shared<AnalyticsHandler*>(this)) {
  liveHandler = this;
  quitHandler_ = Action([this] { OnApplicationQuit(); });
}

// self_ is the last member and so the first destroyed after this body; from then on continuations
// find their weak copy expired.
AnalyticsHandler::~AnalyticsHandler() {
  if (service_) {
    service_->TokenReceived -= tokenHandler_;
    service_->MessageReceived -= messageHandler_;
  }
  Clear();
  if (liveHandler == this) liveHandler = nullptr;
}

AnalyticsHandler* AnalyticsHandler::instance() { return liveHandler; }

void AnalyticsHandler::PostToMain(std::function<void()> action) {
  post_.Post([weak = std::weak_ptr<AnalyticsHandler*>(self_), action = std::move(action)] {
    // The lock only tests whether the handler lives, since self_ owns a pointer and not the
    // handler. That is enough as long as the handler is destroyed on the main thread, where this
    // runs too.
    if (weak.lock()) action();
  });
}

void AnalyticsHandler::Init() {
  if (!IsSuported() || _isInit) return;
  // Set before RegisterService, which refuses to run without it.
  _isInit = true;
  if (events_) events_->OnApplicationQuitEvent += quitHandler_;
  RegisterService();
}

// Takes off the quit subscriber and makes isFullInit false, so later crash data is queued again.
// The service's application handle and push subscriptions stay as they are.
void AnalyticsHandler::Clear() {
  if (!_isInit) return;
  _isInit = false;
  if (events_) events_->OnApplicationQuitEvent -= quitHandler_;
}

void AnalyticsHandler::RegisterService() {
  if (!IsSuported() || !_isInit) {
    engine::Log::Error("[Analytics] The service is not supported or not initialised");
    return;
  }
  // No second check while one runs or the handle is held. After a failed check, Clear and then
  // Init start a new one.
  if (_serviceApp || _checkAndFixDependenciesProcess) return;
  _checkAndFixDependenciesProcess = true;
  // The address of the post is captured by itself, because reading post_ through `this` on the
  // service's thread could touch a destroyed handler.
  service_->CheckAndFixDependenciesAsync(
      [this, post = &post_, weak = std::weak_ptr<AnalyticsHandler*>(self_)](DependencyStatus status) {
        // On the service's thread: only the post is touched here.
        post->Post([this, weak, status] {
          if (weak.lock()) OnDependenciesChecked(status);
        });
      });
}

void AnalyticsHandler::OnDependenciesChecked(DependencyStatus status) {
  InitService(status);
  // Lowered before the queue is sent; with the flag still up, each item would only be queued
  // again. That does happen if Clear was called during the check, and the items then stay in the
  // queue.
  _checkAndFixDependenciesProcess = false;
  // Whatever the answer: what waited is passed to the service now.
  _unsendData.SendData(*this);
}

void AnalyticsHandler::InitService(DependencyStatus status) {
  engine::Log::Info(std::string("[Analytics] Start-up check: ") + DependencyStatusName(status));
  // The application is opened only after an Available answer. If either fails, no push
  // subscription is made and no token is asked for.
  if (status != DependencyStatus::Available || !service_->OpenDefaultApp()) {
    engine::Log::Warning("[Analytics] The service is unavailable; it runs without its application handle");
    return;
  }
  _serviceApp = true;
  service_->SetAnalyticsCollectionEnabled(true);
  const auto weak = std::weak_ptr<AnalyticsHandler*>(self_);
  MainThreadPost* post = &post_;
  tokenHandler_ = [this, weak, post](std::string token) {
    post->Post([this, weak, token = std::move(token)] {
      if (weak.lock()) SetToken(token);
    });
  };
  messageHandler_ = [weak, post](std::string sender) {
    post->Post([weak, sender = std::move(sender)] {
      if (weak.lock()) engine::Log::Info("[Analytics] Push message received from " + sender);
    });
  };
  service_->TokenReceived += tokenHandler_;
  service_->MessageReceived += messageHandler_;
  // Automatic registration is switched off; the token is asked for explicitly below.
  if (service_->TokenRegistrationOnInitEnabled()) service_->SetTokenRegistrationOnInitEnabled(false);
  service_->GetTokenAsync([this, weak, post](std::string token) {
    post->Post([this, weak, token = std::move(token)] {
      if (weak.lock()) SetToken(token);
    });
  });
  // The memory key waits for the end of this frame.
  PostToMain([this] { AddExtraDataToCrashReports(); });
}

// Posted from InitService, so the check flag is down by the time it runs and the key goes straight
// to the service, unless Clear came in between.
void AnalyticsHandler::AddExtraDataToCrashReports() { SetCustomKey("TotalRAM", SystemMemoryMegabytes()); }

void AnalyticsHandler::AnalyticLogEvent(std::string_view name, std::string_view parameterName, std::string_view value) {
  if (!IsSuported() || !isFullInit()) return;
  service_->LogEvent(name, {{std::string(parameterName), std::string(value)}});
}

void AnalyticsHandler::AnalyticLogEvent(std::string_view name, std::pair<std::string, std::string> param1,
                                        std::pair<std::string, std::string> param2) {
  if (!IsSuported() || !isFullInit()) return;
  service_->LogEvent(name, {std::move(param1), std::move(param2)});
}

// At most one of the two runs, and before this returns, so both may capture the caller's arguments
// by reference and `queue` may move from them. Without the service neither runs, so nothing piles
// up.
template <class Queue, class Send>
void AnalyticsHandler::QueueOrSend(Queue&& queue, Send&& send) {
  if (!IsSuported()) return;
  if (isFullInit()) {
    send();
  } else {
    queue();
  }
}

void AnalyticsHandler::LogException(std::string message) {
  QueueOrSend([&] { _unsendData.AddLogException(std::move(message)); }, [&] { service_->LogException(message); });
}

void AnalyticsHandler::Log(std::string message) {
  QueueOrSend([&] { _unsendData.AddLog(std::move(message)); }, [&] { service_->Log(message); });
}

void AnalyticsHandler::SetCustomKey(std::string key, std::string value) {
  QueueOrSend([&] { _unsendData.AddCustomKey(std::move(key), std::move(value)); },
              [&] { service_->SetCustomKey(key, value); });
}

void AnalyticsHandler::SetToken(const std::string& token) {
  // The same token can come from both the TokenReceived event and GetTokenAsync; only a change
  // reaches the attribution. An empty first token equals the initial _token and is ignored too.
  if (token == _token) return;
  _token = token;
  if (attribution_) attribution_->SetToken(token);
  engine::Log::Info("[Analytics] Push token received");
}

void AnalyticsHandler::OnApplicationQuit() {
  // Disposes once for an opened handle, and not at all if the check failed.
  if (!_serviceApp) return;
  service_->DisposeApp();
  _serviceApp = false;
}

}  // namespace freerun
