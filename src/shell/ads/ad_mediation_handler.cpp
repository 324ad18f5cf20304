/*
 * Stands between an ad service, whose reports may arrive on another thread, and game code that
 * expects its events on the main thread. Init starts the service and subscribes one stored handler
 * per service event; each handler moves its work to the main thread, directly or through the
 * dispatcher's queue. A rewarded video is paid out only once both its closing and its reward have
 * been reported, in whichever order, with the flags in _eventSyncHelper cleared by each
 * ShowVideoAd. Calls towards the service first pass isSupportedPlatform, which also covers a
 * missing service.
 */
#include "shell/ads/ad_mediation_handler.h"

#include "engine/log.h"
#include "foundation/runtime/application_events_holder.h"
#include "foundation/runtime/platform_flags.h"
#include "foundation/runtime/threading_util.h"

namespace freerun {

namespace {
// The handler constructed last, not owned. It is a plain pointer without locking.
AdMediationHandler* liveHandler = nullptr;
}  // namespace

// Keeps the subscribed callables alive as named objects, so that RemoveCallback can pass to -= the
// same ones that AddCallback passed to +=.
struct AdMediationHandler::ServiceHandlers {
  Multicast<>::Subscriber rewardedOpened, rewardedClosed, rewardedStarted, rewardedEnded;
  Multicast<AdPlacement>::Subscriber rewarded;
  Multicast<AdServiceError>::Subscriber rewardedShowFailed;
  Multicast<bool>::Subscriber availabilityChanged;
  Multicast<>::Subscriber interstitialReady, interstitialShowSucceeded, interstitialClicked, interstitialOpened,
      interstitialClosed;
  Multicast<AdServiceError>::Subscriber interstitialLoadFailed, interstitialShowFailed;
};

// Only prepares the object: nothing is subscribed and the service is not started until Init.
// `events` is not owned and may be null; when given, it must outlive the handler, because the
// destructor uses it.
AdMediationHandler::AdMediationHandler(std::unique_ptr<AdMediationService> service, std::string appKey,
                                       ApplicationEventsHolder* events)
    : _dispatcher(std::make_unique<MainThreadDispatcher>()),
      service_(std::move(service)),
      appKey_(std::move(appKey)),
      events_(events),
      handlers_(std::make_unique<ServiceHandlers>()) {
  liveHandler = this;
  // Stored as members because the destructor needs the same objects to unsubscribe them.
  pauseHandler_ = Action([this] { OnApplicationPause(true); });
  resumeHandler_ = Action([this] { OnApplicationPause(false); });
}

// Order matters here. The subscriptions are removed while the service still exists, and the
// handlers capture `this`, so no report may reach them once the members are gone.
AdMediationHandler::~AdMediationHandler() {
  RemoveCallback();
  if (events_) {
    events_->OnApplicationPauseEvent -= pauseHandler_;
    events_->OnApplicationResumeEvent -= resumeHandler_;
  }
  // The service's thread stops before the dispatcher it queues on goes; what is queued is dropped.
  service_.reset();
  _dispatcher.reset();
  // A newer handler may have taken the slot already; destroying the older one must not clear it.
  if (liveHandler == this) liveHandler = nullptr;
}

AdMediationHandler* AdMediationHandler::Instance() { return liveHandler; }

// The null test makes this the guard for service_ as well: methods that check it first can use the
// pointer without a test of their own.
bool AdMediationHandler::isSupportedPlatform() const {
  return service_ != nullptr && !AndroidPlatformHelper::IsPelsta && !AndroidPlatformHelper::IsHuawei;
}

// Repeated calls do nothing after the first successful one. On an unsupported platform the flag
// stays false and no handler is subscribed.
void AdMediationHandler::Init() {
  if (!isSupportedPlatform() || _mediationInited) return;
  service_->Init(appKey_, {AdUnit::RewardedVideo, AdUnit::Interstitial});
  _mediationInited = true;
  AddCallback();
}

// Runs the action at once when already on the main thread, so its effects are complete when the
// service's call returns. From another thread it is queued and the caller does not wait.
void AdMediationHandler::OnMainThread(std::function<void()> action) {
  if (MirrinThreadingUtil::IsMainThread()) {
    ActionExtenstions::InvokeSafe(Action(std::move(action)));
  } else {
    _dispatcher->Enqueue(std::move(action));
  }
}

// Queues even when called on the main thread, so the action does not run inside the caller's own
// call stack.
void AdMediationHandler::DispatchInMainThread(std::function<void()> action) { _dispatcher->Enqueue(std::move(action)); }

// The flag prevents a second subscription, which would deliver each report twice. The callables
// are filled in before any is added to the service's events.
void AdMediationHandler::AddCallback() {
  if (subscribed_) return;
  subscribed_ = true;
  if (events_) {
    events_->OnApplicationPauseEvent += pauseHandler_;
    events_->OnApplicationResumeEvent += resumeHandler_;
  }
  ServiceHandlers& h = *handlers_;
  h.rewardedOpened = [this] { OnMainThread([this] { RewardedVideoAdOpenedEvent(); }); };
  h.rewardedClosed = [this] { OnMainThread([this] { RewardedVideoAdClosedEvent(); }); };
  // The placement is captured by value, since the queued action can run after the service's call
  // has returned.
  h.rewarded = [this](AdPlacement placement) {
    OnMainThread([this, placement] { RewardedVideoAdRewardedEvent(placement); });
  };
  h.rewardedShowFailed = [this](AdServiceError error) {
    OnMainThread([this, error] { RewardedVideoAdShowFailedEvent(error); });
  };
  h.availabilityChanged = [this](bool available) {
    // Availability changes are only logged; code that needs the current state asks CanShowVideo.
    OnMainThread([available] {
      engine::Log::Info(std::string("[Ads] Rewarded video availability: ") + (available ? "true" : "false"));
    });
  };
  h.rewardedStarted = [this] { OnMainThread([] { engine::Log::Info("[Ads] RewardedVideoAdStartedEvent"); }); };
  h.rewardedEnded = [this] { OnMainThread([] { engine::Log::Info("[Ads] RewardedVideoAdEndedEvent"); }); };
  h.interstitialReady = [this] { OnMainThread([this] { ActionExtenstions::InvokeSafe(OnInterstitialAdReadyEvent); }); };
  h.interstitialLoadFailed = [this](AdServiceError error) {
    OnMainThread([this, error] { ActionExtenstions::InvokeSafe(OnInterstitialAdLoadFailedEvent, error); });
  };
  h.interstitialClicked = [this] {
    OnMainThread([this] { ActionExtenstions::InvokeSafe(OnInterstitialAdClickedEvent); });
  };
  h.interstitialOpened = [this] {
    OnMainThread([this] { ActionExtenstions::InvokeSafe(OnInterstitialAdOpenedEvent); });
  };
  h.interstitialClosed = [this] {
    OnMainThread([this] { ActionExtenstions::InvokeSafe(OnInterstitialAdClosedEvent); });
  };
  // The two outcomes of showing an interstitial go through the queue even on the main thread,
  // unlike the other interstitial events. Listeners thus run after the service's call has unwound.
  h.interstitialShowSucceeded = [this] {
    DispatchInMainThread([this] { ActionExtenstions::InvokeSafe(OnInterstitialAdShowSucceededEvent); });
  };
  h.interstitialShowFailed = [this](AdServiceError error) {
    DispatchInMainThread([this, error] { ActionExtenstions::InvokeSafe(OnInterstitialAdShowFailedEvent, error); });
  };

  // Each line here needs its counterpart in RemoveCallback; an event added to one list only would
  // stay subscribed after removal.
  AdServiceEvents& e = service_->Events();
  e.RewardedVideoAdOpened += h.rewardedOpened;
  e.RewardedVideoAdClosed += h.rewardedClosed;
  e.RewardedVideoAdRewarded += h.rewarded;
  e.RewardedVideoAdShowFailed += h.rewardedShowFailed;
  e.RewardedVideoAvailabilityChanged += h.availabilityChanged;
  e.RewardedVideoAdStarted += h.rewardedStarted;
  e.RewardedVideoAdEnded += h.rewardedEnded;
  e.InterstitialAdReady += h.interstitialReady;
  e.InterstitialAdLoadFailed += h.interstitialLoadFailed;
  e.InterstitialAdShowSucceeded += h.interstitialShowSucceeded;
  e.InterstitialAdShowFailed += h.interstitialShowFailed;
  e.InterstitialAdClicked += h.interstitialClicked;
  e.InterstitialAdOpened += h.interstitialOpened;
  e.InterstitialAdClosed += h.interstitialClosed;
}

// Does nothing when not subscribed, so it can be called again. It needs a live service, because
// the events belong to it. The application's pause and resume events are not touched here; the
// destructor removes those.
void AdMediationHandler::RemoveCallback() {
  if (!subscribed_ || !service_) return;
  subscribed_ = false;
  AdServiceEvents& e = service_->Events();
  ServiceHandlers& h = *handlers_;
  // Each removal by itself, so that one failing does not keep the others.
  const Action removals[] = {
      [&] { e.RewardedVideoAdOpened -= h.rewardedOpened; },
      [&] { e.RewardedVideoAdClosed -= h.rewardedClosed; },
      [&] { e.RewardedVideoAdRewarded -= h.rewarded; },
      [&] { e.RewardedVideoAdShowFailed -= h.rewardedShowFailed; },
      [&] { e.RewardedVideoAvailabilityChanged -= h.availabilityChanged; },
      [&] { e.RewardedVideoAdStarted -= h.rewardedStarted; },
      [&] { e.RewardedVideoAdEnded -= h.rewardedEnded; },
      [&] { e.InterstitialAdReady -= h.interstitialReady; },
      [&] { e.InterstitialAdLoadFailed -= h.interstitialLoadFailed; },
      [&] { e.InterstitialAdShowSucceeded -= h.interstitialShowSucceeded; },
      [&] { e.InterstitialAdShowFailed -= h.interstitialShowFailed; },
      [&] { e.InterstitialAdClicked -= h.interstitialClicked; },
      [&] { e.InterstitialAdOpened -= h.interstitialOpened; },
      [&] { e.InterstitialAdClosed -= h.interstitialClosed; },
  };
  for (const Action& removal : removals) ActionExtenstions::InvokeSafe(removal);
}

void AdMediationHandler::RewardedVideoAdOpenedEvent() {
  engine::Log::Info("[Ads] RewardedVideoAdOpenedEvent");
  ActionExtenstions::InvokeSafe(OnVideoStarted);
}

// With the reward reported first, it is stored, and this call then delivers it after
// OnVideoClosed. With the closing first, only the flag is set here and the later reward report
// delivers at once. A video closed without a reward ends with OnVideoClosed alone.
void AdMediationHandler::RewardedVideoAdClosedEvent() {
  engine::Log::Info("[Ads] RewardedVideoAdClosedEvent");
  _eventSyncHelper.WasVideoAdClosed = true;
  ActionExtenstions::InvokeSafe(OnVideoClosed);
  // Calls the reward step again with the stored placement, so in this order its log line appears
  // twice for one show.
  if (_eventSyncHelper.WasVideoAdRewarded) RewardedVideoAdRewardedEvent(_eventSyncHelper.PlacementName);
}

void AdMediationHandler::RewardedVideoAdRewardedEvent(const AdPlacement& placement) {
  engine::Log::Info("[Ads] RewardedVideoAdRewardedEvent " + placement.name);
  _eventSyncHelper.WasVideoAdRewarded = true;
  // When called from RewardedVideoAdClosedEvent, `placement` refers to this very field, and the
  // self-assignment leaves it unchanged.
  _eventSyncHelper.PlacementName = placement;
  // One delivery per show, however often the service repeats its reports.
  if (!_eventSyncHelper.WasVideoAdClosed || _eventSyncHelper.Delivered) return;
  // Set before queuing, so a repeated report that comes in before the queue runs does not add a
  // second reward.
  _eventSyncHelper.Delivered = true;
  // The name is copied into the action because `placement` may refer to the helper's field, which
  // the next ShowVideoAd resets.
  DispatchInMainThread([this, name = placement.name] { ActionExtenstions::InvokeSafe(OnVideoRewarded, name); });
}

// Leaves the closed and rewarded flags alone; the next ShowVideoAd clears them.
void AdMediationHandler::RewardedVideoAdShowFailedEvent(const AdServiceError& error) {
  engine::Log::Info("[Ads] RewardedVideoAdShowFailedEvent " + error.description);
  ActionExtenstions::InvokeSafe(OnVideoShownFailed);
}

// The cap is tested before availability, so a capped placement reports LimitReached even when no
// video is loaded.
VideoAdsAvailability AdMediationHandler::CanShowVideo(std::string_view placement) {
  if (!isSupportedPlatform()) return VideoAdsAvailability::PlatformIsNotSupported;
  if (service_->IsRewardedVideoPlacementCapped(placement)) return VideoAdsAvailability::LimitReached;
  return service_->IsRewardedVideoAvailable() ? VideoAdsAvailability::CanShow
                                              : VideoAdsAvailability::VideoIsNotAvailable;
}

// True means that the service was asked to show a video, not that one was watched. The outcome
// arrives later through the events.
bool AdMediationHandler::ShowVideoAd(std::string_view placement) {
  if (!isSupportedPlatform()) return false;
  engine::Log::Info("[Ads] ShowVideoAd " + std::string(placement));
  // Starts the new show with clean flags. Otherwise a reward or closing from the previous video
  // could complete this one, or Delivered could block its payout. It happens before the
  // availability test, so a refused show clears them too.
  _eventSyncHelper = EventsSyncHelper{};
  const std::optional<AdPlacement> info = service_->GetPlacementInfo(placement);
  engine::Log::Info("[Ads] Placement " + (info ? info->name : std::string("(none)")));
  if (!service_->IsRewardedVideoAvailable()) {
    engine::Log::Info("[Ads] No rewarded video available");
    return false;
  }
  // A placement the service does not know is passed as an empty name and the show still goes
  // ahead.
  service_->ShowRewardedVideo(info ? std::string_view(placement) : std::string_view());
  ActionExtenstions::InvokeSafe(OnShowVideoCalled);
  return true;
}

// Asks for a load only while none is ready, so callers may repeat it freely.
void AdMediationHandler::LoadInterstitial() {
  if (isSupportedPlatform() && !service_->IsInterstitialReady()) service_->LoadInterstitial();
}

void AdMediationHandler::ShowInterstitial(std::string_view placementName) {
  if (isSupportedPlatform()) service_->ShowInterstitial(placementName);
}

// False on an unsupported platform means only that no cap applies; IsInterstitialReady is false
// there too.
bool AdMediationHandler::IsInterstitialPlacementCapped(std::string_view placement) {
  return isSupportedPlatform() && service_->IsInterstitialPlacementCapped(placement);
}

bool AdMediationHandler::IsInterstitialReady() { return isSupportedPlatform() && service_->IsInterstitialReady(); }

// Forwards both directions: true from the pause handler, false from the resume handler.
void AdMediationHandler::OnApplicationPause(bool isPaused) {
  if (isSupportedPlatform()) service_->OnApplicationPause(isPaused);
}

}  // namespace freerun
