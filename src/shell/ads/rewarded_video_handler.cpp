/*
 * Turns the mediation's separate reports about a video into a paid reward and a result for
 * subscribers, whether the reward arrives before or after the close. A show call stores the
 * pending reward and, once the mediation accepts the video, blocks the interface and pauses the
 * sound. Two timers cover missing reports: one from the show call until the video starts, one from
 * an unrewarded close until the reward. The pending reward is emptied when paid, so a repeated
 * report pays nothing.
 */
#include "shell/ads/rewarded_video_handler.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/runtime/application_events_holder.h"
#include "shell/catalogue/coins_system.h"
#include "shell/save/user_data_manager.h"

namespace freerun {

namespace {
RewardedVideoHandler* liveHandler = nullptr;
}  // namespace

const char* OnVideoRewardFailsReasonsName(OnVideoRewardFailsReasons reason) {
  switch (reason) {
    case OnVideoRewardFailsReasons::None:
      return "None";
    case OnVideoRewardFailsReasons::AdServiceFails:
      return "AdServiceFails";
    case OnVideoRewardFailsReasons::CallbackWaitTimeout:
      return "CallbackWaitTimeout";
    case OnVideoRewardFailsReasons::ShowAdTimeout:
      return "ShowAdTimeout";
  }
  // Reached only by a value outside the enumeration.
  return "?";
}

void RWRewardCoins::GiveReward() {
  UserDataManager* userData = UserDataManager::Instance();
  // Without the save's manager nothing is credited. Otherwise the save follows the change at once.
  if (!userData) return;
  userData->MainData().AddCoins(_coins);
  userData->SaveUserDate();
}

// Changes only the coin mode; no coins are added and nothing is saved here.
void RWBoostTrackCoins::GiveReward() { CoinsSystem::CurrentType = CoinsSystemType::CST_AFTER_VIDEO; }

RewardedVideoHandler::RewardedVideoHandler(AdMediationHandler& mediation, AdPresentation& presentation,
                                           ApplicationEventsHolder* events)
    : mediation_(mediation), presentation_(presentation), events_(events) {
  liveHandler = this;
  // On an unsupported platform nothing is subscribed, and ShowVideoAd refuses there, so no result
  // is ever due.
  if (!mediation_.isSupportedPlatform()) return;
  removeBlocker_ = [this](OnVideoRewardFailsReasons) { presentation_.RemoveBlocker(); };
  // Subscribed before outside code can reach OnVideoShown, which puts it ahead of the other
  // subscribers.
  OnVideoShown += removeBlocker_;
  onShowFailed_ = Action([this] { OnVideoShownFailed(); });
  onClosed_ = Action([this] { OnVideoAdClosed(); });
  onRewarded_ = [this](std::string placement) { OnVideoRewarded(placement); };
  onShowCalled_ = Action([this] { OnShowVideoCalled(); });
  onStarted_ = Action([this] { OnVideoStarted(); });
  mediation_.OnVideoShownFailed += onShowFailed_;
  mediation_.OnVideoClosed += onClosed_;
  mediation_.OnVideoRewarded += onRewarded_;
  mediation_.OnShowVideoCalled += onShowCalled_;
  mediation_.OnVideoStarted += onStarted_;
  onResume_ = Action([this] { OnApplicationResume(); });
  if (events_) events_->OnApplicationResumeEvent += onResume_;
}

RewardedVideoHandler::~RewardedVideoHandler() {
  OnVideoShown -= removeBlocker_;
  mediation_.OnVideoShownFailed -= onShowFailed_;
  mediation_.OnVideoClosed -= onClosed_;
  mediation_.OnVideoRewarded -= onRewarded_;
  mediation_.OnShowVideoCalled -= onShowCalled_;
  mediation_.OnVideoStarted -= onStarted_;
  if (events_) events_->OnApplicationResumeEvent -= onResume_;
  // The timers' callbacks hold `this`, so one left running would fire into a destroyed handler.
  _waitRewardTimer.Kill();
  _waitShowTimer.Kill();
  engine::Log::Info("~RewardedVideoHandler()");
  mediation_.RemoveCallback();
  // If a newer handler has taken the pointer, it stays in place.
  if (liveHandler == this) liveHandler = nullptr;
}

RewardedVideoHandler* RewardedVideoHandler::Instance() { return liveHandler; }

VideoAdsAvailability RewardedVideoHandler::CanShowVideoResult(std::string_view placement) {
  if (!mediation_.isSupportedPlatform()) return VideoAdsAvailability::PlatformIsNotSupported;
  return mediation_.CanShowVideo(placement);
}

bool RewardedVideoHandler::ShowVideoAndGiveCoins(int value) {
  // Set before the show so that it is waiting whenever the reward report comes. It replaces a
  // reward still unclaimed from an earlier video.
  _rewardAction = std::make_unique<RWRewardCoins>(value);
  return ShowVideoAd(placmentCoinsByVideo);
}

bool RewardedVideoHandler::ShowVideoAndBoostCoins() {
  _rewardAction = std::make_unique<RWBoostTrackCoins>();
  return ShowVideoAd(placmentBoostTrackCoins);
}

bool RewardedVideoHandler::ShowVideoAd(std::string_view placement) {
  // Blocker and mute wait for the mediation's yes, so a refusal leaves them untouched. A failure
  // report has to come after this call returns, or the blocker would go up after the result that
  // removes it.
  if (!mediation_.isSupportedPlatform() || !mediation_.ShowVideoAd(placement)) return false;
  presentation_.ShowBlocker();
  _soundMuted = true;
  presentation_.PauseAllSound();
  return true;
}

void RewardedVideoHandler::Raise(OnVideoRewardFailsReasons result) {
  ActionExtenstions::InvokeSafe(OnVideoShown, result);
}

void RewardedVideoHandler::ResumeSound() {
  _soundMuted = false;
  presentation_.ResumeAllSound();
}

void RewardedVideoHandler::OnShowVideoCalled() {
  // Reset for each video. Had the last one closed unrewarded 3 seconds ago, its timer would fire 2
  // seconds from now, find this flag false and raise CallbackWaitTimeout.
  _adRewardedEventWas = false;
  // A reward timer of the video before must not time this one out.
  _waitRewardTimer.Kill();
  _waitShowTimer.Kill();
  _waitShowTimer = engine::Engine::Current().Tweens().DelayedCall(WAIT_SHOW_TIMER_VALUE, [this] { OnShowTimer(); });
}

void RewardedVideoHandler::OnVideoStarted() { StopShowTimer(); }

void RewardedVideoHandler::OnShowTimer() {
  // The video never opened, so it will not close either: the sound comes back now.
  if (_soundMuted) ResumeSound();
  // The pending reward is kept, so a later report can still pay it.
  Raise(OnVideoRewardFailsReasons::ShowAdTimeout);
}

void RewardedVideoHandler::OnVideoShownFailed() {
  StopShowTimer();
  ResumeSound();
  Raise(OnVideoRewardFailsReasons::AdServiceFails);
}

void RewardedVideoHandler::OnVideoAdClosed() {
  // A video that closed has opened, whatever order its reports came in.
  StopShowTimer();
  ActionExtenstions::InvokeSafe(OnVideoClosed);
  ResumeSound();
  // Rewarded before the close: the result is already out. Otherwise a reward after 2 seconds gives
  // only None, while one after 6 gives CallbackWaitTimeout at 5 and None at 6.
  if (_adRewardedEventWas) return;
  // A repeated close restarts the wait instead of leaving two timers running.
  _waitRewardTimer.Kill();
  _waitRewardTimer = engine::Engine::Current().Tweens().DelayedCall(WAIT_REWARD_TIMER_VALUE, [this] {
    if (!_adRewardedEventWas) Raise(OnVideoRewardFailsReasons::CallbackWaitTimeout);
  });
}

void RewardedVideoHandler::OnVideoRewarded(const std::string& placement) {
  engine::Log::Info("RewardedVideoAdRewardedEvent " + placement);
  // Also catches a second report for a video already paid. The placement is only logged; what is
  // paid depends on _rewardAction alone.
  if (!_rewardAction) {
    engine::Log::Warning("RewardedVideoAdRewardedEvent without a pending reward; nothing is given");
    return;
  }
  StopShowTimer();
  _waitRewardTimer.Kill();
  // Taken out of the member first, so a subscriber that starts another video from the result sets
  // a new reward without touching this one.
  const std::unique_ptr<RewardedVideoReward> reward = std::move(_rewardAction);
  reward->GiveReward();
  _adRewardedEventWas = true;
  // The sound is not resumed here, because the video may still be on screen until its close is
  // reported.
  Raise(OnVideoRewardFailsReasons::None);
}

void RewardedVideoHandler::OnApplicationResume() {
  // The resume would start the sound again under the video.
  if (_soundMuted) presentation_.PauseAllSound();
}

}  // namespace freerun
