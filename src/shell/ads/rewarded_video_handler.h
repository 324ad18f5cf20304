#pragma once
// Shows a rewarded video on one of two placements, holds the reward the video earns until the service
// confirms it, gives it, and reports each video's result: rewarded, service failure, or one of two
// time-outs. While the video is up the interface is blocked and all sound is paused.
//
// The blocker stays from the show call to the first result. The sound is paused from the show call until
// the video closes, fails to show, or does not open in time.

#include <memory>
#include <string>
#include <string_view>

#include "engine/tween.h"
#include "foundation/runtime/action_extenstions.h"
#include "shell/ads/ad_mediation_handler.h"
#include "shell/ads/ad_presentation.h"

namespace freerun {

class ApplicationEventsHolder;

enum class OnVideoRewardFailsReasons {
  None,                 ///< rewarded
  AdServiceFails,       ///< the service reported that the video failed to show
  CallbackWaitTimeout,  ///< closed, but no reward within 5 s
  ShowAdTimeout,        ///< not opened within 5 s of the show call
};

const char* OnVideoRewardFailsReasonsName(OnVideoRewardFailsReasons reason);

// The reward a video earns, given when the service confirms it.
class RewardedVideoReward {
 public:
  virtual ~RewardedVideoReward() = default;
  virtual void GiveReward() = 0;
};

// Coins into the wallet of the save.
class RWRewardCoins final : public RewardedVideoReward {
 public:
  explicit RWRewardCoins(int coins) : _coins(coins) {}
  void GiveReward() override;

 private:
  int _coins;
};

// The next level start uses the after-video coin settings.
class RWBoostTrackCoins final : public RewardedVideoReward {
 public:
  void GiveReward() override;
};

class RewardedVideoHandler {
 public:
  static constexpr double WAIT_REWARD_TIMER_VALUE = 5.0;
  static constexpr double WAIT_SHOW_TIMER_VALUE = 5.0;
  static constexpr const char* placmentBoostTrackCoins = "adRevardedTrailCoins";
  static constexpr const char* placmentCoinsByVideo = "adRevardedBonusCoins";

  // Main thread, with an engine alive (the timers run on its tweening clock). The arguments outlive the
  // handler; `events` may be null.
  RewardedVideoHandler(AdMediationHandler& mediation, AdPresentation& presentation, ApplicationEventsHolder* events);
  ~RewardedVideoHandler();
  RewardedVideoHandler(const RewardedVideoHandler&) = delete;
  RewardedVideoHandler& operator=(const RewardedVideoHandler&) = delete;

  // The live handler, or null.
  static RewardedVideoHandler* Instance();

  bool CanShowCoinsByVideo() { return CanShowVideoResult(placmentCoinsByVideo) == VideoAdsAvailability::CanShow; }
  bool CanShowCoinsBoost() { return CanShowVideoResult(placmentBoostTrackCoins) == VideoAdsAvailability::CanShow; }
  VideoAdsAvailability CanShowVideoResult(std::string_view placement);

  // The pending reward becomes `value` coins (or the boost) and the video shows; whether it started.
  bool ShowVideoAndGiveCoins(int value);
  bool ShowVideoAndBoostCoins();
  bool ShowVideoAd(std::string_view placement);

  // One result per video; a reward that comes after a time-out is still given and raises None as well.
  // The blocker is removed before any other subscriber hears a result.
  Multicast<OnVideoRewardFailsReasons> OnVideoShown;
  Multicast<> OnVideoClosed;

  bool IsSoundMuted() const { return _soundMuted; }
  bool HasPendingReward() const { return _rewardAction != nullptr; }

 private:
  void Raise(OnVideoRewardFailsReasons result);
  void OnShowVideoCalled();
  void OnVideoStarted();
  void OnVideoShownFailed();
  void OnVideoAdClosed();
  void OnVideoRewarded(const std::string& placement);
  void OnShowTimer();
  void OnApplicationResume();
  void ResumeSound();
  void StopShowTimer() { _waitShowTimer.Kill(); }

  AdMediationHandler& mediation_;
  AdPresentation& presentation_;
  ApplicationEventsHolder* events_;
  bool _soundMuted = false;
  engine::TweenHandle _waitRewardTimer;
  engine::TweenHandle _waitShowTimer;
  bool _adRewardedEventWas = false;
  std::unique_ptr<RewardedVideoReward> _rewardAction;

  Multicast<OnVideoRewardFailsReasons>::Subscriber removeBlocker_;
  Action onShowCalled_, onStarted_, onShowFailed_, onClosed_, onResume_;
  Multicast<std::string>::Subscriber onRewarded_;
};

}  // namespace freerun
