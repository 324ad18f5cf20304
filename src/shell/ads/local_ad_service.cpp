/*
 * Plays ads locally: each show call checks availability and the cap under the lock, then posts its
 * reports as delayed tasks that raise them on the service's thread. One mutex guards the settings,
 * flags and show counts shared by callers and that thread. It is released before an event or the
 * hook is called, because a subscriber may call straight back into a method that takes it, and one
 * thread cannot lock a std::mutex twice. A rewarded video runs through its script's steps and a
 * final task that frees the service; an interstitial needs Init and a finished load first.
 */
#include "shell/ads/local_ad_service.h"

#include "engine/log.h"

namespace freerun {

LocalAdService::LocalAdService(AdServiceSettings settings, AdPlaceholderHook* hook)
    : settings_(std::move(settings)), hook_(hook) {}

void LocalAdService::Init(std::string_view appKey, const std::vector<AdUnit>& units) {
  {
    // Only the flag is shared state; the key is not stored and the units are merely counted for
    // the log. Until this has run, loads do nothing and shows are refused.
    std::lock_guard lock(mutex_);
    inited_ = true;
  }
  // The key itself is a secret.
  engine::Log::Info("[LocalAds] Initialised with " + std::to_string(units.size()) + " ad units" +
                    (appKey.empty() ? " and no application key" : ""));
}

void LocalAdService::Configure(const AdServiceSettings& settings) {
  std::lock_guard lock(mutex_);
  // A video already posted keeps the steps and length taken at its show call, while an
  // interstitial still loading is filled or not by the new settings. Show counts stay, so a
  // placement shown once is capped as soon as its limit drops to 1.
  settings_ = settings;
}

void LocalAdService::SetRewardedScript(std::optional<std::vector<LocalAdStep>> steps) {
  std::lock_guard lock(mutex_);
  // An empty list is still a script and plays no steps, whereas nullopt goes back to the settings'
  // outcome.
  rewardedScript_ = std::move(steps);
}

std::vector<LocalAdStep> LocalAdService::OutcomeSteps(const AdServiceSettings& settings) {
  const double event = settings.eventDelaySeconds;
  const double video = settings.videoSeconds;
  using E = LocalAdEvent;
  switch (settings.rewardedOutcome) {
    case LocalRewardedOutcome::RewardThenClose:
      // The delays add up, each counting from the step before: with event 0.5 and video 10 the
      // reports come at 0.5, 0.5, 10.5, 11 and 11.5 seconds.
      return {{E::Opened, event}, {E::Started, 0}, {E::Ended, video}, {E::Rewarded, event}, {E::Closed, event}};
    case LocalRewardedOutcome::CloseThenReward:
      // The reward trails the close by its own delay. If that is longer than the 5 seconds
      // RewardedVideoHandler waits, its time-out comes first and the reward afterwards.
      return {{E::Opened, event},
              {E::Started, 0},
              {E::Ended, video},
              {E::Closed, event},
              {E::Rewarded, settings.rewardDelaySeconds}};
    case LocalRewardedOutcome::CloseOnly:
      return {{E::Opened, event}, {E::Started, 0}, {E::Ended, video}, {E::Closed, event}};
    case LocalRewardedOutcome::NeverOpens:
      // No step at all, not even a failure, so whoever asked for the video can notice only by a
      // time-out of its own.
      return {};
    case LocalRewardedOutcome::ShowFails:
      return {{E::ShowFailed, event}};
  }
  return {};
}

// A placement without a limit is never capped. With a limit of 2, counts 0 and 1 pass and 2 is
// capped; a limit of 0 caps it before the first show.
bool LocalAdService::Capped(std::string_view placement) const {
  const auto limit = settings_.placementLimits.find(placement);
  if (limit == settings_.placementLimits.end()) return false;
  const auto shown = shows_.find(placement);
  return (shown == shows_.end() ? 0 : shown->second) >= limit->second;
}

bool LocalAdService::IsRewardedVideoAvailable() {
  std::lock_guard lock(mutex_);
  return inited_ && settings_.rewardedAvailable && !showingRewarded_;
}

bool LocalAdService::IsRewardedVideoPlacementCapped(std::string_view placement) {
  std::lock_guard lock(mutex_);
  return Capped(placement);
}

std::optional<AdPlacement> LocalAdService::GetPlacementInfo(std::string_view placement) {
  // A non-empty name is answered whether or not it was ever shown, and no shared state is read, so
  // no lock is taken.
  if (placement.empty()) return std::nullopt;
  return AdPlacement{std::string(placement)};
}

void LocalAdService::ShowRewardedVideo(std::string_view placementName) {
  // Copied into a string because the posted tasks run later, when the text behind the caller's
  // view may be gone.
  const std::string placement = placementName.empty() ? kDefaultRewardedPlacement : std::string(placementName);
  std::vector<LocalAdStep> steps;
  double videoSeconds = 0;
  double eventDelay = 0;
  std::optional<AdServiceError> refused;
  {
    std::lock_guard lock(mutex_);
    eventDelay = settings_.eventDelaySeconds;
    // Availability is checked before the cap, so a capped placement asked for during another video
    // reports kNoFill, not kCapped. A refusal changes no flag and no count.
    if (!inited_ || !settings_.rewardedAvailable || showingRewarded_) {
      refused = AdServiceError{kNoFill, "No rewarded video to show"};
    } else if (Capped(placement)) {
      refused = AdServiceError{kCapped, "Placement " + placement + " is capped"};
    } else {
      showingRewarded_ = true;
      lastRewardedPlacement_ = placement;
      // Counted as soon as the show is accepted, so a video that then fails or never opens still
      // uses up one of the placement's shows.
      ++shows_[placement];
      steps = rewardedScript_ ? *rewardedScript_ : OutcomeSteps(settings_);
      videoSeconds = settings_.videoSeconds;
    }
  }
  if (refused) {
    Post(eventDelay,
         [this, error = *refused] { ActionExtenstions::InvokeSafe(events_.RewardedVideoAdShowFailed, error); });
    return;
  }
  Post(0, [this] { ActionExtenstions::InvokeSafe(events_.RewardedVideoAvailabilityChanged, false); });
  for (const LocalAdStep& step : steps) {
    Post(step.delaySeconds,
         [this, event = step.event, placement, videoSeconds] { RunRewardedStep(event, placement, videoSeconds); });
  }
  // After the last report the service can show the next video.
  Post(0, [this] {
    {
      std::lock_guard lock(mutex_);
      showingRewarded_ = false;
    }
    // A Closed or ShowFailed step has already ended the placeholder; this covers a script with
    // neither. The hook may therefore hear an end twice, or one without a start.
    if (hook_) hook_->PlaceholderEnded();
    // Raised after the flag is cleared and the lock released, so a subscriber can start the next
    // video from here without being refused as busy.
    ActionExtenstions::InvokeSafe(events_.RewardedVideoAvailabilityChanged, true);
  });
}

// Leaves the show count and the busy flag alone. Before the first accepted video the placement is
// the default one.
void LocalAdService::Report(LocalAdEvent event) {
  std::string placement;
  double videoSeconds = 0;
  {
    std::lock_guard lock(mutex_);
    placement = lastRewardedPlacement_;
    videoSeconds = settings_.videoSeconds;
  }
  Post(0, [this, event, placement, videoSeconds] { RunRewardedStep(event, placement, videoSeconds); });
}

// The hook is told before the subscribers, so it already knows of the start when they hear Opened,
// and of the end when they hear Closed or ShowFailed.
void LocalAdService::RunRewardedStep(LocalAdEvent event, const std::string& placement, double videoSeconds) {
  switch (event) {
    case LocalAdEvent::Opened:
      if (hook_) hook_->PlaceholderStarted({AdPlaceholderKind::RewardedVideo, placement, videoSeconds});
      ActionExtenstions::InvokeSafe(events_.RewardedVideoAdOpened);
      break;
    case LocalAdEvent::Started:
      ActionExtenstions::InvokeSafe(events_.RewardedVideoAdStarted);
      break;
    case LocalAdEvent::Ended:
      ActionExtenstions::InvokeSafe(events_.RewardedVideoAdEnded);
      break;
    case LocalAdEvent::Rewarded:
      ActionExtenstions::InvokeSafe(events_.RewardedVideoAdRewarded, AdPlacement{placement});
      break;
    case LocalAdEvent::Closed:
      if (hook_) hook_->PlaceholderEnded();
      ActionExtenstions::InvokeSafe(events_.RewardedVideoAdClosed);
      break;
    case LocalAdEvent::ShowFailed:
      if (hook_) hook_->PlaceholderEnded();
      ActionExtenstions::InvokeSafe(events_.RewardedVideoAdShowFailed,
                                    AdServiceError{kNoFill, "The video failed to show"});
      break;
  }
}

void LocalAdService::LoadInterstitial() {
  double delay = 0;
  {
    std::lock_guard lock(mutex_);
    // One load at a time and at most one ready ad: further calls are dropped without a report.
    if (!inited_ || interstitialLoading_ || interstitialReady_) return;
    interstitialLoading_ = true;
    delay = settings_.eventDelaySeconds;
  }
  Post(delay, [this] {
    bool filled = false;
    {
      std::lock_guard lock(mutex_);
      interstitialLoading_ = false;
      // Availability is read when the load ends, not when it was asked for.
      filled = interstitialReady_ = settings_.interstitialAvailable;
    }
    if (filled) {
      ActionExtenstions::InvokeSafe(events_.InterstitialAdReady);
    } else {
      ActionExtenstions::InvokeSafe(events_.InterstitialAdLoadFailed, AdServiceError{kNoFill, "No fill"});
    }
  });
}

bool LocalAdService::IsInterstitialReady() {
  std::lock_guard lock(mutex_);
  return interstitialReady_;
}

bool LocalAdService::IsInterstitialPlacementCapped(std::string_view placement) {
  std::lock_guard lock(mutex_);
  return Capped(placement);
}

void LocalAdService::ShowInterstitial(std::string_view placementName) {
  const std::string placement = placementName.empty() ? kDefaultInterstitialPlacement : std::string(placementName);
  std::optional<AdServiceError> refused;
  double eventDelay = 0;
  double videoSeconds = 0;
  bool fails = false;
  {
    std::lock_guard lock(mutex_);
    eventDelay = settings_.eventDelaySeconds;
    videoSeconds = settings_.videoSeconds;
    // Being ready implies that Init has run, since LoadInterstitial does nothing before it. A
    // refusal for the cap leaves the loaded ad ready for another placement.
    if (!interstitialReady_) {
      refused = AdServiceError{kNoFill, "No interstitial is ready"};
    } else if (Capped(placement)) {
      refused = AdServiceError{kCapped, "Placement " + placement + " is capped"};
    } else {
      // The ad is used up and counted even when the outcome is a failure, so the next show needs a
      // new load.
      interstitialReady_ = false;
      ++shows_[placement];
      fails = settings_.interstitialOutcome == LocalInterstitialOutcome::ShowFails;
    }
  }
  if (refused || fails) {
    const AdServiceError error = refused ? *refused : AdServiceError{kNoFill, "The interstitial failed to show"};
    Post(eventDelay, [this, error] { ActionExtenstions::InvokeSafe(events_.InterstitialAdShowFailed, error); });
    return;
  }
  Post(eventDelay, [this, placement, videoSeconds] {
    if (hook_) hook_->PlaceholderStarted({AdPlaceholderKind::Interstitial, placement, videoSeconds});
    ActionExtenstions::InvokeSafe(events_.InterstitialAdOpened);
    ActionExtenstions::InvokeSafe(events_.InterstitialAdShowSucceeded);
  });
  // This delay counts from the task above: with event 0.5 and video 10 the close comes at 10.5
  // seconds.
  Post(videoSeconds, [this] {
    if (hook_) hook_->PlaceholderEnded();
    ActionExtenstions::InvokeSafe(events_.InterstitialAdClosed);
  });
}

void LocalAdService::OnApplicationPause(bool paused) {
  std::lock_guard lock(mutex_);
  // Only recorded for IsPaused; reports already posted are not held back.
  paused_ = paused;
}

bool LocalAdService::IsPaused() const {
  std::lock_guard lock(mutex_);
  return paused_;
}

// Accepted shows, failed ones included. Refused ones are not counted, and a placement never shown
// gives 0.
int LocalAdService::ShowCount(std::string_view placement) const {
  std::lock_guard lock(mutex_);
  const auto it = shows_.find(placement);
  return it == shows_.end() ? 0 : it->second;
}

}  // namespace freerun
