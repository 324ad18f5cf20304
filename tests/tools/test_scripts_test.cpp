// The scripts that run the window tests on a virtual display start it with -noreset: without it the server
// resets each time its last client goes, and a window a test opens during a reset finds no display.

#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "tool_runner.h"

namespace freerun::tools_test {
namespace {

TEST(TestScripts, StartTheVirtualDisplayWithoutResets) {
  const std::filesystem::path root = std::filesystem::path(FREERUN_TEST_DATA_DIR).parent_path().parent_path();
  for (const char* script : {"scripts/test", ".ci/run"}) {
    SCOPED_TRACE(script);
    std::istringstream lines(ReadFile(root / script));
    int starts = 0;
    for (std::string line; std::getline(lines, line);) {
      const std::size_t first = line.find_first_not_of(" \t");
      if (first == std::string::npos || line[first] == '#' || line.find("xvfb-run") == std::string::npos) continue;
      ++starts;
      EXPECT_NE(line.find("-noreset"), std::string::npos) << line;
    }
    EXPECT_GT(starts, 0) << "the script starts no virtual display";
  }
}

}  // namespace
}  // namespace freerun::tools_test
