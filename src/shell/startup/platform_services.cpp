/*
 * Keeps process-wide state for quitting, the play-services answer and the tracking status, and
 * sets the global locales. Function-local statics hold the handler, flag and query; callers
 * install the callbacks that supply the platform's behaviour.
 */
#include "shell/startup/platform_services.h"

#include <clocale>
#include <locale>

#include "engine/log.h"

namespace freerun {

namespace Utils {

namespace {

std::function<void()>& QuitHandler() {
  static std::function<void()> handler;
  return handler;
}

bool& QuitFlag() {
  static bool requested = false;
  return requested;
}

std::function<bool()>& PlayServicesQuery() {
  static std::function<bool()> query;
  return query;
}

}  // namespace

void QuitGame() {
  engine::Log::Info("Quit the game");
  // Set before the handler runs, so the handler already sees QuitRequested as true.
  QuitFlag() = true;
  if (QuitHandler()) QuitHandler()();
}

void SetQuitHandler(std::function<void()> handler) {
  QuitHandler() = std::move(handler);
  // An earlier request is dropped, not replayed to the new handler.
  QuitFlag() = false;
}

bool QuitRequested() { return QuitFlag(); }

std::optional<bool> GoogleServicesChecker::result;

bool GoogleServicesChecker::IsPlayServicesAvailable() {
  if (result) return *result;
  // A desktop has no play services.
  result = PlayServicesQuery() ? PlayServicesQuery()() : false;
  return *result;
}

void GoogleServicesChecker::SetPlatformQuery(std::function<bool()> query) {
  PlayServicesQuery() = std::move(query);
  result.reset();
}

void FixCultureRuntime::FixCulture() {
  std::setlocale(LC_ALL, "C");
  // C++ streams constructed earlier keep the locale they had.
  std::locale::global(std::locale::classic());
}

}  // namespace Utils

ATTrackingManagerAuthorizationStatus ATTManager::_status = ATTrackingManagerAuthorizationStatus::NotDetermined;
ATTManager::StatusCallback ATTManager::_onStatusRecived;

void ATTManager::GetATTStatus(const StatusCallback& callback) {
  if (callback) callback(ATTrackingManagerAuthorizationStatus::Authorized);
}

void ATTManager::OnATTrackingAuthorizationRequested(int status) {
  using Status = ATTrackingManagerAuthorizationStatus;
  // The valid numbers are not contiguous: 0 to 3 and 9999 pass, while 4 becomes Denied.
  const bool known = (status >= 0 && status <= 3) || status == static_cast<int>(Status::InProgress);
  _status = known ? static_cast<Status>(status) : Status::Denied;
  engine::Log::Info("OnATTrackingAuthorizationRequested status :" + std::to_string(status) + " " +
                    std::to_string(static_cast<int>(_status)));
  if (_onStatusRecived) {
    const StatusCallback callback = std::move(_onStatusRecived);
    // Emptied before the call, so a callback that registers a successor through SetStatusCallback
    // does not have it erased afterwards.
    _onStatusRecived = nullptr;
    callback(_status);
  }
}

}  // namespace freerun
