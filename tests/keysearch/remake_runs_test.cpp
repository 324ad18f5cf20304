// scripts/remake-runs as a level maker runs it: its help, and the runs it cannot remake named with why.

#include <string>

#include <gtest/gtest.h>

#include "../app/program_runner.h"
#include "../tools/tool_runner.h"

namespace freerun::tools_test {
namespace {

const std::string kScript = std::string(FREERUN_TEST_DATA_DIR) + "/../../scripts/remake-runs";

class RemakeRunsScript : public ScratchDir {};

TEST_F(RemakeRunsScript, TheHelpIsItsCommentAndNoLineOfCode) {
  const ToolResult help = app_testing::RunCommand(Quote(kScript) + " --help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.output.rfind("Remakes recorded runs with keysearch", 0), 0u) << help.output;
  EXPECT_EQ(help.output.find("set -euo"), std::string::npos) << help.output;
  EXPECT_TRUE(help.output.ends_with("how long it took.\n")) << help.output;
}

// A run cut at its steps ("none") cannot be searched for: it is kept as it is and named, and the remake of the
// rest still passes.
TEST_F(RemakeRunsScript, ARunThatCannotBeRemadeIsNamedWithWhyAndKept) {
  const std::string text = R"({"level": "DOWNTOWN_STORY_01.xml", "steps": 100, "expect": {"result": "none"}})";
  const std::filesystem::path run = dir_ / "DOWNTOWN_STORY_01.classic.held.json";
  WriteFile(run, text);
  const ToolResult remade = app_testing::RunCommand(
      Quote(kScript) + " --build " + Quote(ToolPath("keysearch").parent_path().parent_path().string()) + " " +
      Quote(run.string()));
  EXPECT_EQ(remade.exitCode, 0) << remade.output;
  EXPECT_NE(remade.output.find("kept  DOWNTOWN_STORY_01.classic.held.json"), std::string::npos) << remade.output;
  EXPECT_NE(remade.output.find("expects \"none\": only a win or a failure can be searched for"), std::string::npos)
      << remade.output;
  EXPECT_EQ(ReadFile(run), text);
}

}  // namespace
}  // namespace freerun::tools_test
