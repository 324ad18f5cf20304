// scripts/contact-sheet refuses what it cannot draw in one line, never a traceback: a build folder without
// its tools and a sheet it cannot write before it draws anything, content the tools refuse with their own line.

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "../app/program_runner.h"
#include "tool_runner.h"

namespace freerun::tools_test {
namespace {

const std::string kScript = std::string(FREERUN_TEST_DATA_DIR) + "/../../scripts/contact-sheet";

class ContactSheetScript : public ScratchDir {
 protected:
  ToolResult Sheet(const std::string& args) const {
    return app_testing::RunCommand(Quote(kScript) + " DOWNTOWN " + args);
  }
  static std::string Build() { return ToolPath("freerun-shot").parent_path().parent_path().string(); }
  static void ExpectOneLine(const ToolResult& run, int code, const std::string& says) {
    EXPECT_EQ(run.exitCode, code) << run.output;
    EXPECT_EQ(run.output.rfind("contact-sheet: " + says, 0), 0u) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
};

TEST_F(ContactSheetScript, ABuildFolderWithoutItsToolsOrASheetItCannotWriteIsSaidBeforeDrawing) {
  const std::string sheet = Quote((dir_ / "sheet.png").string());
  ExpectOneLine(Sheet("--build " + Quote((dir_ / "no_build").string()) + " --out " + sheet), 2,
                (dir_ / "no_build" / "bin" / "freerun-shot").string() + " not found: build first");
  WriteFile(dir_ / "a_file", "");
  ExpectOneLine(Sheet("--build " + Quote(Build()) + " --out " + Quote((dir_ / "a_file" / "sheet.png").string())), 2,
                "cannot write into " + (dir_ / "a_file").string());
  ExpectOneLine(Sheet("--build " + Quote(Build()) + " --out " + Quote(dir_.string())), 2,
                "--out " + dir_.string() + " is a folder");
  ExpectOneLine(Sheet("--build " + Quote(Build()) + " --columns 0 --out " + sheet), 2, "bad --columns 0");
}

// Content without its frame files (not built yet): freerun-shot's own line, once, and no sheet.
TEST_F(ContactSheetScript, ContentTheToolsRefuseIsTheirOwnLine) {
  const std::filesystem::path content = dir_ / "content";
  std::filesystem::copy(FREERUN_CONTENT_DIR, content, std::filesystem::copy_options::recursive);
  std::filesystem::remove_all(content / "Animations" / "Data");
  std::filesystem::create_directories(content / "Animations" / "Data");
  const std::filesystem::path sheet = dir_ / "sheet.png";
  ExpectOneLine(Sheet("--build " + Quote(Build()) + " --content " + Quote(content.string()) + " --out " +
                      Quote(sheet.string())),
                1, "freerun-shot: cannot read the moves' frames under");
  EXPECT_FALSE(std::filesystem::exists(sheet));
}

}  // namespace
}  // namespace freerun::tools_test
