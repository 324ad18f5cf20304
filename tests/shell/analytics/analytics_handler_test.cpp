// The analytics and attribution wrappers over their local stand-ins: what waits for the start-up check and
// what is dropped, a failed check, a device without the service, the save's read errors, the push token and
// the quit.

#include <memory>

#include "../shell_test_support.h"
#include "analytics_test_support.h"
#include "engine/engine.h"
#include "foundation/runtime/application_events_holder.h"

namespace freerun::shell_testing {
namespace {

using Param = std::pair<std::string, std::string>;

// Runs the analytics stack on a real service thread but steps the main thread by hand. A test
// adjusts settings_, calls Make, then Init, and each Frame takes in the answers that are due. The
// checks read back the files that the local services write into the scratch folder.
class AnalyticsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    auto clock = std::make_unique<engine::ManualClock>();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    post_ = std::make_unique<DispatcherPost>();
    settings_.analytics = InstantAnalytics();
    settings_.attribution.developerKey = "DEVKEY0123456789abcdef";
    settings_.attribution.storeIdMain = "id-main";
    settings_.attribution.storeIdOther = "id-other";
  }
  // Takes things down in the reverse of their making. The stack was handed *post_ and perhaps a
  // holder that lives in the engine, so it goes before both.
  void TearDown() override {
    stack_.reset();
    post_.reset();
    engine_.reset();
    ShellTest::TearDown();
  }

  // Builds the stack but does not start it, so a test can act before Init. Settings go in here, so
  // change settings_ first; Analytics() and Frame() dereference stack_ and need this call before
  // them.
  AnalyticsServices& Make(ApplicationEventsHolder* events = nullptr) {
    stack_ = std::make_unique<AnalyticsServices>(settings_, data_, *post_, events);
    return *stack_;
  }
  AnalyticsHandler& Analytics() { return stack_->Analytics(); }
  // The service's thread finishes what it was asked, then one frame takes its answers in.
  void Frame() {
    // Waiting for idle before the frame makes the outcome independent of thread timing. Without a
    // local service there is nothing to wait for, and the frame still runs.
    if (stack_->LocalAnalytics()) {
      ASSERT_TRUE(stack_->LocalAnalytics()->WaitIdle());
    }
    engine_->RunFrame();
  }
  Records Recorded() const { return ReadRecords(data_ / LocalAnalyticsService::kFileName); }
  Records Attribution() const { return ReadRecords(data_ / LocalAttributionService::kFileName); }

  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<DispatcherPost> post_;
  ServiceSettings settings_;
  std::unique_ptr<AnalyticsServices> stack_;
};

// What the recorded calls say, one line each, in order.
std::vector<std::string> Summary(const Records& records) {
  std::vector<std::string> lines;
  for (const auto& record : records) {
    const std::string call = record["call"];
    if (call == "CrashKey") {
      // The memory size differs between machines, so its value becomes "*" and the line reads "key
      // TotalRAM=*" everywhere. Other keys keep theirs, as in "key Track=A.xml".
      lines.push_back("key " + record["key"].get<std::string>() + "=" +
                      (record["key"] == "TotalRAM" ? "*" : record["value"].get<std::string>()));
    } else if (call == "Log" || call == "Exception") {
      lines.push_back(call + " " + record["message"].get<std::string>());
    } else if (call == "Event") {
      // The parameters are compared as JSON text, so their order counts: the tests expect RewardD
      // before BoostD, as passed and not sorted.
      lines.push_back("event " + record["name"].get<std::string>() + " " + record["parameters"].dump());
    } else {
      lines.push_back(call);
    }
  }
  return lines;
}

TEST_F(AnalyticsTest, BeforeTheCheckEventsAreDroppedAndTheRestWaitsInOrder) {
  Make();
  AnalyticsHandler& analytics = Analytics();
  // Comes before Init and must still be kept: it is expected ahead of "second report".
  analytics.LogException("Error read data: before start-up");
  analytics.Init();
  EXPECT_FALSE(analytics.isFullInit());
  analytics.AnalyticLogEvent("Track", "DOWNTOWN_STORY_01", "Start");
  analytics.SetCustomKey("Track", "DOWNTOWN_STORY_01.xml");
  analytics.Log("line 1");
  analytics.SetCustomKey("IsHunterMode", "0");
  analytics.LogException("second report");
  analytics.Log("line 2");
  analytics.AnalyticLogEvent("AD", Param{"RewardD", "True"}, Param{"BoostD", "False"});

  Frame();
  // The waiting calls come out grouped by kind, in call order only within a kind. Made as key,
  // log, key, exception, log, they are recorded as both keys, both log lines, then the exceptions.
  // Neither event from before the check appears.
  ASSERT_TRUE(analytics.isFullInit());
  // The memory key waits for the next frame.
  EXPECT_EQ(
      Summary(Recorded()),
      (std::vector<std::string>{"Check", "OpenApp", "Collection", "TokenRegistrationOnInit", "TokenRequest",
                                "key Track=DOWNTOWN_STORY_01.xml", "key IsHunterMode=0", "Log line 1", "Log line 2",
                                "Exception Error read data: before start-up", "Exception second report"}));
  Frame();
  analytics.AnalyticLogEvent("Track", "DOWNTOWN_STORY_01", "Win");
  analytics.AnalyticLogEvent("AD", Param{"RewardD", "True"}, Param{"BoostD", "False"});
  analytics.SetCustomKey("Track", "-");
  const std::vector<std::string> summary = Summary(Recorded());
  // Skips the 11 lines already compared: 5 start-up calls, 2 keys, 2 log lines and 2 exceptions.
  EXPECT_EQ(std::vector<std::string>(summary.begin() + 11, summary.end()),
            (std::vector<std::string>{"key TotalRAM=*", R"(event Track {"DOWNTOWN_STORY_01":"Win"})",
                                      R"(event AD {"RewardD":"True","BoostD":"False"})", "key Track=-"}));
  const Records memory = Calls(Recorded(), "CrashKey");
  // Summary hides this value, so it is checked here. Index 2 is the memory key, after the flushed
  // Track and IsHunterMode keys.
  EXPECT_GT(std::stoll(memory[2]["value"].get<std::string>()), 0);
}

TEST_F(AnalyticsTest, AFailedCheckStillPassesWhatWaitedAndLaterCallsToTheService) {
  settings_.analytics.checkAvailable = false;
  Make();
  AnalyticsHandler& analytics = Analytics();
  analytics.Init();
  analytics.SetCustomKey("Track", "A.xml");
  analytics.LogException("Error read data: kept");
  analytics.AnalyticLogEvent("Track", "A", "Start");  // before the check: dropped as ever
  engine::LogCapture log;
  Frame();
  // The memory key would come in this second frame, so its absence below means something.
  Frame();
  EXPECT_TRUE(analytics.IsSuported());
  EXPECT_TRUE(analytics.isFullInit());
  // isFullInit says only that the check has been answered; this is what tells a failed check from
  // a good one.
  EXPECT_FALSE(analytics.HasServiceApp());
  analytics.AnalyticLogEvent("Track", "A", "Win");
  analytics.SetCustomKey("Track", "B.xml");
  analytics.Log("after the check");
  Frame();
  // No handle: no collection, no push token, no memory key; everything else reaches the service in order.
  EXPECT_EQ(Summary(Recorded()),
            (std::vector<std::string>{"Check", "key Track=A.xml", "Exception Error read data: kept",
                                      R"(event Track {"A":"Win"})", "key Track=B.xml", "Log after the check"}));
  EXPECT_EQ(log.Count(engine::LogLevel::Warning, "[Analytics] The service is unavailable"), 1);
  EXPECT_TRUE(analytics.Token().empty());
}

TEST_F(AnalyticsTest, TextThatIsNoUtf8IsRecordedWithReplacementsAndTheFlushGoesOn) {
  Make();
  AnalyticsHandler& analytics = Analytics();
  analytics.Init();
  // The byte c3 opens a two-byte sequence, but a dot follows. It alone becomes U+FFFD (ef bf bd)
  // and the dot stays.
  analytics.SetCustomKey("Track", "LEVEL_\xc3.xml");
  analytics.LogException("Error read data: /home/run\xff\xfener/playerData.dat: cut short");
  analytics.LogException("the report after it");
  Frame();
  EXPECT_EQ(Calls(Recorded(), "CrashKey")[0]["value"], "LEVEL_\xef\xbf\xbd.xml");
  const Records exceptions = Calls(Recorded(), "Exception");
  ASSERT_EQ(exceptions.size(), 2u);
  // ff and fe can never occur in UTF-8, and each gets its own replacement, so two stand between
  // "run" and "ner".
  EXPECT_EQ(exceptions[0]["message"], "Error read data: /home/run\xef\xbf\xbd\xef\xbf\xbdner/playerData.dat: cut short");
  EXPECT_EQ(exceptions[1]["message"], "the report after it");
}

TEST_F(AnalyticsTest, WithoutTheServiceNothingIsQueuedOrSent) {
  settings_.analytics.service = ServiceChoice::None;
  settings_.attribution.service = ServiceChoice::None;
  Make();
  AnalyticsHandler& analytics = Analytics();
  EXPECT_FALSE(analytics.IsSuported());
  // Starts the whole stack, not just analytics, so that attribution also gets its chance to write
  // a file.
  stack_->Init();
  analytics.SetCustomKey("Track", "A.xml");
  analytics.LogException("Error read data: x");
  analytics.AnalyticLogEvent("Track", "A", "Start");
  engine_->RunFrame();
  EXPECT_FALSE(analytics.isFullInit());
  EXPECT_FALSE(stack_->Attribution().canTracking());
  EXPECT_FALSE(fs::exists(data_ / LocalAnalyticsService::kFileName));
  EXPECT_FALSE(fs::exists(data_ / LocalAttributionService::kFileName));
}

// The save reports its read errors to crash reporting, as the application wires it.
class CrashReportingHooks : public UserDataHooks {
 public:
  // Keeps a reference, so the analytics stack must outlive these hooks.
  explicit CrashReportingHooks(AnalyticsHandler& analytics) : analytics_(analytics) {}
  void LogException(std::string_view text) override { analytics_.LogException(std::string(text)); }
  AnalyticsHandler& analytics_;
};

TEST_F(AnalyticsTest, ASaveThatFailsToReadAtStartIsReportedOnceTheServiceIsReady) {
  // Text that cannot be parsed makes the read fail while analytics is built but not started, so
  // the report has to wait in its queue.
  WriteText(SavePath(), "this is no save");
  Make();
  CrashReportingHooks hooks(Analytics());
  {
    engine::LogCapture quiet;
    ASSERT_NE(UserDataManager::Init(UserDataSettings{data_, {}, &hooks}), nullptr);
  }
  EXPECT_FALSE(fs::exists(data_ / LocalAnalyticsService::kFileName)) << "nothing is sent before start-up";
  stack_->Init();
  Frame();
  const Records exceptions = Calls(Recorded(), "Exception");
  ASSERT_EQ(exceptions.size(), 1u);
  // rfind from position 0 can match only at the start, so this tests the prefix and leaves the
  // rest of the error text free.
  EXPECT_EQ(exceptions[0]["message"].get<std::string>().rfind("Error read data: ", 0), 0u);
  // The manager was given the address of hooks, a local of this test, so it is cleared before
  // hooks goes out of scope.
  UserDataManager::Clear();
}

TEST_F(AnalyticsTest, APushTokenReachesAttributionOnceAndNeverTheLog) {
  engine::LogCapture log;
  Make();
  stack_->Init();
  Frame();
  // A second frame is needed: the token is requested once the first has taken in the check's
  // answer, and arrives in this one.
  Frame();
  ASSERT_EQ(Analytics().Token(), "local-push-token-1");
  EXPECT_TRUE(stack_->Attribution().canTracking());
  // Reads the file anew on each call, so the counts add up over the test: 1 after start-up, 1
  // after the repeated token, 2 after the new one.
  auto uninstallTokens = [this] { return Calls(Attribution(), "UninstallToken").size(); };
  EXPECT_EQ(uninstallTokens(), 1u);

  stack_->LocalAnalytics()->RefreshToken("local-push-token-1");
  Frame();
  EXPECT_EQ(uninstallTokens(), 1u);
  stack_->LocalAnalytics()->RefreshToken("local-push-token-2");
  Frame();
  EXPECT_EQ(uninstallTokens(), 2u);
  EXPECT_EQ(Analytics().Token(), "local-push-token-2");
  // Three deliveries give two lines, since the repeated token is not announced again.
  EXPECT_EQ(log.CountAny("[Analytics] Push token received"), 2);
  EXPECT_FALSE(log.Contains("local-push-token"));

  const Records attribution = Attribution();
  ASSERT_GE(attribution.size(), 2u);
  EXPECT_EQ(attribution[0]["call"], "Init");
  // The record says only whether a key was given. The loop below checks that neither the key nor
  // the text common to both tokens appears in any record, the UninstallToken ones included.
  EXPECT_EQ(attribution[0]["developerKeyGiven"], true);
  EXPECT_EQ(attribution[0]["storeAppId"], "id-main");
  EXPECT_EQ(attribution[1]["call"], "Start");
  for (const auto& record : attribution) {
    EXPECT_EQ(record.dump().find("local-push-token"), std::string::npos);
    EXPECT_EQ(record.dump().find(settings_.attribution.developerKey), std::string::npos);
  }
}

TEST_F(AnalyticsTest, AnotherApplicationIdentifierGivesTheOtherStoreId) {
  settings_.applicationId = "com.freerun.other";
  Make();
  stack_->Init();
  // No frame runs before this read, so it relies on the Init record being in the file when
  // stack_->Init returns.
  EXPECT_EQ(Attribution()[0]["storeAppId"], "id-other");
}

TEST_F(AnalyticsTest, TheQuitDropsTheApplicationHandleAndMessagesAreLogged) {
  auto& holder = engine_->CreatePersistentObject("application_events_holder").AddComponent<ApplicationEventsHolder>();
  // The quit reaches the stack through this holder; the other tests pass none.
  Make(&holder);
  stack_->Init();
  Frame();
  engine::LogCapture log;
  stack_->LocalAnalytics()->ReceiveMessage("local-sender");
  Frame();
  EXPECT_TRUE(log.Contains("[Analytics] Push message received from local-sender"));
  engine_->RaiseApplicationQuit();
  // A second quit must not dispose of the handle again: one DisposeApp is expected for the two.
  engine_->RaiseApplicationQuit();
  EXPECT_EQ(Calls(Recorded(), "DisposeApp").size(), 1u);
}

}  // namespace
}  // namespace freerun::shell_testing
