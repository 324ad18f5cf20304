#pragma once
// The small platform pieces of the start-up: the build constants, quitting, the play-services check, the
// number culture and the tracking-authorization stub.

#include <functional>
#include <optional>
#include <string>

namespace freerun {

// The build's constants (read by nothing).
struct VersionManager {
  static constexpr int BuildVersion = 5;
  static constexpr const char* BuildNumber = "5000111";
  static constexpr const char* ConfigurationName = "";
  static constexpr const char* LastCommitSha = "";
  static constexpr const char* BranchName = "";
};

namespace Utils {

// Quits the application: the handler the application set runs (the game ends its frame loop); without one
// the request is only noted.
void QuitGame();
// The application's way of quitting; empty: none.
void SetQuitHandler(std::function<void()> handler);
// Whether QuitGame was called since the last SetQuitHandler.
bool QuitRequested();

// The platform's play-services availability, asked once and kept.
class GoogleServicesChecker {
 public:
  static bool IsPlayServicesAvailable();
  // The platform's query; by default the answer of a platform without play services (false). Setting it
  // forgets the kept answer.
  static void SetPlatformQuery(std::function<bool()> query);

 private:
  static std::optional<bool> result;
};

// Makes numbers read and written with a point as decimal separator whatever the user's language: the C
// library's and the C++ library's global locale become the classic one. Run once at start-up.
class FixCultureRuntime {
 public:
  static void FixCulture();
};

}  // namespace Utils

enum class ATTrackingManagerAuthorizationStatus {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  Authorized = 3,
  InProgress = 9999,
};

// The tracking-authorization stub: it asks nothing and answers Authorized.
class ATTManager {
 public:
  using StatusCallback = std::function<void(ATTrackingManagerAuthorizationStatus)>;

  // Calls `callback` at once with Authorized (nothing without a callback).
  static void GetATTStatus(const StatusCallback& callback);
  static void RequestATTAuthorization() {}
  // The native answer: stores the status (Denied for a number outside the enumeration), logs it, hands it to
  // the waiting callback, if any, and forgets that callback.
  static void OnATTrackingAuthorizationRequested(int status);
  static ATTrackingManagerAuthorizationStatus Status() { return _status; }
  static void SetStatusCallback(StatusCallback callback) { _onStatusRecived = std::move(callback); }

 private:
  static ATTrackingManagerAuthorizationStatus _status;
  static StatusCallback _onStatusRecived;
};

}  // namespace freerun
