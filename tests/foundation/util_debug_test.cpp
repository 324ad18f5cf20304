// The logging front: composite formats, dialogs, timers and the memory probe's messages.

#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "foundation/util/debug_utils.h"

namespace freerun {
namespace {

using engine::LogCapture;
using engine::LogLevel;

// Format works on arguments already turned into text, so it only has to place them.
TEST(DebugFormat, CompositeItemsTakeTheirArguments) {
  const std::string args[] = {"zero", "one"};
  // Width and format parts, as in "{0,8:F2}", are accepted but have no effect on the text. Doubled
  // braces give single ones. An item with an index past the two arguments, with no valid index or
  // with no closing brace stays as written, so a bad format shows up in the output and does not
  // throw.
  const std::pair<const char*, const char*> cases[] = {
      {"{0} and {1}", "zero and one"},
      {"{1}{0}{1}", "onezeroone"},
      {"{0,8:F2}!", "zero!"},
      {"{{0}} {0}", "{0} zero"},
      {"}} {{", "} {"},
      {"{2} {x} {} {0", "{2} {x} {} {0"},
      {"plain", "plain"},
  };
  for (auto [format, text] : cases) EXPECT_EQ(DebugUtils::Format(format, args), text) << format;
}

TEST(DebugLog, LevelsAndArgumentsReachTheEngineLog) {
  LogCapture capture;
  DebugUtils::Log("plain");
  DebugUtils::LogError("broken");
  // Mixes an int, a string, a double and a bool: each is turned into text first, and the bool
  // becomes "true" rather than 1.
  DebugUtils::LogFormat("{0} of {1} at {2} ({3})", 3, std::string("coins"), 1.5, true);
  DebugUtils::LogErrorFormat("bad {0}", "frame");
  // The flag decides whether anything is logged at all. For Dialog below, the flag picks the level
  // instead: false logs Info, true logs Error.
  DebugUtils::LogToConsole("hidden", false);
  DebugUtils::LogToConsole("shown", true);
  DebugUtils::Dialog("note", false);
  DebugUtils::Dialog("stop", true);
  EXPECT_EQ(capture.Count(LogLevel::Info, "plain"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Error, "broken"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Info, "3 of coins at 1.5 (true)"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Error, "bad frame"), 1);
  EXPECT_FALSE(capture.Contains("hidden"));
  EXPECT_EQ(capture.Count(LogLevel::Info, "shown"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Info, "DIALOG: note"), 1);
  EXPECT_EQ(capture.Count(LogLevel::Error, "DIALOG(FATAL): stop"), 1);
}

TEST(DebugTimers, MessagesAndReturnedTimes) {
  LogCapture capture;
  DebugUtils::StartTimer("load");
  const double plain = DebugUtils::StopTimer("load");
  // Stops the same timer a second time. Stopping only reads it, so this later reading still counts
  // from StartTimer and cannot be smaller than the first.
  const double named = DebugUtils::StopTimerWithMessage("level", "load");
  EXPECT_GE(plain, 0.0);
  EXPECT_GE(named, plain) << "the timer stays recorded";
  const auto records = capture.Records();
  // Starting a timer logs nothing, so the two records belong to the two stops.
  ASSERT_EQ(records.size(), 2u);
  // Built from the returned value, which shows that the logged time and the returned one are the
  // same reading and not two.
  EXPECT_EQ(records[0].text, "Time: " + DebugUtils::ToText(plain));
  EXPECT_EQ(records[1].text, "Time(level): " + DebugUtils::ToText(named));

  DebugUtils::StopAndStartTimer("again", "load");
  EXPECT_EQ(capture.Count(LogLevel::Info, "Time(again): "), 1);
  // "load" was restarted a moment ago, while a name never started yields the whole clock reading,
  // which is the larger.
  EXPECT_LE(DebugUtils::TimerElapsed("load"), DebugUtils::TimerElapsed("never started"))
      << "a timer never started counts from 0";

  DebugUtils::SceneLoadStartTimer();
  DebugUtils::SceneLoadStopTimer();
  EXPECT_GE(DebugUtils::SceneLoadTime(), 0.0);
  // The load time is a difference of two readings, so it stays below the clock's own value.
  EXPECT_LT(DebugUtils::SceneLoadTime(), DebugUtils::GetMS());
}

TEST(DebugMemory, StopMemLabelsTheGrowth) {
  LogCapture capture;
  DebugUtils::StartMem();
  DebugUtils::StopMem();
  // A second stop without a new start still logs: like the timers, the probe keeps its starting
  // point.
  DebugUtils::StopMem("level");
  const auto records = capture.Records();
  ASSERT_EQ(records.size(), 2u);
  // rfind with position 0 can match only at the start, so this tests for a prefix. The growth that
  // follows varies from run to run and is not compared.
  EXPECT_EQ(records[0].text.rfind("Mem :", 0), 0u) << records[0].text;
  EXPECT_EQ(records[1].text.rfind("Mem(level) :", 0), 0u) << records[1].text;
  // Skips the five characters of "Mem :". stof passes over leading blanks and throws when no
  // number follows.
  EXPECT_NO_THROW(std::stof(records[0].text.substr(5)));
}

TEST(DebugText, NumbersIgnoreTheLocaleAndRoundTrip) {
  EXPECT_EQ(DebugUtils::ToText(12.5), "12.5");
  EXPECT_EQ(DebugUtils::ToText(0.1), "0.1");
  EXPECT_EQ(DebugUtils::ToText(3.0), "3");
  // The float is written with the digits a float needs. Widened to double first, it would read
  // 0.10000000149011612.
  EXPECT_EQ(DebugUtils::ToText(0.1f), "0.1");
}

}  // namespace
}  // namespace freerun
