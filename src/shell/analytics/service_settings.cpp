/*
 * Reads the service settings from a JSON file over the defaults built into the structures. Read
 * loads the file and hands its text to Parse, which walks the sections through a MemberReader, one
 * Read function for each. A value is written only when its member is present and valid, so a
 * missing member keeps its default silently and a bad one keeps it with a logged error. A fault in
 * one member does not stop the rest from being read, but text that cannot be parsed, or is no
 * object, gives the defaults throughout.
 */
#include "shell/analytics/service_settings.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "foundation/json/json_utils.h"

namespace freerun {

namespace {

using Json = JsonUtils::Json;

// Reads the members of one object of the file into settings, logging each bad member by its path.
class MemberReader {
 public:
  MemberReader(const Json& object, std::string_view fileName, std::string path)
      : object_(object), fileName_(fileName), path_(std::move(path)) {}

  // The member object `name`; nothing (after an error when it is there but no object) otherwise.
  const Json* Object(std::string_view name) const {
    const Json* member = Find(name);
    if (!member) return nullptr;
    if (member->is_object()) return member;
    Error(name, "must be an object");
    return nullptr;
  }
  // The path grows with each level: the root's is empty, the child for "ads" has "ads.", and a bad
  // member there is reported as "ads.videoSeconds".
  MemberReader Child(const Json& object, std::string_view name) const {
    return MemberReader(object, fileName_, Path(name) + ".");
  }

  void Text(std::string_view name, std::string& value) const {
    const Json* member = Find(name);
    if (!member) return;
    if (member->is_string()) {
      value = member->get<std::string>();
    } else {
      Error(name, "must be a text");
    }
  }
  void Bool(std::string_view name, bool& value) const {
    const Json* member = Find(name);
    if (!member) return;
    if (member->is_boolean()) {
      value = member->get<bool>();
    } else {
      Error(name, "must be true or false");
    }
  }
  // Both ends are allowed: 0 and 3600 are taken, while -1, 3600.5 and the text "5" are reported
  // and leave the value as it was.
  void Seconds(std::string_view name, double& value) const {
    const Json* member = Find(name);
    if (!member) return;
    // An hour at most: a stand-in that waits longer is a typing error, not a test.
    if (member->is_number() && std::isfinite(member->get<double>()) && member->get<double>() >= 0 &&
        member->get<double>() <= 3600) {
      value = member->get<double>();
    } else {
      Error(name, "must be a number of seconds from 0 to 3600");
    }
  }
  // The text must match a choice exactly, including case. A member that is no string falls through
  // to the same error as an unknown text, and the message lists the accepted texts, such as
  // "local", "none".
  template <class T>
  void Choice(std::string_view name, T& value, const std::vector<std::pair<const char*, T>>& choices) const {
    const Json* member = Find(name);
    if (!member) return;
    if (member->is_string()) {
      for (const auto& [text, choice] : choices) {
        if (member->get<std::string>() == text) {
          value = choice;
          return;
        }
      }
    }
    std::string names;
    for (const auto& [text, choice] : choices) names += std::string(names.empty() ? "" : ", ") + "\"" + text + "\"";
    Error(name, "must be one of " + names);
  }
  // Each entry stands alone: from {"a": 3, "b": -1} the limit 3 is stored for a, and b is reported
  // as "ads.placementLimits.b" and left out. Entries already in the map stay unless the file names
  // them.
  void Limits(std::string_view name, std::map<std::string, int, std::less<>>& limits) const {
    const Json* member = Object(name);
    if (!member) return;
    for (const auto& [placement, limit] : member->items()) {
      // Tested as long long before narrowing, so a large number is refused rather than cut down to
      // a wrong int. A number written as 5.0 is no integer here and is refused too.
      if (limit.is_number_integer() && limit.get<long long>() >= 0 && limit.get<long long>() <= 1000000) {
        limits[placement] = static_cast<int>(limit.get<long long>());
      } else {
        Error(std::string(name) + "." + placement, "must be a whole number of shows from 0");
      }
    }
  }

 private:
  // Null means the member is absent, which callers treat as no error. A member set to JSON null is
  // found, and then fails the caller's type test.
  const Json* Find(std::string_view name) const {
    const auto it = object_.find(name);
    return it == object_.end() ? nullptr : &*it;
  }
  std::string Path(std::string_view name) const { return path_ + std::string(name); }
  void Error(std::string_view name, const std::string& what) const {
    engine::Log::Error(std::string(fileName_) + ": \"" + Path(name) + "\" " + what + "; its default is used");
  }

  // Refers to the parsed document and the caller's file name without owning them, so a reader must
  // not outlive the Parse call that made it.
  const Json& object_;
  std::string_view fileName_;
  std::string path_;
};

// Shared by the ads, analytics and attribution sections, so the same two texts work in each.
const std::vector<std::pair<const char*, ServiceChoice>> kServiceChoices = {{"local", ServiceChoice::Local},
                                                                            {"none", ServiceChoice::None}};

void ReadAds(const MemberReader& reader, AdServiceSettings& ads) {
  reader.Choice("service", ads.service, kServiceChoices);
  reader.Text("appKeyMain", ads.appKeyMain);
  reader.Text("appKeyOther", ads.appKeyOther);
  reader.Bool("rewardedAvailable", ads.rewardedAvailable);
  reader.Bool("interstitialAvailable", ads.interstitialAvailable);
  reader.Limits("placementLimits", ads.placementLimits);
  reader.Choice<LocalRewardedOutcome>("rewardedOutcome", ads.rewardedOutcome,
                                      {{"reward-then-close", LocalRewardedOutcome::RewardThenClose},
                                       {"close-then-reward", LocalRewardedOutcome::CloseThenReward},
                                       {"close-only", LocalRewardedOutcome::CloseOnly},
                                       {"never-opens", LocalRewardedOutcome::NeverOpens},
                                       {"show-fails", LocalRewardedOutcome::ShowFails}});
  reader.Choice<LocalInterstitialOutcome>(
      "interstitialOutcome", ads.interstitialOutcome,
      {{"close", LocalInterstitialOutcome::Close}, {"show-fails", LocalInterstitialOutcome::ShowFails}});
  reader.Seconds("eventDelaySeconds", ads.eventDelaySeconds);
  reader.Seconds("rewardDelaySeconds", ads.rewardDelaySeconds);
  reader.Seconds("videoSeconds", ads.videoSeconds);
}

void ReadAnalytics(const MemberReader& reader, AnalyticsServiceSettings& analytics) {
  reader.Choice("service", analytics.service, kServiceChoices);
  // Two texts in the file stand for a bool in the settings: "available" gives true and
  // "unavailable" false.
  reader.Choice<bool>("checkResult", analytics.checkAvailable, {{"available", true}, {"unavailable", false}});
  reader.Seconds("checkDelaySeconds", analytics.checkDelaySeconds);
  reader.Seconds("tokenDelaySeconds", analytics.tokenDelaySeconds);
}

void ReadAttribution(const MemberReader& reader, AttributionServiceSettings& attribution) {
  reader.Choice("service", attribution.service, kServiceChoices);
  reader.Text("developerKey", attribution.developerKey);
  reader.Text("storeIdMain", attribution.storeIdMain);
  reader.Text("storeIdOther", attribution.storeIdOther);
}

void ReadAddresses(const MemberReader& reader, AddressSettings& addresses) {
  reader.Text("houseAdHost", addresses.houseAdHost);
  reader.Text("facebookPage", addresses.facebookPage);
  reader.Text("twitterPage", addresses.twitterPage);
  reader.Text("privacyPolicyPage", addresses.privacyPolicyPage);
}

}  // namespace

// Does not throw on malformed text or numbers out of range; both are logged and answered with the
// defaults. The file name serves only for the log messages.
ServiceSettings ServiceSettings::Parse(std::string_view text, std::string_view fileName) {
  ServiceSettings settings;
  Json document;
  try {
    document = Json::parse(text);
  } catch (const Json::parse_error& e) {
    // The parser's own message quotes the text around the fault, which may be a key: only the place is told.
    engine::Log::Error(std::string(fileName) + ": not valid JSON near byte " + std::to_string(e.byte) +
                       "; the default service settings are used");
    return settings;
  } catch (const Json::out_of_range&) {
    // A number past what a double holds; the message would quote the text.
    engine::Log::Error(std::string(fileName) + ": holds a number out of range; the default service settings are used");
    return settings;
  }
  if (!document.is_object()) {
    engine::Log::Error(std::string(fileName) + ": the settings must be a JSON object; the defaults are used");
    return settings;
  }
  const MemberReader root(document, fileName, "");
  root.Text("applicationId", settings.applicationId);
  root.Text("mainApplicationId", settings.mainApplicationId);
  // A section that is absent or no object is skipped whole, and its settings keep their defaults.
  if (const Json* ads = root.Object("ads")) ReadAds(root.Child(*ads, "ads"), settings.ads);
  if (const Json* analytics = root.Object("analytics")) {
    ReadAnalytics(root.Child(*analytics, "analytics"), settings.analytics);
  }
  if (const Json* attribution = root.Object("attribution")) {
    ReadAttribution(root.Child(*attribution, "attribution"), settings.attribution);
  }
  if (const Json* addresses = root.Object("addresses")) {
    ReadAddresses(root.Child(*addresses, "addresses"), settings.addresses);
  }
  return settings;
}

// No folder and no file are ordinary cases that give the defaults without a log line; only a file
// that exists but cannot be read is an error.
ServiceSettings ServiceSettings::Read(const std::filesystem::path& dataFolder) {
  if (dataFolder.empty()) return {};
  const std::filesystem::path path = dataFolder / kFileName;
  std::error_code error;
  // The error_code form reports a failed lookup as false instead of throwing, so that case also
  // ends in the defaults.
  if (!std::filesystem::exists(path, error)) return {};
  // Binary mode leaves line ends untouched, so the byte position Parse reports matches the file on
  // disk.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Catches a failed open as well, since that leaves the stream in a failed state. An empty file
  // passes this test and is then refused by Parse as invalid JSON.
  if (!in) {
    engine::Log::Error("Cannot read \"" + path.string() + "\"; the default service settings are used");
    return {};
  }
  return Parse(text.str(), path.string());
}

}  // namespace freerun
