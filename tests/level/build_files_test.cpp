// Reading level, build and object files: which files load and in what order, which definition wins, the
// character entries chosen per mode, and the errors that fail a build.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "build_test_support.h"
#include "level/build/spawn_runner.h"
#include "level/runtime/platform_runner.h"

namespace freerun {
namespace {

using testing::LevelBuildTest;
using engine::LogCapture;
using engine::LogLevel;

// Keeps the order of the Platforms list, so a comparison with the result checks the order of
// building as well as which definition won.
std::vector<std::string> PlatformNames(const Sets& sets) {
  std::vector<std::string> names;
  for (const PlatformRunner* platform : sets.Platforms) names.push_back(platform->Name);
  return names;
}

// File faults are kept apart from logged errors: a level can carry them and still be built, as the
// library test below shows with two faults and an error count of zero.
std::vector<std::string> FaultTexts(const Sets& sets) {
  std::vector<std::string> texts;
  for (const FileFault& fault : sets.FileFaults()) texts.push_back(fault.Text());
  return texts;
}

// Names come back in the order of the character entries, which lets the mode test check both which
// Models blocks were taken and that they were read from top to bottom.
std::vector<std::string> CharacterNames(const Sets& sets) {
  std::vector<std::string> names;
  for (const UserData& entry : sets.UserData()) names.push_back(entry.Name);
  return names;
}

TEST_F(LevelBuildTest, EachFileLoadsOnceAtItsFirstMentionAndLaterDefinitionsWin) {
  // The fixture's constructor has already pointed the content root at "errors", so the switch has
  // to come before Load, which resolves file names against the root. The destructor puts the
  // earlier root back, and no clean-up is needed here.
  UseFixture("library");
  LogCapture log;
  auto sets = Sets::Load("LEVEL.xml", {});
  // Null is how a failed build is reported, so this must be an ASSERT: the lines below dereference
  // the pointer.
  ASSERT_NE(sets, nullptr);
  // Build files first, then the level's own object files, then those the build files name.
  EXPECT_EQ(sets->LoadedFiles(),
            (std::vector<std::string>{"city.xml", "objects_a.xml", "objects_b.xml", "objects_c.xml"}));
  // House: the build file beats objects_a; Tree: objects_b (loaded later) beats objects_a and the skipped
  // broken file; Fence comes from an object file named only by the build file.
  EXPECT_EQ(PlatformNames(*sets), (std::vector<std::string>{"house_city", "tree_b", "fence_c"}));
  // An unusable object file is logged as Info and skipped, unlike an unusable build file, which
  // fails the build in the table further down. The count of 1 also pins that the file is reported
  // a single time.
  EXPECT_EQ(log.Count(LogLevel::Info, "Empty node from file \"broken.xml\"!"), 1);
  EXPECT_EQ(log.Count(LogLevel::Info, "Empty node from file \"missing.xml\"!"), 1);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(sets->TotalCoins, 12);
  EXPECT_EQ(sets->Music(), "track_downtown");
  // The level is built without the two, and says so for the programs that refuse to play it.
  EXPECT_EQ(FaultTexts(*sets), (std::vector<std::string>{
                                   "\"LevelXmls/broken.xml\" lacks Root, Root/Objects or Root/Sets",
                                   "\"LevelXmls/missing.xml\" is missing"}));
}

// The figures' model files (the body, then each skin) that are not there are listed, each once.
TEST_F(LevelBuildTest, TheFiguresModelFilesThatAreMissingAreListedOnce) {
  LogCapture log;
  // Runner "a" needs the body 0 and, from "1|2" split at the bar, the skins 1 and 2. Bot "b" needs
  // 0 and 1, which are already listed, so five references give three faults, and the shared ones
  // stay under the first figure that asked for them.
  auto sets = BuildText(Level("", R"(<Models><Runner Name="a" Skins="1|2"/><Bot Name="b" Skins="1"/></Models>)"));
  ASSERT_NE(sets, nullptr);
  EXPECT_EQ(FaultTexts(*sets), (std::vector<std::string>{
                                   "\"Models/0.xml\" is missing: the model of the figure \"a\"",
                                   "\"Models/1.xml\" is missing: the model of the figure \"a\"",
                                   "\"Models/2.xml\" is missing: the model of the figure \"a\""}));
}

TEST_F(LevelBuildTest, ALevelWithoutObjectFilesIsEmpty) {
  UseFixture("library");
  LogCapture log;
  auto sets = Sets::Load("ONLY_BUILDS.xml", {});
  // A level with nothing in it must still come back as an object, because null would mean failure.
  // Callers then see empty lists, blank music and zero coins.
  ASSERT_NE(sets, nullptr);
  EXPECT_TRUE(sets->Objects.empty());
  EXPECT_TRUE(sets->AllRunners().empty());
  EXPECT_TRUE(sets->UserData().empty());
  EXPECT_TRUE(sets->Containers().empty());
  EXPECT_EQ(sets->Music(), "");
  EXPECT_EQ(sets->TotalCoins, 0);
  EXPECT_EQ(log.Errors(), 0);
}

TEST_F(LevelBuildTest, AnUnopenableLevelFileIsLogged) {
  LogCapture log;
  // Failing to open the level file itself is fatal, in contrast to a missing object file: there is
  // nothing to build from, so Load gives null and logs the name as it was passed in.
  EXPECT_EQ(Sets::Load("NOWHERE.xml", {}), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error, "Can't open location file NOWHERE.xml"), 1);
}

TEST_F(LevelBuildTest, AMissingDefinitionIsLoggedAndTheObjectBuiltFromItsOwnNode) {
  LogCapture log;
  auto sets = BuildText(OneObject(R"(<Object Name="Ghost" X="5"><Content><Platform/></Content></Object>)"));
  ASSERT_NE(sets, nullptr);
  // This is an error that does not stop the build: the log counts it, yet a level is returned. An
  // error count above zero is therefore no substitute for checking the returned pointer.
  EXPECT_EQ(log.Count(LogLevel::Error, "Object not find: Ghost"), 1);
  ASSERT_EQ(sets->Platforms.size(), 1u);
  // The platform has no X of its own, so its 5 comes from the Ghost node: 0 for the top object,
  // plus 5, plus 0. That shows the node's own position and Content were used although the
  // definition was not found.
  EXPECT_EQ(sets->Platforms[0]->Position().X, 5);
}

// The text of the first error logged.
std::string FirstError(const LogCapture& log) {
  for (const engine::LogRecord& record : log.Records()) {
    if (record.level == LogLevel::Error) return record.text;
  }
  // Reached when no error was logged. The tests here assert an error count of 1 before calling, so
  // an empty message does not get as far as their text checks.
  return {};
}

// One row of the failure table: a label, the full text of a level that must not build, and the
// fragments to look for in the error.
struct BadLevel {
  // Also becomes the test's name suffix, so labels must stay non-empty and distinct even after
  // punctuation and spaces are replaced by underscores.
  const char* what;
  std::string level;
  // Texts the one logged error must contain: the file, the element and, where there is one, the attribute.
  std::vector<std::string> names;
};

// GoogleTest finds this overload through the argument's namespace, so it has to stay beside
// BadLevel. Without it, parameters would be printed as a dump of raw bytes.
void PrintTo(const BadLevel& bad, std::ostream* out) { *out << bad.what; }

// Inherits the "errors" content root from the fixture's constructor, so the object and build files
// named in the table are looked up there.
class LevelBuildErrorTest : public LevelBuildTest, public ::testing::WithParamInterface<BadLevel> {};

TEST_P(LevelBuildErrorTest, FailsWithOneErrorNamingFileAndElement) {
  LogCapture log;
  EXPECT_EQ(BuildText(GetParam().level), nullptr);
  // Exactly one error means that the build stops at the first fault and that outer levels of the
  // build do not report it again. It is an ASSERT because the message is fetched next.
  ASSERT_EQ(log.Errors(), 1);
  const std::string message = FirstError(log);
  // Fragments are searched for separately, so the wording around them can change while the file,
  // element and attribute must remain in the message.
  for (const std::string& name : GetParam().names) EXPECT_NE(message.find(name), std::string::npos) << message;
}

// A valid Sets block for rows that spoil something else, so that the error they get is not about a
// missing object file.
const std::string kSets = R"(<Sets><Objects FileName="empty.xml"/></Sets>)";

// The objects are empty, so nothing but their own number counts towards the limit: with 20001 of
// them the first 20000 are accepted and the last one is the element named in the error.
std::string TopLevelObjects(int count) {
  std::string track;
  for (int i = 0; i < count; ++i) track += "<Object/>";
  return track;
}
// The valid remainder of a level after Sets. The rows testing a missing Coins, Music or Track
// write these elements out themselves to leave one of them out.
const std::string kTail = R"(<Coins Value="1"/><Music Name="m"/><Track/>)";

// Faults inside a definition must name the object file, not inline.xml, and positions in brackets
// count from 1, so Runner[2] is the second Runner. For the extent rows, positions add up through
// nesting: 150000 + 50000 + 300 = 200300, too far, though no single number is. The large area
// spans -190000 to 190000 and -19000 to 19000, inside the extent both ways, so it is the cell
// count that rejects it.
INSTANTIATE_TEST_SUITE_P(
    Content, LevelBuildErrorTest,
    ::testing::Values(
        BadLevel{"no Root", "<Level/>", {"inline.xml", "\"Root\""}},
        BadLevel{"no Sets", "<Root>" + kTail + "</Root>", {"inline.xml", "\"Sets\""}},
        BadLevel{"no Coins", "<Root>" + kSets + R"(<Music Name="m"/><Track/></Root>)",
                 {"inline.xml", "\"Coins\"", "\"Root\""}},
        BadLevel{"no Music", "<Root>" + kSets + R"(<Coins Value="1"/><Track/></Root>)", {"inline.xml", "\"Music\""}},
        BadLevel{"no Track", "<Root>" + kSets + R"(<Coins Value="1"/><Music Name="m"/></Root>)",
                 {"inline.xml", "\"Track\""}},
        BadLevel{"Sets child without FileName", "<Root><Sets><Objects/></Sets>" + kTail + "</Root>",
                 {"inline.xml", "Root/Sets/Objects", "FileName"}},
        BadLevel{"Choises child without Variant",
                 "<Root>" + kSets + R"(<Choises><Choice Name="Weather"/></Choises>)" + kTail + "</Root>",
                 {"inline.xml", "Root/Choises/Choice", "Variant"}},
        BadLevel{"malformed coin value", "<Root>" + kSets + R"(<Coins Value="many"/><Music/><Track/></Root>)",
                 {"inline.xml", "Root/Coins", "Value"}},
        BadLevel{"build file missing", R"(<Root><Sets><City FileName="nowhere.xml"/></Sets>)" + kTail + "</Root>",
                 {"LevelXmls/nowhere.xml", "the build file is missing"}},
        BadLevel{"build file without Sets",
                 R"(<Root><Sets><City FileName="city_no_sets.xml"/></Sets>)" + kTail + "</Root>",
                 {"LevelXmls/city_no_sets.xml", "lacks Root, Root/Objects or Root/Sets"}},
        BadLevel{"build file naming a file without FileName",
                 R"(<Root><Sets><City FileName="city_nameless_set.xml"/></Sets>)" + kTail + "</Root>",
                 {"city_nameless_set.xml", "Root/Sets/Set", "FileName"}},
        BadLevel{"definition without Name", LevelBuildTest::Level("", "", "no_name.xml"),
                 {"no_name.xml", "Root/Objects/Object[2]", "Name"}},
        BadLevel{"malformed number inside a definition",
                 LevelBuildTest::OneObject(R"(<Object Name="Crate"/>)", "", "bad_number.xml"),
                 {"bad_number.xml", "Root/Objects/Object/Content/Platform", "Width"}},
        BadLevel{"malformed number in the level", LevelBuildTest::OneObject(R"(<Image X="1" Y="up"/>)"),
                 {"inline.xml", "Root/Track/Object/Content/Image", "\"Y\""}},
        BadLevel{"malformed factor", LevelBuildTest::Level(R"(<Object Factor="near"/>)"),
                 {"inline.xml", "Root/Track/Object", "Factor"}},
        BadLevel{"Models choice without Variant",
                 LevelBuildTest::Level("", R"(<Models Choice="AITriggers"><R Name="a"/></Models>)"),
                 {"inline.xml", "Root/Models", "Variant"}},
        BadLevel{"Models choice that no choice defines",
                 LevelBuildTest::Level("", R"(<Models Choice="Weather" Variant="Rain"><R Name="a"/></Models>)"),
                 {"inline.xml", "Root/Models", "Weather"}},
        BadLevel{"character entry without Name",
                 LevelBuildTest::Level("", R"(<Models><Runner Name="a"/><Runner Skins="2"/></Models>)"),
                 {"inline.xml", "Root/Models/Runner[2]", "Name"}},
        BadLevel{"Selection of an undefined choice",
                 LevelBuildTest::OneObject(
                     R"(<Image><Properties><Static><Selection Choice="Night" Variant="1"/></Static></Properties></Image>)"),
                 {"inline.xml", "Selection", "Night"}},
        BadLevel{"Selection without Variant",
                 LevelBuildTest::OneObject(
                     R"(<Image><Properties><Static><Selection Choice="AITriggers"/></Static></Properties></Image>)"),
                 {"inline.xml", "Selection", "Variant"}},
        BadLevel{"trapezoid without Height1", LevelBuildTest::OneObject(R"(<Trapezoid Width="5"/>)"),
                 {"inline.xml", "Root/Track/Object/Content/Trapezoid", "Height1"}},
        BadLevel{"item without Type", LevelBuildTest::OneObject(R"(<Item Score="3"/>)"),
                 {"inline.xml", "Content/Item", "Type"}},
        BadLevel{"area without Name", LevelBuildTest::OneObject(R"(<Area Type="Trick"/>)"),
                 {"inline.xml", "Content/Area", "Name"}},
        BadLevel{"area without Type", LevelBuildTest::OneObject(R"(<Area Name="zone"/>)"),
                 {"inline.xml", "Content/Area", "Type"}},
        BadLevel{"catch area without Distance", LevelBuildTest::OneObject(R"(<Area Type="Catch" Name="c"/>)"),
                 {"inline.xml", "Content/Area", "Distance"}},
        BadLevel{"malformed trick score",
                 LevelBuildTest::OneObject(R"(<Area Type="Trick" Name="t" ItemName="T" Score="lots"/>)"),
                 {"inline.xml", "Content/Area", "Score"}},
        BadLevel{"malformed coin group", LevelBuildTest::OneObject(R"(<Item Type="1" GroupId="first"/>)"),
                 {"inline.xml", "Content/Item", "GroupId"}},
        // The grid's cells grow from the origin: a quad far away or of extreme size would make millions.
        BadLevel{"platform at extreme coordinates", LevelBuildTest::OneObject(R"(<Platform X="1e30" Width="10" Height="10"/>)"),
                 {"inline.xml", "Root/Track/Object/Content/Platform", "extent"}},
        BadLevel{"trigger of extreme size",
                 LevelBuildTest::OneObject(R"(<Trigger Name="t" Width="3e38" Height="3e38"/>)"),
                 {"inline.xml", "Content/Trigger", "extent"}},
        BadLevel{"trapezoid below the extent", LevelBuildTest::OneObject(R"(<Trapezoid Y="-20201" Width="5" Height1="2"/>)"),
                 {"inline.xml", "Content/Trapezoid", "extent"}},
        BadLevel{"area covering too many cells within the extent",
                 LevelBuildTest::OneObject(
                     R"(<Area Type="Plain" Name="a" X="-190000" Y="-19000" Width="380000" Height="38000"/>)"),
                 {"inline.xml", "Content/Area", "grid cells"}},
        BadLevel{"platform carried beyond the extent by its object",
                 LevelBuildTest::Level(R"(<Object Factor="1" X="150000"><Content><Object X="50000"><Content>
                                           <Platform X="300" Width="10" Height="10"/></Content></Object></Content></Object>)"),
                 {"inline.xml", "Root/Track/Object/Content/Object/Content/Platform", "extent"}},
        BadLevel{"definitions fanning out into too many elements",
                 LevelBuildTest::OneObject(R"(<Object Name="Fan1"/>)", "", "fan.xml"),
                 {"fan.xml", "Root/Objects/Object[3]/Content/Platform", "20000 elements"}},
        // Top-level objects count among the level's elements and objects too.
        BadLevel{"top-level objects past the elements", LevelBuildTest::Level(TopLevelObjects(20001)),
                 {"inline.xml", "Root/Track/Object[20001]", "20000 elements"}},
        BadLevel{"spawn move without a frame", LevelBuildTest::OneObject(R"(<Spawn Name="s" Animation="start"/>)"),
                 {"inline.xml", "Content/Spawn", "Animation"}}),
    [](const ::testing::TestParamInfo<BadLevel>& info) {
      // GoogleTest accepts letters, digits and underscores in these names, so "no Root" becomes
      // "no_Root".
      std::string name = info.param.what;
      for (char& c : name) {
        // The cast matters because isalnum is undefined for negative values, which a plain char
        // can hold.
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      }
      return name;
    });

TEST_F(LevelBuildTest, ADefinitionThatContainsItselfFailsTheBuild) {
  for (const char* name : {"Mirror", "Ping", "Pong"}) {
    SCOPED_TRACE(name);
    // Created inside the loop so that the count starts from zero for each name; a shared capture
    // would hold two errors by the second pass.
    LogCapture log;
    EXPECT_EQ(BuildText(OneObject("<Object Name=\"" + std::string(name) + "\"/>", "", "loops.xml")), nullptr);
    ASSERT_EQ(log.Errors(), 1);
    const std::string message = FirstError(log);
    // The text check separates loop detection from the limit on elements, which could also end a
    // runaway build with null and one error.
    EXPECT_NE(message.find("contains itself"), std::string::npos) << message;
    EXPECT_NE(message.find("loops.xml"), std::string::npos) << message;
  }
}

// The far corners of the grid's extent and a whole-level zone are still built.
TEST_F(LevelBuildTest, QuadsUpToTheGridsExtentAreBuilt) {
  LogCapture log;
  // The second platform ends at 200100 + 99 = 200199 and 20100 + 99 = 20199, while the table's
  // trapezoid at Y -20201 is refused, so these values sit close to the limit. The trigger reaches
  // from -10000 to 190000, checking that a large zone passes the cell count too.
  auto sets = BuildText(OneObject(R"(<Platform X="-200000" Y="-20000" Width="10" Height="10"/>
                                     <Platform X="200100" Y="20100" Width="99" Height="99"/>
                                     <Trigger Name="all" X="-10000" Y="-5000" Width="200000" Height="10000"/>)"));
  // The streamed text is evaluated just when the assertion fails, so back() is not called on an
  // empty log after a successful build.
  ASSERT_NE(sets, nullptr) << log.Records().back().text;
  EXPECT_EQ(sets->QuadsAll.size(), 3u);
}

TEST_F(LevelBuildTest, ADefinitionUsedTwiceSideBySideIsNoLoop) {
  LogCapture log;
  // A loop is a definition inside itself, not one met again. A check that remembered all names
  // used so far, instead of those currently being expanded, would reject repeats like these.
  auto sets = BuildText(OneObject(R"(<Object Name="Twice"/><Object Name="Leaf"/>)", "", "loops.xml"));
  ASSERT_NE(sets, nullptr);
  EXPECT_EQ(sets->Platforms.size(), 3u);
  EXPECT_EQ(log.Errors(), 0);
}

// Hunter and common blocks, a block whose choice does not match, a block without Choice that ends the
// scan, and a block after it that is never read.
const std::string kModels = R"(
  <Choises><Choice Name="Weather" Variant="Sun"/><Choice Name="AITriggers" Variant="HunterMode"/></Choises>
  <Models Choice="AITriggers" Variant="HunterMode"><Hunter Name="hunter"/></Models>
  <Models Choice="AITriggers" Variant="CommonMode"><Runner Name="runner" Type="1"/><Bot Name="bot"/></Models>
  <Models Choice="Weather" Variant="Rain"><Runner Name="wet"/></Models>
  <Models Choice="Weather" Variant="Sun"><Runner Name="sunny"/></Models>
  <Models><Runner Name="always"/></Models>
  <Models Choice="AITriggers" Variant="HunterMode"><Runner Name="never"/></Models>)";

TEST_F(LevelBuildTest, TheModelsBlocksFollowTheModeWhateverTheChoicesSay) {
  struct Case {
    bool hunter;
    std::vector<std::string> characters;
  };
  // In hunter mode the first block matches, CommonMode and Rain do not, Sun adds "sunny", and the
  // block without Choice adds "always" and ends the scan. The last block would match here too, so
  // this case proves the stop. In the other mode the second block supplies "runner" and "bot"
  // instead.
  for (const Case& c : {Case{true, {"hunter", "sunny", "always"}}, Case{false, {"runner", "bot", "sunny", "always"}}}) {
    SCOPED_TRACE(c.hunter ? "hunter" : "classic");
    LevelBuildOptions options;
    options.hunterMode = c.hunter;
    auto sets = BuildText(Level("", kModels), options);
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(CharacterNames(*sets), c.characters);
    // The mode replaces the variant stored for AITriggers, not just the selection of blocks. The
    // false case tells the two apart, since kModels itself says HunterMode.
    EXPECT_EQ(sets->ChoisesDictionary().at("AITriggers"), c.hunter ? "HunterMode" : "CommonMode");
  }
}

TEST_F(LevelBuildTest, CharacterEntriesAreInitialised) {
  auto sets = BuildText(Level("", R"(<Models><Runner Name="runner" Type="1" BirthSpawn="start"/>
                                      <Bot Name="bot" Skins="7"/><Bare Name="bare" Skins=""/></Models>)"));
  ASSERT_NE(sets, nullptr);
  const auto& entries = sets->UserData();
  // Must be an ASSERT, as the entries are indexed up to 2 below.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_TRUE(entries[0].IsSelf);
  EXPECT_EQ(entries[0].BirthSpawn, "start");
  // Init has turned the skins into the model file list.
  EXPECT_EQ(entries[0].Skins, (std::vector<std::string>{"0", "1.xml"}));
  // Every list starts with the body "0", written without an extension, followed by the skin with
  // ".xml" added: "7" gives "7.xml". Entry 0 has no Skins attribute and gets "1.xml" as the
  // default.
  EXPECT_EQ(entries[1].Skins, (std::vector<std::string>{"0", "7.xml"}));
  // An empty attribute is not the same as an absent one: the default 1 is not applied, and the
  // empty text simply gains the extension.
  EXPECT_EQ(entries[2].Skins, (std::vector<std::string>{"0", ".xml"}));
}

}  // namespace
}  // namespace freerun
