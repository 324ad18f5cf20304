// The services' settings file: defaults, every member read, and bad files or members reported by name,
// never by value.

#include "shell/analytics/service_settings.h"

#include <gtest/gtest.h>

#include "engine/log.h"

namespace freerun {
namespace {

// Runs ServiceSettings over no file, a full text and texts with one fault each. Read takes a
// folder, and Parse takes the text plus the name to show in errors. Both hand back a settings
// object whatever they were given, so a failure shows only in values left at their defaults and in
// the engine log. For that reason each test opens a LogCapture before the call whose errors it
// counts. An empty path and a folder that does not exist both give the defaults.
TEST(ServiceSettings, WithoutAFileEveryServiceIsItsLocalStandIn) {
  engine::LogCapture log;
  const ServiceSettings settings = ServiceSettings::Read({});
  EXPECT_EQ(settings.ads.service, ServiceChoice::Local);
  EXPECT_EQ(settings.analytics.service, ServiceChoice::Local);
  EXPECT_EQ(settings.attribution.service, ServiceChoice::Local);
  EXPECT_TRUE(settings.IsMainApplication());
  EXPECT_TRUE(settings.ads.rewardedAvailable);
  EXPECT_TRUE(settings.analytics.checkAvailable);
  EXPECT_EQ(ServiceSettings::Read("/nonexistent/folder").ads.rewardedOutcome, LocalRewardedOutcome::RewardThenClose);
  EXPECT_EQ(log.Errors(), 0);
}

TEST(ServiceSettings, ReadsEveryMember) {
  engine::LogCapture log;
  const ServiceSettings s = ServiceSettings::Parse(R"({
    "applicationId": "com.freerun.beta", "mainApplicationId": "com.freerun.game",
    "ads": {"service": "none", "appKeyMain": "aaaaaaaaa", "appKeyOther": "bbbbbbbbb", "rewardedAvailable": false,
            "interstitialAvailable": false, "placementLimits": {"adRevardedTrailCoins": 2, "adInterstitial": 0},
            "rewardedOutcome": "close-then-reward", "interstitialOutcome": "show-fails",
            "eventDelaySeconds": 0.5, "rewardDelaySeconds": 6, "videoSeconds": 1.5},
    "analytics": {"service": "none", "checkResult": "unavailable", "checkDelaySeconds": 1, "tokenDelaySeconds": 2},
    "attribution": {"service": "none", "developerKey": "k", "storeIdMain": "m", "storeIdOther": "o"},
    "addresses": {"houseAdHost": "https://ads.example", "facebookPage": "https://a.example",
                  "twitterPage": "https://b.example", "privacyPolicyPage": "https://c.example/privacy"}})",
                                                   "Services.json");
  // Every value here has a type and range the reader accepts, among them a limit of 0 and the
  // fractional delays 0.5 and 1.5.
  EXPECT_EQ(log.Errors(), 0);
  // The two ids differ, com.freerun.beta against com.freerun.game, so this is not the main
  // application; without a file the answer is true.
  EXPECT_FALSE(s.IsMainApplication());
  EXPECT_EQ(s.ads.service, ServiceChoice::None);
  EXPECT_EQ(s.ads.appKeyMain, "aaaaaaaaa");
  EXPECT_EQ(s.ads.appKeyOther, "bbbbbbbbb");
  EXPECT_FALSE(s.ads.rewardedAvailable);
  EXPECT_FALSE(s.ads.interstitialAvailable);
  EXPECT_EQ(s.ads.placementLimits.at("adRevardedTrailCoins"), 2);
  // A limit of 0 is kept as an entry of its own; at() would throw if it had been dropped as empty.
  EXPECT_EQ(s.ads.placementLimits.at("adInterstitial"), 0);
  EXPECT_EQ(s.ads.rewardedOutcome, LocalRewardedOutcome::CloseThenReward);
  EXPECT_EQ(s.ads.interstitialOutcome, LocalInterstitialOutcome::ShowFails);
  EXPECT_DOUBLE_EQ(s.ads.eventDelaySeconds, 0.5);
  EXPECT_DOUBLE_EQ(s.ads.rewardDelaySeconds, 6);
  EXPECT_DOUBLE_EQ(s.ads.videoSeconds, 1.5);
  EXPECT_EQ(s.analytics.service, ServiceChoice::None);
  EXPECT_FALSE(s.analytics.checkAvailable);
  EXPECT_DOUBLE_EQ(s.analytics.checkDelaySeconds, 1);
  EXPECT_DOUBLE_EQ(s.analytics.tokenDelaySeconds, 2);
  EXPECT_EQ(s.attribution.service, ServiceChoice::None);
  EXPECT_EQ(s.attribution.developerKey, "k");
  EXPECT_EQ(s.attribution.storeIdMain, "m");
  EXPECT_EQ(s.attribution.storeIdOther, "o");
  EXPECT_EQ(s.addresses.houseAdHost, "https://ads.example");
  EXPECT_EQ(s.addresses.facebookPage, "https://a.example");
  EXPECT_EQ(s.addresses.twitterPage, "https://b.example");
  EXPECT_EQ(s.addresses.privacyPolicyPage, "https://c.example/privacy");
}

// One settings text with a single fault. The name also ends the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct BadSettings {
  const char* name;
  const char* text;
  const char* error;  // what the one error says
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadSettings.
void PrintTo(const BadSettings& c, std::ostream* os) { *os << c.name; }

class ServiceSettingsErrors : public ::testing::TestWithParam<BadSettings> {};

// The texts hold the key "SECRETKEY42": no error may repeat it.
TEST_P(ServiceSettingsErrors, NameTheFileAndTheMemberButNeverTheValue) {
  engine::LogCapture log;
  const ServiceSettings settings = ServiceSettings::Parse(GetParam().text, "/data/Services.json");
  const std::vector<engine::LogRecord> records = log.Records();
  // One fault must give exactly one error. This is an ASSERT because the messages below index
  // records[0], which needs a record to be there.
  ASSERT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("/data/Services.json")) << records[0].text;
  EXPECT_TRUE(log.Contains(GetParam().error)) << records[0].text;
  EXPECT_FALSE(log.Contains("SECRETKEY42")) << records[0].text;
  // Defaults stand in for what was bad.
  EXPECT_EQ(settings.ads.service, ServiceChoice::Local);
  // NumberTooLarge holds a well-formed key beside 1e999, so this also shows that a text rejected
  // as a whole does not pass on the key it holds.
  EXPECT_NE(settings.ads.appKeyMain, "SECRETKEY42");
}

// The first four texts fail as a whole: a missing comma, an end inside a string, an array at the
// top, and 1e999, which is beyond a double. The others are valid JSON with one unfit member, and
// their error gives its dotted path, such as ads.placementLimits.adInterstitial. The key sits at
// or near the fault, where a message quoting the input would show it.
INSTANTIATE_TEST_SUITE_P(
    Files, ServiceSettingsErrors,
    ::testing::Values(BadSettings{"NotJson", R"({"ads": {"appKeyMain": "SECRETKEY42" "appKeyOther": 1}})",
                                  "not valid JSON near byte"},
                      BadSettings{"Truncated", R"({"ads": {"appKeyMain": "SECRETKEY42)", "not valid JSON near byte"},
                      BadSettings{"NotAnObject", R"(["SECRETKEY42"])", "must be a JSON object"},
                      BadSettings{"NumberTooLarge", R"({"ads": {"appKeyMain": "SECRETKEY42", "videoSeconds": 1e999}})",
                                  "holds a number out of range"},
                      BadSettings{"KeyOfTheWrongType",
                                  R"({"ads": {"appKeyMain": ["SECRETKEY42"], "service": "local"}})",
                                  "\"ads.appKeyMain\" must be a text"},
                      BadSettings{"UnknownService", R"({"ads": {"service": "SECRETKEY42"}})",
                                  "\"ads.service\" must be one of \"local\", \"none\""},
                      BadSettings{"SectionNotAnObject", R"({"ads": "SECRETKEY42"})", "\"ads\" must be an object"},
                      BadSettings{"NegativeDelay",
                                  R"({"ads": {"appKeyOther": "SECRETKEY42", "eventDelaySeconds": -1}})",
                                  "\"ads.eventDelaySeconds\" must be a number of seconds"},
                      BadSettings{"BadLimit", R"({"ads": {"placementLimits": {"adInterstitial": "SECRETKEY42"}}})",
                                  "\"ads.placementLimits.adInterstitial\" must be a whole number"},
                      BadSettings{"BadCheckResult", R"({"analytics": {"checkResult": "SECRETKEY42"}})",
                                  "\"analytics.checkResult\" must be one of"},
                      BadSettings{"AddressNotAText", R"({"addresses": {"houseAdHost": ["SECRETKEY42"]}})",
                                  "\"addresses.houseAdHost\" must be a text"}),
    [](const ::testing::TestParamInfo<BadSettings>& info) { return std::string(info.param.name); });

TEST(ServiceSettings, OneBadMemberLeavesTheOthersRead) {
  engine::LogCapture log;
  const ServiceSettings settings =
      ServiceSettings::Parse(R"({"ads": {"rewardedAvailable": "yes", "videoSeconds": 2}})", "Services.json");
  // "yes" is a text, not a JSON boolean: it is reported once, and rewardedAvailable keeps its
  // default of true.
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(settings.ads.rewardedAvailable);
  // The bad member does not end the reading of its section: the 2 is still taken.
  EXPECT_DOUBLE_EQ(settings.ads.videoSeconds, 2);
}

}  // namespace
}  // namespace freerun
