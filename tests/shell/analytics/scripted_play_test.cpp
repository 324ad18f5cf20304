// A scripted play against the local services in one data folder: the simulator's run with a save leaves its
// "Track" events in the analytics record, a purchase and a rewarded video add "Buy" and "AD", and none of the
// configured keys appears in any log or record.

#include <sstream>

#include "../../tools/tool_runner.h"
#include "../ads/ads_test_support.h"
#include "level/play/level_simulation.h"
#include "shell/play/shell_simulation.h"

namespace freerun::shell_testing {
namespace {

constexpr const char* kAdKeyMain = "a1b2c3d4e";
constexpr const char* kAdKeyOther = "f5f6f7f8f";
constexpr const char* kDeveloperKey = "DevKey00112233445566zz";

const char* kServices = R"({
  "ads": {"appKeyMain": "a1b2c3d4e", "appKeyOther": "f5f6f7f8f", "eventDelaySeconds": 0, "rewardDelaySeconds": 0,
          "videoSeconds": 0},
  "analytics": {"checkDelaySeconds": 0, "tokenDelaySeconds": 0},
  "attribution": {"developerKey": "DevKey00112233445566zz", "storeIdMain": "store-main"}})";

class ScriptedPlayTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    content_ = data_ / "content";
    fs::copy(FREERUN_CONTENT_DIR, content_, fs::copy_options::recursive);
    fs::copy_file(kShellData / "LevelXmls" / "SHELL_CATCH.xml", content_ / "LevelXmls" / "SHELL_CATCH.xml");
    // The pieces it is built on: a level without a file it names is not played.
    fs::copy_file(fs::path(FREERUN_TEST_DATA_DIR) / "play" / "LevelXmls" / "PLAY_PIECES.xml",
                  content_ / "LevelXmls" / "PLAY_PIECES.xml");
    play_ = data_ / "play";
    fs::create_directories(play_);
    WriteText(play_ / ServiceSettings::kFileName, kServices);
  }
  std::vector<std::string> CatchRun() const {
    return {"--content", content_.string(), "--level", "SHELL_CATCH.xml", "--mode",
            "hunter",    "--steps",         "600",     "--data",          play_.string()};
  }
  fs::path AnalyticsRecord() const { return play_ / LocalAnalyticsService::kFileName; }
  // No key in `text`.
  static void ExpectNoKey(const std::string& text, const std::string& where) {
    for (const char* key : {kAdKeyMain, kAdKeyOther, kDeveloperKey}) {
      EXPECT_EQ(text.find(key), std::string::npos) << key << " in " << where;
    }
  }

  fs::path content_;
  fs::path play_;
};

TEST_F(ScriptedPlayTest, FreerunSimWithADataFolderLeavesItsTrackEvents) {
  const tools_test::ToolResult run = tools_test::RunToolWith("freerun-sim", CatchRun());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ExpectNoKey(run.output, "the simulator's output");
  const std::vector<EventRecord> events = RecordedEvents(AnalyticsRecord());
  EXPECT_EQ(events, (std::vector<EventRecord>{{"Track", "SHELL_CATCH_h", "Start"}, {"Track", "SHELL_CATCH_h", "Win"}}));
  std::vector<std::string> keys;
  for (const auto& record : Calls(ReadRecords(AnalyticsRecord()), "CrashKey")) {
    if (record["key"] != "TotalRAM")
      keys.push_back(record["key"].get<std::string>() + "=" + record["value"].get<std::string>());
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Track=SHELL_CATCH.xml", "IsHunterMode=1", "Track=-"}));
}

TEST_F(ScriptedPlayTest, AFailedStartUpCheckStillLeavesTheTrackEvents) {
  WriteText(play_ / ServiceSettings::kFileName,
            R"({"analytics": {"checkResult": "unavailable", "checkDelaySeconds": 0, "tokenDelaySeconds": 0}})");
  const tools_test::ToolResult run = tools_test::RunToolWith("freerun-sim", CatchRun());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(RecordedEvents(AnalyticsRecord()),
            (std::vector<EventRecord>{{"Track", "SHELL_CATCH_h", "Start"}, {"Track", "SHELL_CATCH_h", "Win"}}));
  EXPECT_TRUE(Calls(ReadRecords(AnalyticsRecord()), "TokenRequest").empty());
}

TEST_F(ScriptedPlayTest, RecordsTrackBuyAndAdEventsAndNoKeyAnywhere) {
  engine::LogCapture log;
  // A run of the level with the save, in the simulator's own engine.
  {
    std::ostringstream out;
    std::ostringstream err;
    // The simulator makes its own engine: this test's waits until the run is over.
    engine_.reset();
    ASSERT_EQ(SimulationMain(CatchRun(), out, err, MakeShellSimulationServices), 0) << err.str();
    ExpectNoKey(out.str() + err.str(), "the simulator's output");
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>());
  }
  // Then the shell as the game runs it on that folder: its analytics, the save and the ads.
  const ServiceSettings settings = ServiceSettings::Read(play_);
  post_ = std::make_unique<DispatcherPost>();
  analytics_ = std::make_unique<AnalyticsServices>(settings, play_, *post_, nullptr);
  UserDataManager::Clear();
  ASSERT_NE(UserDataManager::Init(UserDataSettings{play_, {}, nullptr}), nullptr);
  analytics_->Init();
  AnalyticsHandler& analytics = analytics_->Analytics();
  for (int frame = 0; frame < 100 && !analytics.isFullInit(); ++frame) {
    ASSERT_TRUE(analytics_->LocalAnalytics()->WaitIdle());
    engine_->RunFrame();
  }
  ASSERT_TRUE(analytics.isFullInit());
  AdServicesContext context;
  context.presentation = &presentation_;
  context.random = &random_;
  context.analytics = &analytics;
  ads_ = std::make_unique<AdServices>(settings, context);
  ads_->Init();

  // A purchase with coins, as the buy popup reports it.
  analytics.AnalyticLogEvent("Buy", "Trick", "TRICK_JUMPTUMBLE");
  // The result screen's reward dialog, accepted, the video paid and the congratulations answered.
  ads_->Policy().ForceDecisionRewardDialog();
  int ends = 0;
  ads_->Policy().ExecuteDecision(Action([&] { ++ends; }));
  presentation_.Answer(true);
  for (int frame = 0; frame < 5; ++frame) {
    ASSERT_TRUE(ads_->Local()->WaitIdle());
    engine_->RunFrame();
  }
  presentation_.Answer(true);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(UserDataManager::Instance()->MainData().GetCoins(), 50);

  EXPECT_EQ(RecordedEvents(AnalyticsRecord()), (std::vector<EventRecord>{{"Track", "SHELL_CATCH_h", "Start"},
                                                                         {"Track", "SHELL_CATCH_h", "Win"},
                                                                         {"Buy", "Trick", "TRICK_JUMPTUMBLE"},
                                                                         {"AD", "RewardD", "True"},
                                                                         {"AD", "Reward", "Coins"}}));
  for (const engine::LogRecord& record : log.Records()) ExpectNoKey(record.text, "the log");
  for (const char* record : {LocalAnalyticsService::kFileName, LocalAttributionService::kFileName}) {
    ExpectNoKey(ReadText(play_ / record), record);
  }
  EXPECT_EQ(Calls(ReadRecords(play_ / LocalAttributionService::kFileName), "Init")[0]["storeAppId"], "store-main");
}

}  // namespace
}  // namespace freerun::shell_testing
