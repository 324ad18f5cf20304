/*
 * Drives the engine's pause, focus and quit signals into an ApplicationEventsHolder component and
 * checks what its subscribers see, then checks the platform flags of this build. The fixture puts
 * the holder on an engine object, so the tests raise signals through the engine and never call the
 * holder's handlers themselves. Time comes from the lengths passed to Frame, which makes the time
 * since resume exact. Subscribing may happen on worker threads, while the signals are raised from
 * the test's own thread.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../engine/engine_fixture.h"
#include "foundation/runtime/application_events_holder.h"
#include "foundation/runtime/platform_flags.h"

namespace freerun {
namespace {

class ApplicationEvents : public engine::testing::EngineTest {
 protected:
  // Built after the base fixture, which provides engine(). The reference stays usable for the test
  // because the engine object holds the component.
  ApplicationEventsHolder& holder = engine().CreateObject("events").AddComponent<ApplicationEventsHolder>();
  std::vector<std::string> calls;
};

TEST_F(ApplicationEvents, PauseThenResumeNotesTheResumeTime) {
  holder.OnApplicationPauseEvent += [&] { calls.push_back("pause"); };
  holder.OnApplicationResumeEvent += [&] {
    calls.push_back("resume");
    EXPECT_TRUE(holder.TimeSinceResume().has_value());  // noted before the event
  };
  EXPECT_FALSE(holder.TimeSinceResume().has_value());

  // Moves the clock off zero first: a time counted from the engine's start would then read 2 after
  // the resume and not 0.
  Frame(2.0);
  engine().RaiseApplicationPause(true);
  engine().RaiseApplicationPause(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"pause", "resume"}));
  EXPECT_FLOAT_EQ(*holder.TimeSinceResume(), 0);
  Frame(0.5);
  EXPECT_FLOAT_EQ(*holder.TimeSinceResume(), 0.5f);
}

TEST_F(ApplicationEvents, FocusAndQuitReachEverySubscriberDespiteFailures) {
  engine::LogCapture log;
  holder.OnApplicationFocusEvent += [&](bool focus) { calls.push_back(focus ? "focus" : "blur"); };
  holder.OnApplicationFocusEvent += [](bool) { throw std::runtime_error("focus subscriber failed"); };
  holder.OnApplicationFocusEvent += [&](bool) { calls.push_back("after"); };
  holder.OnApplicationQuitEvent += [&] { calls.push_back("quit"); };
  engine().RaiseApplicationFocus(false);
  engine().RaiseApplicationQuit();
  EXPECT_EQ(calls, (std::vector<std::string>{"blur", "after", "quit"}));
  // The throwing focus subscriber accounts for the single error. "after" and "quit" show that
  // neither the rest of that event nor the later one suffers from it.
  EXPECT_EQ(log.Errors(), 1);
}

TEST_F(ApplicationEvents, AnInactiveHolderRaisesNothing) {
  holder.OnApplicationQuitEvent += [&] { calls.push_back("quit"); };
  holder.GetObject().SetActive(false);
  engine().RaiseApplicationQuit();
  EXPECT_TRUE(calls.empty());
}

TEST_F(ApplicationEvents, SubscribingFromManyThreadsLosesNone) {
  std::atomic<int> count = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&] {
      // Eight threads add 200 subscribers each to one event at the same time, 1600 in all. An
      // addition overwritten by another thread would leave the count short.
      for (int i = 0; i < 200; ++i) holder.OnApplicationPauseEvent += [&] { ++count; };
    });
  }
  // The joins come before the pause is raised, so every addition is complete by then.
  for (auto& t : threads) t.join();
  engine().RaiseApplicationPause(true);
  EXPECT_EQ(count, 1600);
}

TEST(PlatformFlags, TheDesktopBuildIsNoSpecialEdition) {
  EXPECT_FALSE(AndroidPlatformHelper::IsPureAndroid);
  EXPECT_TRUE(AndroidPlatformHelper::IsPureAndroidOrAnotherPlatform);
  // Both IsPureAndroid and IsNotPureAndroid are false here, so neither may be used as the negation
  // of the other.
  EXPECT_FALSE(AndroidPlatformHelper::IsNotPureAndroid);
  for (bool edition : {AndroidPlatformHelper::IsAmazon, AndroidPlatformHelper::IsSamsung,
                       AndroidPlatformHelper::IsPelsta, AndroidPlatformHelper::IsXsolla,
                       AndroidPlatformHelper::IsHuawei}) {
    EXPECT_FALSE(edition);
  }
}

}  // namespace
}  // namespace freerun
