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
