#include "engine/log.h"

#include <gtest/gtest.h>

using namespace freerun::engine;

TEST(Log, CaptureSeesRecordsByLevelAndText) {
  LogCapture capture;
  Log::Info("hello world");
  Log::Warning("careful");
  Log::Error("broken thing");
  EXPECT_EQ(capture.Count(LogLevel::Info, "hello"), 1);
  EXPECT_EQ(capture.Warnings(), 1);
  EXPECT_EQ(capture.Errors(), 1);
  EXPECT_TRUE(capture.Contains("broken"));
  EXPECT_FALSE(capture.Contains("absent"));
}

// A hold keeps the console's lines back while every sink sees the records; released, they are said in order
// (through an enclosing hold); dropped, they are never said.
TEST(Log, AConsoleHoldSaysItsLinesOnlyWhenReleased) {
  Log::SetConsoleEnabled(true);
  Log::SetConsoleLevel(LogLevel::Info);
  LogCapture sinks(false);
  ::testing::internal::CaptureStderr();
  {
    ConsoleHold dropped;
    Log::Error("a refusal's detail");
  }
  {
    ConsoleHold outer;
    {
      ConsoleHold inner;
      Log::Warning("first");
      inner.Release();
    }
    Log::Error("second");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing is said while a hold lasts";
    ::testing::internal::CaptureStderr();
    outer.Release();
  }
  Log::Info("after");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[warning] first\n[error] second\n[info] after\n");
  EXPECT_EQ(sinks.Errors(), 2) << "the sinks get every record as it comes";
}
