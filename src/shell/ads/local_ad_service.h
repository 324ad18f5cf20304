#pragma once
// The local stand-in of the ad-mediation service. Availability, capping (shows allowed per placement), the
// way a video ends and the delays between the service's reports come from its settings; every report is
// raised from the service's own thread, as the real service's library does, and a video on screen is a
// placeholder that the hook is told about.
//
// A rewarded video plays as a script of steps, each after its delay: by default the one the settings'
// outcome names; tests may give any script, in any order.

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "shell/ads/ad_mediation_service.h"
#include "shell/ads/ad_placeholder.h"
#include "shell/analytics/service_settings.h"
#include "shell/analytics/service_thread.h"

namespace freerun {

enum class LocalAdEvent { Opened, Started, Ended, Rewarded, Closed, ShowFailed };

struct LocalAdStep {
  LocalAdEvent event = LocalAdEvent::Opened;
  // Real seconds after the step before (or after the show call).
  double delaySeconds = 0;
};

class LocalAdService final : public AdMediationService {
 public:
  static constexpr const char* kDefaultRewardedPlacement = "DefaultRewardedVideo";
  static constexpr const char* kDefaultInterstitialPlacement = "DefaultInterstitial";
  static constexpr int kNoFill = 509;
  static constexpr int kCapped = 524;

  // `hook` (may be null) outlives the service.
  LocalAdService(AdServiceSettings settings, AdPlaceholderHook* hook);

  void Init(std::string_view appKey, const std::vector<AdUnit>& units) override;
  AdServiceEvents& Events() override { return events_; }
  bool IsRewardedVideoAvailable() override;
  bool IsRewardedVideoPlacementCapped(std::string_view placement) override;
  std::optional<AdPlacement> GetPlacementInfo(std::string_view placement) override;
  void ShowRewardedVideo(std::string_view placement) override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() override;
  bool IsInterstitialPlacementCapped(std::string_view placement) override;
  void ShowInterstitial(std::string_view placement) override;
  void OnApplicationPause(bool paused) override;

  // Replaces the settings from the next call on.
  void Configure(const AdServiceSettings& settings);
  // The steps of the following rewarded videos in place of the settings' outcome; nothing: the outcome again.
  void SetRewardedScript(std::optional<std::vector<LocalAdStep>> steps);
  // The steps the settings' outcome plays.
  static std::vector<LocalAdStep> OutcomeSteps(const AdServiceSettings& settings);

  // The service reports `event` for the last rewarded video now, from its thread, whatever its script said
  // (a report that comes late or twice).
  void Report(LocalAdEvent event);

  // Waits until the service's thread has raised everything due so far.
  bool WaitIdle() { return thread_.WaitIdle(); }
  bool IsPaused() const;
  int ShowCount(std::string_view placement) const;

 private:
  bool Capped(std::string_view placement) const;  // under the lock
  // Raises one step's event on the service's thread.
  void RunRewardedStep(LocalAdEvent event, const std::string& placement, double videoSeconds);
  void Post(double delaySeconds, std::function<void()> task) { thread_.Post(delaySeconds, std::move(task)); }

  mutable std::mutex mutex_;
  AdServiceSettings settings_;
  std::optional<std::vector<LocalAdStep>> rewardedScript_;
  bool inited_ = false;
  bool showingRewarded_ = false;
  bool interstitialLoading_ = false;
  bool interstitialReady_ = false;
  bool paused_ = false;
  std::string lastRewardedPlacement_ = kDefaultRewardedPlacement;
  std::map<std::string, int, std::less<>> shows_;
  AdPlaceholderHook* hook_;
  AdServiceEvents events_;
  ServiceThread thread_;  // last: stops before the rest goes
};

}  // namespace freerun
