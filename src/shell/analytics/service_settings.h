#pragma once
// The settings of the remote services (ad mediation, analytics and crash reporting, attribution): which
// service each one uses, its keys, and how the local stand-ins behave. They are read from "Services.json" in
// the data folder; a missing file, or a missing member, gives the default. Nothing from outside this machine
// can be reached, so each service is either its local stand-in or none at all (the device does not
// support it).
//
//   {"applicationId": "...", "mainApplicationId": "...",
//    "ads": {"service": "local", "appKeyMain": "...", "appKeyOther": "...", "rewardedAvailable": true,
//            "interstitialAvailable": true, "placementLimits": {"adRevardedTrailCoins": 3},
//            "rewardedOutcome": "reward-then-close", "interstitialOutcome": "close",
//            "eventDelaySeconds": 0.3, "rewardDelaySeconds": 0.3, "videoSeconds": 3},
//    "analytics": {"service": "local", "checkResult": "available", "checkDelaySeconds": 0.2,
//                  "tokenDelaySeconds": 0.2},
//    "attribution": {"service": "local", "developerKey": "...", "storeIdMain": "...", "storeIdOther": "..."},
//    "addresses": {"houseAdHost": "https://...", "facebookPage": "https://...", "twitterPage": "https://...",
//                  "privacyPolicyPage": "https://..."}}
//
// The keys (the ad service's application keys, the attribution developer key) are secrets: they are never
// written to a log or a record, not even in an error about them.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace freerun {

enum class ServiceChoice {
  None,   ///< the device has no such service: its wrapper is unsupported and does nothing
  Local,  ///< the local stand-in
};

// How the local ad service plays a rewarded video once it has been asked to show one.
enum class LocalRewardedOutcome {
  RewardThenClose,  ///< opens, plays, reports the reward, closes
  CloseThenReward,  ///< opens, plays, closes, reports the reward after `rewardDelaySeconds`
  CloseOnly,        ///< opens, plays, closes without a reward
  NeverOpens,       ///< accepts the show and then reports nothing
  ShowFails,        ///< reports that the video failed to show
};

enum class LocalInterstitialOutcome {
  Close,      ///< opens, reports the show, closes after the video
  ShowFails,  ///< reports that it failed to show
};

struct AdServiceSettings {
  ServiceChoice service = ServiceChoice::Local;
  // Used when the application identifier is the main one, else the other (secrets).
  std::string appKeyMain;
  std::string appKeyOther;
  bool rewardedAvailable = true;
  // Whether an interstitial load fills.
  bool interstitialAvailable = true;
  // Shows allowed per placement before it is capped; a placement not listed is never capped.
  std::map<std::string, int, std::less<>> placementLimits;
  LocalRewardedOutcome rewardedOutcome = LocalRewardedOutcome::RewardThenClose;
  LocalInterstitialOutcome interstitialOutcome = LocalInterstitialOutcome::Close;
  // Real seconds between two of the service's reports (show call to open, a load to its answer, ...).
  double eventDelaySeconds = 0.3;
  // Real seconds from the close to a reward reported after it.
  double rewardDelaySeconds = 0.3;
  // Real seconds the placeholder video plays.
  double videoSeconds = 3;
};

struct AnalyticsServiceSettings {
  ServiceChoice service = ServiceChoice::Local;
  // The answer of the start-up check.
  bool checkAvailable = true;
  // Real seconds the start-up check and the push-token request take.
  double checkDelaySeconds = 0.2;
  double tokenDelaySeconds = 0.2;
};

struct AttributionServiceSettings {
  ServiceChoice service = ServiceChoice::Local;
  std::string developerKey;  // secret
  // The store application id given to the service: the first for the main application identifier.
  std::string storeIdMain;
  std::string storeIdOther;
};

// The addresses the interface reaches: the host of the lobby's house ad (its description is fetched over
// https from this host's "/ravlen/ad_config_new.xml"), the game's two social pages and the privacy policy,
// opened in the browser. The house ad's host is empty by default: the game has no asset host of its own yet,
// and without one the lobby asks no one and shows no banner.
struct AddressSettings {
  std::string houseAdHost;
  std::string facebookPage = "https://www.facebook.com/";
  std::string twitterPage = "https://twitter.com/";
  std::string privacyPolicyPage = "https://freerun.invalid/privacy";
};

struct ServiceSettings {
  static constexpr const char* kFileName = "Services.json";

  // This build's application identifier, and the product's main one that picks the keys.
  std::string applicationId = "com.freerun.game";
  std::string mainApplicationId = "com.freerun.game";
  AdServiceSettings ads;
  AnalyticsServiceSettings analytics;
  AttributionServiceSettings attribution;
  AddressSettings addresses;

  bool IsMainApplication() const { return applicationId == mainApplicationId; }

  // The settings of `dataFolder`/Services.json; the defaults without a folder or a file. A file that is no
  // JSON object, or a member of the wrong type or value, is logged as an error naming the file and the
  // member (never its value), and that member keeps its default.
  static ServiceSettings Read(const std::filesystem::path& dataFolder);
  // The same from text; `fileName` names it in errors.
  static ServiceSettings Parse(std::string_view text, std::string_view fileName);
};

}  // namespace freerun
