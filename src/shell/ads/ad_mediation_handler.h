#pragma once
// The one place where the game talks to the ad-mediation service. It decides whether the service is used on
// this device, initialises it with the application key, answers availability and capping questions, starts
// loads and shows, and turns the service's events into its own for the rewarded-video and interstitial
// handlers.
//
// The service raises its events on a thread of its own; each reaches the game on the main thread, through
// the main-thread dispatcher, in the order the service raised them. A rewarded video's "rewarded" and
// "closed" reports come in either order: the reward is delivered once, after both, in a later frame than
// the second of them.

#include <memory>
#include <string>
#include <string_view>

#include "foundation/runtime/action_extenstions.h"
#include "foundation/runtime/main_thread_dispatcher.h"
#include "shell/ads/ad_mediation_service.h"

namespace freerun {

class ApplicationEventsHolder;

enum class VideoAdsAvailability { PlatformIsNotSupported, LimitReached, VideoIsNotAvailable, CanShow };

// The pairing state of the rewarded video being shown.
struct EventsSyncHelper {
  bool WasVideoAdClosed = false;
  bool WasVideoAdRewarded = false;
  bool Delivered = false;
  AdPlacement PlacementName;
};

class AdMediationHandler {
 public:
  // `service` null: the device has no ad service (unsupported). `appKey` is a secret and never logged.
  // Made on the main thread while an engine is alive; `events` (may be null) outlives it.
  AdMediationHandler(std::unique_ptr<AdMediationService> service, std::string appKey, ApplicationEventsHolder* events);
  ~AdMediationHandler();
  AdMediationHandler(const AdMediationHandler&) = delete;
  AdMediationHandler& operator=(const AdMediationHandler&) = delete;

  // The live wrapper, or null.
  static AdMediationHandler* Instance();

  // A service is there and this is none of the editions without ads.
  bool isSupportedPlatform() const;
  bool IsInited() const { return _mediationInited; }

  // Once, when supported: initialises the service and subscribes to it.
  void Init();
  void AddCallback();
  void RemoveCallback();

  VideoAdsAvailability CanShowVideo(std::string_view placement);
  // False when no rewarded video is available; otherwise shows it and raises OnShowVideoCalled.
  bool ShowVideoAd(std::string_view placement);
  void LoadInterstitial();
  void ShowInterstitial(std::string_view placementName);
  bool IsInterstitialPlacementCapped(std::string_view placement);
  bool IsInterstitialReady();
  void OnApplicationPause(bool isPaused);

  // Raised on the main thread, each.
  Multicast<> OnVideoShownFailed;
  Multicast<> OnVideoClosed;
  Multicast<> OnVideoStarted;
  Multicast<std::string> OnVideoRewarded;
  Multicast<> OnShowVideoCalled;
  Multicast<> OnInterstitialAdReadyEvent;
  Multicast<AdServiceError> OnInterstitialAdLoadFailedEvent;
  Multicast<> OnInterstitialAdShowSucceededEvent;
  Multicast<AdServiceError> OnInterstitialAdShowFailedEvent;
  Multicast<> OnInterstitialAdClickedEvent;
  Multicast<> OnInterstitialAdOpenedEvent;
  Multicast<> OnInterstitialAdClosedEvent;

 private:
  // Runs `action` now on the main thread, else queues it for the main thread's next drain.
  void OnMainThread(std::function<void()> action);
  // Queues `action` for the next drain, wherever the caller is: the reward and the interstitial's show
  // reports always come in a later frame.
  void DispatchInMainThread(std::function<void()> action);

  void RewardedVideoAdOpenedEvent();
  void RewardedVideoAdClosedEvent();
  void RewardedVideoAdRewardedEvent(const AdPlacement& placement);
  void RewardedVideoAdShowFailedEvent(const AdServiceError& error);

  std::unique_ptr<MainThreadDispatcher> _dispatcher;  // before the service: outlives its thread
  std::unique_ptr<AdMediationService> service_;
  std::string appKey_;
  ApplicationEventsHolder* events_;
  EventsSyncHelper _eventSyncHelper;
  bool _mediationInited = false;
  bool subscribed_ = false;
  Action pauseHandler_;
  Action resumeHandler_;
  // The handlers given to the service, kept to unsubscribe them.
  struct ServiceHandlers;
  std::unique_ptr<ServiceHandlers> handlers_;
};

}  // namespace freerun
