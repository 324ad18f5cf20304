// Resource names: the path rule, the lookup of files by name without extension, and names that would leave
// the content root.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;
using engine::LogCapture;
using engine::LogLevel;

// Only "root" inside this folder serves as content root. The outside.xml beside it is a real file
// that the tests below try to reach and must not get.
const std::string kDataDir = std::string(FREERUN_TEST_DATA_DIR) + "/xml";

// Each test runs with the fixture's content root, and the previous one returns afterwards. A test
// may therefore call SetRoot again for a root of its own without restoring anything.
class Resources : public ::testing::Test {
 protected:
  void SetUp() override { ResourceManager::SetRoot(kDataDir + "/root"); }
  void TearDown() override { ResourceManager::SetRoot(saved_); }

 private:
  fs::path saved_ = ResourceManager::Root();
};

// Only a dot after the last slash of either kind counts, so "a.b/c" stays whole. One extension
// goes at a time: "archive.tar.gz" becomes "archive.tar". A segment that is all extension loses
// everything, so "dir/.xml" becomes "dir/", where std::filesystem would see a stem and no
// extension.
TEST(RemoveExtension, DropsOnlyTheLastSegmentsExtension) {
  const std::pair<const char*, const char*> cases[] = {
      {"LevelXmls/level1.xml", "LevelXmls/level1"},
      {"level1", "level1"},
      {"a.b/c", "a.b/c"},
      {"a.b\\c", "a.b\\c"},
      {"archive.tar.gz", "archive.tar"},
      {"dir/.xml", "dir/"},
      {"name.", "name"},
      {"", ""},
  };
  for (auto [in, out] : cases) EXPECT_EQ(ResourceManager::RemoveExtension(in), out) << in;
}

TEST_F(Resources, TextNamesResolveByThePathRule) {
  const std::pair<const char*, const char*> cases[] = {
      {"LevelXmls/twin.xml", "<Twin Kind=\"xml\"/>"},
      {"/LevelXmls/twin.xml", "<Twin Kind=\"xml\"/>"},
      {"\\\\LevelXmls\\twin", "<Twin Kind=\"xml\"/>"},
      {"//LevelXmls//./twin", "<Twin Kind=\"xml\"/>"},
      {"LevelXmls/twin", "<Twin Kind=\"xml\"/>"},         // ".xml" before ".txt"
      {"LevelXmls/twin.txt", "twin as text"},             // the given extension first
      {"LevelXmls/twin.json", "<Twin Kind=\"xml\"/>"},    // no such file: the name decides
      {"Other/notes", "settings without a usual extension"},
      {"Other/README", "no extension at all"},
      {"Other/missing", ""},
      {"Missing/twin", ""},
      {"LevelXmls/", ""},
      {"", ""},
      {"/", ""},
  };
  // A name that finds nothing gives an empty string, so callers cannot tell a missing text from an
  // empty file by the result alone.
  for (auto [name, text] : cases) EXPECT_EQ(ResourceManager::GetTextFromResources(name), text) << name;
}

TEST_F(Resources, AnExactNameFindsOnlyTheFileOfThatName) {
  const std::pair<const char*, const char*> cases[] = {
      {"LevelXmls/twin.xml", "twin.xml"},
      {"/LevelXmls\\twin.txt", "twin.txt"},
      {"Other/README", "README"},
      {"LevelXmls/twin.json", ""},  // the path rule would give twin.xml
      {"LevelXmls/twin", ""},
      {"Other/notes", ""},  // nor notes.cfg
      {"Other/missing.xml", ""},
  };
  for (auto [name, file] : cases) {
    const auto found = ResourceManager::FindExact(name);
    // Only the file name is compared, with "" standing for no result, so found and missing names
    // fit in one table.
    EXPECT_EQ(found ? found->filename().string() : "", file) << name;
  }
  LogCapture capture;
  EXPECT_EQ(ResourceManager::FindExact("../outside.xml"), std::nullopt);
  EXPECT_EQ(capture.Count(LogLevel::Error, "leaves the content root"), 1);
}

TEST_F(Resources, BinaryResourcesAreReadByteForByte) {
  // The bytes include 0x00 and 0xff, which would show up any reading that stops at a zero or
  // treats the data as text.
  const std::vector<std::uint8_t> expected{0x00, 0x01, 0x02, 0xff};
  EXPECT_EQ(ResourceManager::GetBinary("Animations/Data/run_01"), expected);
  EXPECT_EQ(ResourceManager::GetBinary("/Animations/Data/run_01.bytes"), expected);
  EXPECT_EQ(ResourceManager::GetBinary("Animations/Data/run_02"), std::nullopt);
}

TEST_F(Resources, NamesLeavingTheRootAreRefusedAndLogged) {
  // The names climb directly, after entering a folder, and with a backslash. "LevelXmls/.." only
  // leads back to the root itself and is refused all the same.
  for (const char* name : {"../outside.xml", "../outside", "LevelXmls/../../outside", "..\\outside.xml",
                           "LevelXmls/.."}) {
    LogCapture capture;
    EXPECT_EQ(ResourceManager::GetTextFromResources(name), "") << name;
    EXPECT_EQ(ResourceManager::GetBinary(name), std::nullopt) << name;
    // One error comes from the text lookup and one from the binary lookup, and each must quote the
    // name as the caller wrote it.
    EXPECT_EQ(capture.Count(LogLevel::Error, name), 2) << name;
  }
  // A name inside the root that passes through ".." stays refused too: no name may climb.
  LogCapture capture;
  EXPECT_EQ(ResourceManager::GetTextFromResources("Other/../LevelXmls/twin"), "");
  EXPECT_EQ(capture.Errors(), 1);
}

TEST_F(Resources, AbsolutePathsStayUnderTheRoot) {
  // With its leading "/" removed, an absolute path is a name under the root, not the file it would name.
  const std::string absolute = kDataDir + "/outside.xml";
  // Makes sure the file is there, so that the empty result below comes from how the name is read
  // and not from a missing fixture.
  ASSERT_TRUE(fs::exists(absolute));
  EXPECT_EQ(ResourceManager::GetTextFromResources(absolute), "");
}

TEST_F(Resources, SymbolicLinksMayNotLeadOutOfTheRoot) {
  const fs::path root = fs::temp_directory_path() / ("freerun_resources_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root / "inner");
  std::ofstream(root / "inner" / "real.xml") << "<Real/>";
  fs::create_symlink(root / "inner" / "real.xml", root / "inner" / "alias.xml");
  // The target has to be absolute: a relative one would be resolved from the link's own folder,
  // leaving a dangling link that tests nothing.
  fs::create_symlink(fs::absolute(kDataDir + "/outside.xml"), root / "inner" / "escape.xml");
  fs::create_directory_symlink(fs::absolute(kDataDir), root / "linked");
  ResourceManager::SetRoot(root);

  LogCapture capture;
  // A link is judged by where it leads. This one ends at real.xml under the same root, so it is
  // read without an error.
  EXPECT_EQ(ResourceManager::GetTextFromResources("inner/alias"), "<Real/>");
  EXPECT_EQ(capture.Errors(), 0);
  EXPECT_EQ(ResourceManager::GetTextFromResources("inner/escape"), "");
  EXPECT_EQ(ResourceManager::GetTextFromResources("linked/outside"), "");
  // One error for the linked file and one for the file reached through the linked folder. Neither
  // name contains "..", so only following the links can reveal them, and the message differs from
  // the one for climbing names.
  EXPECT_EQ(capture.Count(LogLevel::Error, "outside the content root"), 2);
  // remove_all deletes the links themselves and does not follow them, so the data folder behind
  // "linked" is left alone.
  fs::remove_all(root);
}

TEST_F(Resources, MissingRootGivesNothing) {
  ResourceManager::SetRoot(kDataDir + "/no_such_root");
  LogCapture capture;
  EXPECT_EQ(ResourceManager::GetTextFromResources("LevelXmls/twin"), "");
  EXPECT_EQ(ResourceManager::GetBinary("Animations/Data/run_01"), std::nullopt);
  // A root that does not exist is treated like a missing resource: the lookups come back empty and
  // log no error.
  EXPECT_EQ(capture.Errors(), 0);
}

}  // namespace
}  // namespace freerun
