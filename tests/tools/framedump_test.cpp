// framedump on the game's own frames: one line per node per frame, named after the body's nodes.

#include <sstream>

#include <gtest/gtest.h>

#include "tool_runner.h"

namespace freerun::tools_test {
namespace {

TEST(Framedump, ListsEveryNodeOfEveryFrameByName) {
  const std::filesystem::path file = std::filesystem::path(FREERUN_CONTENT_DIR) / "Animations" / "Data" / "run.bytes";
  const ToolResult run = RunTool("framedump", "--content", FREERUN_CONTENT_DIR, file.string());
  ASSERT_EQ(run.exitCode, 0) << run.output;
  std::istringstream lines(run.output);
  std::string first;
  std::getline(lines, first);
  EXPECT_EQ(first.rfind("0 0 NPivot ", 0), 0u) << first;
  // The run is 12 frames of the body's 32 nodes.
  std::size_t count = 1;
  std::string line;
  std::string last;
  while (std::getline(lines, line)) {
    ++count;
    last = line;
  }
  EXPECT_EQ(count, 12u * 32u);
  EXPECT_EQ(last.rfind("11 31 COM ", 0), 0u) << last;
}

TEST(Framedump, DamagedFileFails) {
  const ToolResult run = RunTool("framedump", "--content", FREERUN_CONTENT_DIR, "/nonexistent/file.bytes");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("/nonexistent/file.bytes"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace freerun::tools_test
