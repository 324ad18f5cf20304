// scripts/remake-runs as a level maker runs it: its help, the runs it cannot remake named with why, and bad
// input refused before any search.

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

// What can be checked is, before any search: a run file that is a folder or missing, and numbers past their
// bounds, each in one line with exit code 2.
TEST_F(RemakeRunsScript, BadInputIsOneLineBeforeAnySearch) {
  const std::string build = Quote(ToolPath("keysearch").parent_path().parent_path().string());
  struct Case {
    std::string args;
    std::string says;
  } cases[] = {
      {Quote(dir_.string()), "remake-runs: \"" + dir_.string() + "\" is a folder, not a run file"},
      {Quote((dir_ / "none.json").string()), "remake-runs: \"" + (dir_ / "none.json").string() + "\" does not exist"},
      {"--jobs 1000", "remake-runs: bad --jobs \"1000\": expected 1 to 64"},
      {"--steps 4294967295", "remake-runs: bad --steps \"4294967295\": expected 1 to 216000"},
      {"--seed 4294967296", "remake-runs: bad --seed \"4294967296\": expected 0 to 4294967295"},
      {"--budget 0", "remake-runs: bad --budget \"0\": expected seconds above 0, at most 86400"},
      {"--content " + Quote((dir_ / "nowhere").string()),
       "remake-runs: content folder \"" + (dir_ / "nowhere").string() + "\" does not exist"},
  };
  for (const Case& c : cases) {
    const ToolResult run = app_testing::RunCommand(Quote(kScript) + " --build " + build + " " + c.args);
    EXPECT_EQ(run.exitCode, 2) << c.args;
    EXPECT_EQ(run.output, c.says + "\n");
  }
}

}  // namespace
}  // namespace freerun::tools_test
