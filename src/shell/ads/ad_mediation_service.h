#pragma once
// The ad-mediation service as the game uses it: rewarded videos and interstitials by placement, with their
// progress reported through events that the service raises on a thread of its own. Only its local stand-in
// exists here (local_ad_service.h).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/runtime/action_extenstions.h"

namespace freerun {

struct AdServiceError {
  int code = 0;
  std::string description;
};

struct AdPlacement {
  std::string name;
};

enum class AdUnit { RewardedVideo, Interstitial };

// The service's events; any thread may raise them.
struct AdServiceEvents {
  Multicast<> RewardedVideoAdOpened;
  Multicast<> RewardedVideoAdClosed;
  Multicast<AdPlacement> RewardedVideoAdRewarded;
  Multicast<AdServiceError> RewardedVideoAdShowFailed;
  Multicast<bool> RewardedVideoAvailabilityChanged;
  Multicast<> RewardedVideoAdStarted;
  Multicast<> RewardedVideoAdEnded;
  Multicast<> InterstitialAdReady;
  Multicast<AdServiceError> InterstitialAdLoadFailed;
  Multicast<> InterstitialAdShowSucceeded;
  Multicast<AdServiceError> InterstitialAdShowFailed;
  Multicast<> InterstitialAdClicked;
  Multicast<> InterstitialAdOpened;
  Multicast<> InterstitialAdClosed;
};

class AdMediationService {
 public:
  virtual ~AdMediationService() = default;

  // Once; events flow afterwards.
  virtual void Init(std::string_view appKey, const std::vector<AdUnit>& units) = 0;
  virtual AdServiceEvents& Events() = 0;

  // True only when a show can start now.
  virtual bool IsRewardedVideoAvailable() = 0;
  virtual bool IsRewardedVideoPlacementCapped(std::string_view placement) = 0;
  // The placement's record; nothing for an unknown placement.
  virtual std::optional<AdPlacement> GetPlacementInfo(std::string_view placement) = 0;
  // An empty placement shows on the default one.
  virtual void ShowRewardedVideo(std::string_view placement) = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() = 0;
  virtual bool IsInterstitialPlacementCapped(std::string_view placement) = 0;
  virtual void ShowInterstitial(std::string_view placement) = 0;

  // Lets the service pause its playback while the application is paused.
  virtual void OnApplicationPause(bool paused) = 0;
};

}  // namespace freerun
