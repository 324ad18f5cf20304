// The start-up's small platform pieces: quitting, the play-services check, the number culture, the
// tracking-authorization stub and the shell's application-events holder.

#include <gtest/gtest.h>

#include <clocale>
#include <sstream>

#include "../engine/engine_fixture.h"
#include "engine/log.h"
#include "foundation/runtime/static_objects_manager.h"
#include "shell/startup/platform_services.h"
#include "shell/startup/ravlen_application_events_holder.h"

namespace freerun {
namespace {

// A quit is noted even when a handler takes it, and SetQuitHandler drops that note whatever it is
// given, null included. That is why the flag reads false again before the second quit.
TEST(QuitGame, RunsTheApplicationsHandlerAndIsNotedWithoutOne) {
  int quits = 0;
  Utils::SetQuitHandler([&] { ++quits; });
  EXPECT_FALSE(Utils::QuitRequested());
  Utils::QuitGame();
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(Utils::QuitRequested());
  Utils::SetQuitHandler(nullptr);
  EXPECT_FALSE(Utils::QuitRequested());
  Utils::QuitGame();
  EXPECT_TRUE(Utils::QuitRequested());
  // Clears the noted request, which would otherwise stay set for later tests in the same process.
  Utils::SetQuitHandler(nullptr);
}

TEST(GoogleServicesChecker, AsksThePlatformOnceAndKeepsTheAnswer) {
  int asked = 0;
  Utils::GoogleServicesChecker::SetPlatformQuery([&] {
    ++asked;
    return true;
  });
  EXPECT_TRUE(Utils::GoogleServicesChecker::IsPlayServicesAvailable());
  EXPECT_TRUE(Utils::GoogleServicesChecker::IsPlayServicesAvailable());
  EXPECT_EQ(asked, 1);
  // Setting a query, even a null one, discards the answer kept so far, so the earlier true does
  // not survive. It also lets go of the lambda that refers to the local counter.
  Utils::GoogleServicesChecker::SetPlatformQuery(nullptr);
  EXPECT_FALSE(Utils::GoogleServicesChecker::IsPlayServicesAvailable()) << "a desktop has none";
}

TEST(FixCultureRuntime, NumbersUseAPointWhateverTheUsersLanguage) {
  // Probed first because constructing the named std::locale below throws where that locale is not
  // installed.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale on this machine";
  // snprintf follows the C locale and streams follow the global C++ one, so both are made German
  // first. Left that way, they would print "1,50" and "1,5".
  std::locale::global(std::locale("de_DE.UTF-8"));
  Utils::FixCultureRuntime::FixCulture();
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", 1.5);
  EXPECT_STREQ(text, "1.50");
  // A stream takes the global locale when it is constructed, so this one has to be made after
  // FixCulture.
  std::ostringstream stream;
  stream << 1.5;
  EXPECT_EQ(stream.str(), "1.5");
}

TEST(ATTManager, AnswersAuthorizedAndStoresANativeAnswer) {
  using Status = ATTrackingManagerAuthorizationStatus;
  std::vector<Status> heard;
  ATTManager::GetATTStatus([&](Status status) { heard.push_back(status); });
  // A null callback is accepted and adds nothing, so the list below holds one answer.
  ATTManager::GetATTStatus(nullptr);
  EXPECT_EQ(heard, std::vector<Status>{Status::Authorized});
  engine::LogCapture log;
  ATTManager::SetStatusCallback([&](Status status) { heard.push_back(status); });
  ATTManager::OnATTrackingAuthorizationRequested(1);
  EXPECT_EQ(ATTManager::Status(), Status::Restricted);
  // An unknown number is stored as Denied. The callback was used up by the request before, so this
  // one changes the status without being heard.
  ATTManager::OnATTrackingAuthorizationRequested(42);
  EXPECT_EQ(ATTManager::Status(), Status::Denied) << "not a value of the enumeration";
  EXPECT_EQ(heard, (std::vector<Status>{Status::Authorized, Status::Restricted})) << "the callback hears once";
  // The line carries the number received, 42, and then the number of the status it was stored as,
  // 2.
  EXPECT_TRUE(log.Contains("OnATTrackingAuthorizationRequested status :42 2"));
}

class ApplicationEventsHolderTest : public engine::testing::EngineTest {
 protected:
  void TearDown() override {
    // The holder goes first, while the engine its pause handlers hang on is still there. A test
    // may already have cleared it, so Clear has to bear a second call.
    Utils::RavlenApplicationEventsHolder::Clear();
    StaticObjectsManager::Clear();
    EngineTest::TearDown();
  }
};

TEST_F(ApplicationEventsHolderTest, OneHolderUnderTheStaticRootLogsPauseAndResumeUntilCleared) {
  ApplicationEventsHolder& holder = Utils::RavlenApplicationEventsHolder::InstanceApplicationEventsHolder();
  EXPECT_EQ(&holder, &Utils::RavlenApplicationEventsHolder::InstanceApplicationEventsHolder());
  EXPECT_EQ(holder.GetObject().Name(), "_application_events_holder");
  EXPECT_TRUE(engine().Find("STATIC_OBJECTS/_application_events_holder"));
  engine::LogCapture log;
  engine().RaiseApplicationPause(true);
  engine().RaiseApplicationPause(false);
  EXPECT_EQ(log.CountAny("Application Pause"), 1);
  EXPECT_EQ(log.CountAny("Application Resume"), 1);
  // The reference taken above must not be used from here on.
  Utils::RavlenApplicationEventsHolder::Clear();
  engine().RaiseApplicationPause(true);
  EXPECT_EQ(log.CountAny("Application Pause"), 1) << "its handlers are gone";
}

}  // namespace
}  // namespace freerun
