// Malformed levels found by fuzzing the level reader: each fails the build with one logged error, never a
// crash.

#include <gtest/gtest.h>

#include <string>

#include "build_test_support.h"

namespace freerun {
namespace {

using engine::LogCapture;
using testing::LevelBuildTest;

// A level whose track holds one chain of `depth` objects, each inside the previous one's Content, with a
// platform in the innermost.
std::string NestedLevel(int depth) {
  std::string open;
  std::string close;
  for (int i = 0; i < depth; ++i) {
    open += "<Object Factor=\"1\"><Content>";
    close += "</Content></Object>";
  }
  return LevelBuildTest::Level(open + "<Platform Width=\"10\" Height=\"10\"/>" + close);
}

// The build recursed once per level of the tree, so a file nesting a few thousand objects overflowed the
// stack; now nesting is bounded well above what levels use.
TEST_F(LevelBuildTest, NestingDeeperThanTheBoundFailsTheBuildInsteadOfOverflowingTheStack) {
  for (const int depth : {101, 20000}) {
    SCOPED_TRACE(depth);
    LogCapture log;
    EXPECT_EQ(BuildText(NestedLevel(depth)), nullptr);
    ASSERT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("objects are nested more than 100 deep"));
    EXPECT_TRUE(log.Contains("inline.xml"));
  }
}

TEST_F(LevelBuildTest, NestingUpToTheBoundBuilds) {
  LogCapture log;
  auto sets = BuildText(NestedLevel(100));
  ASSERT_NE(sets, nullptr);
  EXPECT_EQ(sets->Platforms.size(), 1u);
  EXPECT_EQ(log.Errors(), 0);
}

}  // namespace
}  // namespace freerun
