// contentcheck passes on the game's content and, on a copy of it with one fault planted, fails naming the file
// and the element of that fault.

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tool_runner.h"

namespace freerun::tools_test {
namespace {

const std::filesystem::path kFixtures = std::filesystem::path(FREERUN_TEST_DATA_DIR) / "contentcheck";

ToolResult Check(const std::filesystem::path& root) { return RunTool("contentcheck", "--content", root.string()); }

TEST(ContentCheck, ThePackIsSound) {
  const ToolResult run = Check(FREERUN_CONTENT_DIR);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(run.output.find("is sound"), std::string::npos) << run.output;
}

class ContentCheckFaults : public ScratchDir {
 protected:
  void SetUp() override {
    ScratchDir::SetUp();
    root_ = dir_ / "content";
    std::filesystem::copy(FREERUN_CONTENT_DIR, root_, std::filesystem::copy_options::recursive);
  }

  void UseMoves(const std::string& fixture) {
    std::filesystem::copy_file(kFixtures / "moves" / (fixture + ".xml"), root_ / "Animations" / "moves.xml",
                               std::filesystem::copy_options::overwrite_existing);
  }

  static void ExpectFaults(const ToolResult& run, const std::vector<std::string>& lines) {
    EXPECT_EQ(run.exitCode, 1) << run.output;
    for (const std::string& line : lines) EXPECT_NE(run.output.find(line), std::string::npos) << run.output;
  }

  std::filesystem::path root_;
};

TEST_F(ContentCheckFaults, SmallSoundMovesFilePasses) {
  UseMoves("sound");
  const ToolResult run = Check(root_);
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

struct MovesFault {
  const char* fixture;
  std::vector<std::string> lines;  // "file: element: message" pieces the report must hold
  friend void PrintTo(const MovesFault& f, std::ostream* os) { *os << f.fixture; }
};

class ContentCheckMoves : public ContentCheckFaults, public ::testing::WithParamInterface<MovesFault> {};

TEST_P(ContentCheckMoves, NamesTheFileAndElement) {
  UseMoves(GetParam().fixture);
  ExpectFaults(Check(root_), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ContentCheckMoves,
    ::testing::Values(
        MovesFault{"unknown_reaction",
                   {"Animations/moves.xml: root/Moves/Run/Interval[1]/Keys/Reactions/Flip: reaction names no move "
                    "\"Flip\""}},
        MovesFault{"unknown_pivot", {"Animations/moves.xml: root/Moves/Run: PivotNode \"NHip\" is no node of the body"}},
        MovesFault{"unknown_groups",
                   {"root/Moves/Run/Interval[1]: event group \"Flying\" does not exist",
                    "root/Moves/Run/Interval[1]/Keys: reaction group \"Nope\" does not exist",
                    "the moves file does not load"}},
        MovesFault{"trick_part_order", {"root/Moves/Combo: trick part \"Later\" is not a move defined before it"}},
        MovesFault{"onend_at_last_frame",
                   {"root/Moves/Run/Interval[2]: has an OnEnd event but ends at frame 11, and the move's last frame 11"}},
        MovesFault{"missing_frames", {"root/Moves/Run: frame file \"Animations/Data/nothing\" does not exist"}},
        MovesFault{"delta_without_corner",
                   {"root/Moves/Run/Interval[1]/Keys/Reactions/Run/DeltaY: needs a Corner from 0 to 3"}}),
    [](const ::testing::TestParamInfo<MovesFault>& info) { return std::string(info.param.fixture); });

TEST_F(ContentCheckFaults, FrameFileWithTooFewPointsPerFrame) {
  // One frame of three points, little-endian: the body has many more nodes.
  std::string bytes = {1, 0, 0, 0, 0, 3, 0, 0, 0};
  bytes.append(3 * 12, '\0');
  WriteFile(root_ / "Animations" / "Data" / "run.bytes", bytes);
  ExpectFaults(Check(root_), {"Animations/Data/run.bytes: frame 0 holds 3 points, the body has"});
}

TEST_F(ContentCheckFaults, TruncatedFrameFile) {
  const std::filesystem::path path = root_ / "Animations" / "Data" / "jump.bytes";
  WriteFile(path, ReadFile(path).substr(0, 100));
  ExpectFaults(Check(root_), {"Animations/Data/jump.bytes: does not decode"});
}

TEST_F(ContentCheckFaults, GearThatDoesNotLoadOnTheBody) {
  std::filesystem::copy_file(kFixtures / "models" / "GEAR_BROKEN.xml", root_ / "Models" / "GEAR_BROKEN.xml");
  ExpectFaults(Check(root_), {"Models/GEAR_BROKEN.xml: does not load, alone or on the body", "NTail"});
}

TEST_F(ContentCheckFaults, SpriteAtlasesMustParseAndHaveTheirSheet) {
  const std::filesystem::path textures = root_ / "LevelContent" / "Textures";
  std::filesystem::create_directories(textures / "roofs");
  const std::string index = R"({"image": "NAME.png", "size": [8, 8], "frames": [{"name": "f", "rect": [0, 0, 8, 8]}]})";
  auto indexFor = [&](const std::string& sheet) {
    std::string text = index;
    text.replace(text.find("NAME"), 4, sheet);
    return text;
  };
  WriteFile(textures / "roofs" / "tar.json", indexFor("tar"));
  WriteFile(textures / "roofs" / "tar.png", "sheet");
  WriteFile(textures / "lonely.json", indexFor("lonely"));
  WriteFile(textures / "broken.json", R"({"image": "broken.png", "size": [8, 8], "frames": []})");
  WriteFile(textures / "broken.png", "sheet");
  const ToolResult run = Check(root_);
  ExpectFaults(run, {"LevelContent/Textures/lonely.json: its sheet \"LevelContent/Textures/lonely.png\" does not exist",
                     "LevelContent/Textures/broken.json: the atlas index does not parse", "non-empty array"});
  EXPECT_EQ(run.output.find("tar.json"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("2 fault(s)"), std::string::npos) << run.output;
}

// Every file of LevelXmls is read: one that does not parse is named with its line, and a level that no story of
// the catalogue plays is named too, though it builds in both modes. (The planted files have names no level maker
// would give a level, so the test holds whatever levels the pack gains.)
TEST_F(ContentCheckFaults, EveryLevelFileIsReadAndEveryLevelPlayedByAStory) {
  WriteFile(root_ / "LevelXmls" / "BROKEN.xml", "<Root>\n<Sets>\n</Root>\n");
  std::filesystem::copy_file(root_ / "LevelXmls" / "DOWNTOWN_STORY_01.xml",
                             root_ / "LevelXmls" / "PLANTED_UNPLAYED.xml");
  const ToolResult run = Check(root_);
  ExpectFaults(run, {"LevelXmls/BROKEN.xml: is not well-formed XML: Start-end tags mismatch at line 3",
                     "LevelXmls/PLANTED_UNPLAYED.xml: no story of Commons/list_paid_mob.xml plays this level"});
  EXPECT_NE(run.output.find("2 fault(s)"), std::string::npos) << run.output;
}

// A content folder that is not there is one line, not a fault for every file it lacks.
TEST(ContentCheck, AMissingContentFolderIsSaidOnce) {
  const ToolResult run = Check("/no/such/content");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_EQ(run.output, "contentcheck: content folder \"/no/such/content\" does not exist\n");
}

// A folder without the moves file every start reads is no content pack, said in one line as the game says it:
// an empty folder, one of other files, the pack without its moves file or with a folder in its place. A moves
// file that is there but does not load is a fault of the pack.
TEST_F(ContentCheckFaults, AFolderThatIsNoContentPackIsSaidInOneLine) {
  const std::filesystem::path moves = root_ / "Animations" / "moves.xml";
  const struct {
    const char* name;
    std::function<std::filesystem::path()> make;  // the folder to check
  } cases[] = {
      {"an empty folder",
       [&] {
         std::filesystem::create_directories(dir_ / "empty");
         return dir_ / "empty";
       }},
      {"a folder of other files",
       [&] {
         std::filesystem::copy(root_ / "Models", dir_ / "models");
         return dir_ / "models";
       }},
      {"the pack without its moves file",
       [&] {
         std::filesystem::remove(moves);
         return root_;
       }},
      {"the pack with a folder for its moves file",
       [&] {
         std::filesystem::create_directories(moves);
         return root_;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = c.make();
    const ToolResult run = Check(folder);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.output, "contentcheck: content folder \"" + folder.string() +
                              "\" is no content pack: it has no Animations/moves.xml\n");
  }
  std::filesystem::remove(moves);
  WriteFile(moves, "<root><Moves>");
  ExpectFaults(Check(root_), {"Animations/moves.xml: the moves file does not load"});
}

// A story whose place names a level file that is not there, and that has no icon. The files are taken from a
// story of the pack rather than a story added after the last one, whose name a level maker would give the next
// level.
TEST_F(ContentCheckFaults, AStoryWithoutItsLevelOrItsIcon) {
  std::filesystem::remove(root_ / "LevelXmls" / "DOWNTOWN_STORY_02.xml");
  std::filesystem::remove(root_ / "Icons" / "Stories" / "DOWNTOWN_STORY_02.json");
  ExpectFaults(Check(root_), {"Commons/list_paid_mob.xml: LocationList/Locations/Location[1]/Groups/Group[1]/Story[2]: "
                              "its place in the group names the level LevelXmls/DOWNTOWN_STORY_02.xml, which does not "
                              "exist",
                              "Location[1]/Groups/Group[1]/Story[2]: has no icon Icons/Stories/DOWNTOWN_STORY_02.json"});
}

// --- Catalogues -------------------------------------------------------------------------------------------

struct CatalogueFault {
  const char* name;
  const char* file;  // under the content root
  std::string find;  // replaced once by `replace`
  std::string replace;
  std::vector<std::string> lines;
  std::string through{};  // when set, the replaced text runs on from `find` to the end of this text after it
  friend void PrintTo(const CatalogueFault& f, std::ostream* os) { *os << f.name; }
};

class ContentCheckCatalogues : public ContentCheckFaults, public ::testing::WithParamInterface<CatalogueFault> {};

TEST_P(ContentCheckCatalogues, NamesTheFileAndElement) {
  const CatalogueFault& f = GetParam();
  const std::filesystem::path path = root_ / f.file;
  std::string text = ReadFile(path);
  const std::size_t at = text.find(f.find);
  ASSERT_NE(at, std::string::npos) << f.find;
  std::size_t length = f.find.size();
  if (!f.through.empty()) {
    const std::size_t end = text.find(f.through, at);
    ASSERT_NE(end, std::string::npos) << f.through;
    length = end + f.through.size() - at;
  }
  text.replace(at, length, f.replace);
  WriteFile(path, text);
  ExpectFaults(Check(root_), f.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, ContentCheckCatalogues,
    ::testing::Values(
        CatalogueFault{"unknown_reward_template", "Commons/list_paid_mob.xml", R"(<Reward Template="REWARD_EASY"/>)",
                       R"(<Reward Template="REWARD_NONE"/>)",
                       {"Location[1]/Groups/Group[1]/Story[1]/Reward: names no reward template \"REWARD_NONE\""}},
        CatalogueFault{"template_without_three_stars", "Commons/list_paid_mob.xml", R"(<Star Count="3" Coins="100"/>)",
                       "", {"LocationList/Templates/Reward[1]: gives no coins for 3 stars"}},
        CatalogueFault{"trick_not_in_store", "Commons/list_paid_mob.xml", R"(<Trick Name="TRICK_JUMPTUMBLE"/>)",
                       R"(<Trick Name="TRICK_BACKFLIP"/>)",
                       {"Story[1]/Tricks/Trick: names no trick \"TRICK_BACKFLIP\" of the store"}},
        CatalogueFault{"star_rule_of_no_story", "Commons/list_paid_mob.xml", R"(Subject="Track" Name="DOWNTOWN_STORY_01")",
                       R"(Subject="Track" Name="DOWNTOWN_STORY_99")",
                       {"Location[4]/Groups/Group[1]/Story[1]/Conditions/Stars: names no story \"DOWNTOWN_STORY_99\""}},
        // The whole Classic Techpark location, whatever its groups list.
        CatalogueFault{"location_missing", "Commons/list_paid_mob.xml", "<Location Name=\"TECHPARK\">", "",
                       {"LocationList/Locations: no location of type Techpark in Classic mode",
                        "Location[5]/Conditions/Stars: names no location \"TECHPARK\" of the catalogue"},
                       "</Location>"},
        CatalogueFault{"location_missing_in_a_mode", "Commons/list_paid_mob.xml", R"(<Location Name="TECHPARK_HUNTER")",
                       R"(<Location Name="CONSTRUCTION_TOO")",
                       {"does not load: ", "location \"CONSTRUCTION_TOO\" repeats a location type and mode"}},
        CatalogueFault{"coin_kind_missing", "Commons/list_paid_mob.xml", R"(<Coin Type="Gold" Nominal="10" Chance="0.25" Count="3"/>)", "",
                       {"LocationList/CoinSettings: the CoinsAfterVideo coins system lacks the Gold coin"}},
        CatalogueFault{"malformed_catalogue", "Commons/list_paid_mob.xml", R"(<Location Name="CONSTRUCTION")",
                       R"(<Location Title="CONSTRUCTION")",
                       {"Commons/list_paid_mob.xml: does not load: ",
                        "element \"LocationList/Locations/Location[2]\", attribute \"Name\""}},
        CatalogueFault{"gear_without_model", "Commons/Shop_payed.xml", R"(Name="GEAR_SCARF")", R"(Name="GEAR_HAT")",
                       {"Commons/Shop_payed.xml: Shop/Category[3]/Item: gear \"GEAR_HAT\" has no model file"}},
        CatalogueFault{"gadget_missing", "Commons/Shop_payed.xml", "GADGET_FORCEBLASTER", "GADGET_OTHER",
                       {"Commons/Shop_payed.xml: Shop: the gadget GADGET_FORCEBLASTER is missing"}},
        CatalogueFault{"starting_trick_missing", "Commons/Shop_payed.xml", "TRICK_SPINNINGVAULT", "TRICK_SPIN",
                       {"the starting trick TRICK_SPINNINGVAULT is missing"}},
        CatalogueFault{"store_price_not_a_number", "Commons/Shop_payed.xml", R"(Price="300")", R"(Price="lots")",
                       {"Commons/Shop_payed.xml: does not load: ", "attribute \"Price\": value \"lots\""}},
        CatalogueFault{"trick_area_of_no_store_trick", "LevelXmls/DOWNTOWN_STORY_01.xml", "<Content>",
                       R"(<Content><Area Type="Trick" Name="TrickJumpTumble" ItemName="TRICK_NOPE"/>)",
                       {"LevelXmls/DOWNTOWN_STORY_01.xml: ", "trick area names no trick \"TRICK_NOPE\" of the store"}}),
    [](const ::testing::TestParamInfo<CatalogueFault>& info) { return std::string(info.param.name); });

// The same planted faults for the languages, their texts and fonts, and the sound clips.
INSTANTIATE_TEST_SUITE_P(
    TextsAndSounds, ContentCheckCatalogues,
    ::testing::Values(
        CatalogueFault{"interface_text_missing_in_a_language", "Localization/localization_all.xml",
                       R"(<ctrl_ok eng="OK" ger="OK" rus="ОК"/>)", R"(<ctrl_ok eng="OK" ger="OK"/>)",
                       {"Localization/localization_all.xml: the interface: uses the text \"ctrl_ok\", which has no "
                        "Russian (\"rus\")"}},
        CatalogueFault{"store_item_without_text", "Localization/localization_all.xml", "<item_GEAR_SCARF", "<item_GEAR_HAT",
                       {"Commons/Shop_payed.xml: Shop/Category[3]/Item: uses the text \"item_GEAR_SCARF\", which "
                        "Localization/localization_all.xml lacks"}},
        CatalogueFault{"hint_without_text", "LevelXmls/DOWNTOWN_STORY_01.xml", "<Content>",
                       R"(<Content><Area Type="Help" Name="Hint" Key="Up" Description="hint_nowhere"/>)",
                       {"LevelXmls/DOWNTOWN_STORY_01.xml: ", "uses the text \"hint_nowhere\", which "
                        "Localization/localization_all.xml lacks"}},
        CatalogueFault{"font_missing", "Localization/localization_list.xml", "Fonts/DejaVuSansCondensed-Bold",
                       "Fonts/NoSuchFont",
                       {"Localization/localization_list.xml: List/Russian: its font \"Fonts/NoSuchFont\" is not in "
                        "the content"}},
        CatalogueFault{"english_not_listed", "Localization/localization_list.xml", R"(Index="eng")", R"(Index="ger")",
                       {"List/German: the code \"ger\" is listed twice",
                        "List: English (\"eng\"), the fallback of every text, is not listed"}},
        CatalogueFault{"move_sound_missing", "Animations/moves.xml", "step3|step4", "step3|stomp",
                       {"Animations/moves.xml: root/Moves/Run/Interval[1]/OnFrame[2]/Sound: names the clip \"stomp\", "
                        "which Sounds/ lacks"}},
        CatalogueFault{"level_music_missing", "LevelXmls/DOWNTOWN_STORY_01.xml", R"(<Music Name="music_dinamic"/>)",
                       R"(<Music Name="music_calm"/>)",
                       {"LevelXmls/DOWNTOWN_STORY_01.xml: ", "names the clip \"music_calm\", which Music/ lacks"}}),
    [](const ::testing::TestParamInfo<CatalogueFault>& info) { return std::string(info.param.name); });

// A level whose Sets hold `sets`, with the runner and `models` (character entries) and `street` in the Street
// layer beside the runner's spawn point.
std::string PlantedLevel(const std::string& sets, const std::string& models, const std::string& street) {
  return "<Root><Sets>" + sets + "</Sets><Coins Value=\"0\"/><Models>"
         "<Player Name=\"Runner\" BirthSpawn=\"Start\" Type=\"true\" Skins=\"1\"/>" + models +
         "</Models><Music Name=\"music_test\"/><Track><Street Factor=\"1\"><Content>"
         "<Spawn Name=\"Start\" X=\"160\" Y=\"505.76\" Animation=\"JumpOff|0\"/>" + street +
         "</Content></Street></Track></Root>\n";
}

// The empty object file of the trigger fixtures, for planted levels to name.
constexpr const char* kFixturePieces = "<Objects FileName=\"TRIG_FAULT_PIECES.xml\"/>";

// A level of `models` and `content` inside one zone's Content, naming the empty object file of the trigger
// fixtures.
std::string CheckedLevel(const std::string& models, const std::string& content) {
  return PlantedLevel(kFixturePieces, models,
                      "<Trigger Name=\"Z\" X=\"0\" Y=\"0\" Width=\"100\" Height=\"100\"><Content>"
                      "<Init><SetVariable Name=\"$Active\" Value=\"1\"/></Init>" + content + "</Content></Trigger>");
}

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

// `text` with "#" replaced by 0, 1, ... in each of `times` copies.
std::string Numbered(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) {
    std::string copy = text;
    copy.replace(copy.find('#'), 1, std::to_string(i));
    all += copy;
  }
  return all;
}

std::vector<std::string> Lines(const std::string& output) {
  std::vector<std::string> lines;
  std::istringstream in(output);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --- Files the levels need ----------------------------------------------------------------------------------

// A file the levels' builds name that is missing or damaged is one fault under its own name, with the levels
// that need it, whatever kind of file it is; a damaged one that an earlier check names is not named twice.
struct NeededFile {
  const char* name;
  std::vector<const char*> remove;  // under the content root
  std::string line;
  friend void PrintTo(const NeededFile& f, std::ostream* os) { *os << f.name; }
};

class ContentCheckNeededFiles : public ContentCheckFaults, public ::testing::WithParamInterface<NeededFile> {};

TEST_P(ContentCheckNeededFiles, EachIsOneFaultUnderItsName) {
  for (const char* file : GetParam().remove) std::filesystem::remove(root_ / file);
  const ToolResult run = Check(root_);
  ExpectFaults(run, {GetParam().line});
  EXPECT_NE(run.output.find("contentcheck: 1 fault(s)"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ContentCheckNeededFiles,
    ::testing::Values(
        NeededFile{"object_file", {"LevelXmls/DOWNTOWN_OBJECTS.xml"},
                   "LevelXmls/DOWNTOWN_OBJECTS.xml: is missing; needed by "},
        // A build file stops each level's build; the templates file fails every template reference.
        NeededFile{"build_file", {"LevelXmls/DOWNTOWN_CITY.xml"},
                   "LevelXmls/DOWNTOWN_CITY.xml: is missing; needed by "},
        NeededFile{"templates_file", {"LevelXmls/TriggerTemplates.xml"},
                   "LevelXmls/TriggerTemplates.xml: is missing; needed by "},
        NeededFile{"skin", {"Models/1.xml"},
                   "Models/1.xml: is missing: the model of the figure \"Runner\"; needed by "},
        NeededFile{"prop_model", {"Models/PROP_BOX.xml"},
                   "Models/PROP_BOX.xml: is missing: the model of the prop \"PROP_BOX\"; needed by "},
        NeededFile{"texture", {"LevelContent/Textures/roof_antenna.json", "LevelContent/Textures/roof_antenna.png"},
                   "LevelContent/Textures/roof_antenna.json: is missing: no picture \"roof_antenna\" to show; needed "
                   "by "},
        NeededFile{"facade", {"LevelContent/Textures/downtown_facade_brick.json"},
                   "LevelContent/Textures/downtown_facade_brick.json: is missing: no picture "}),
    [](const ::testing::TestParamInfo<NeededFile>& info) { return std::string(info.param.name); });

// Whether the levels' builds read past a damaged file (an object file) or stop at it (a build file), and
// whether the file is XML the levels cannot use or no XML at all (a fault of the file of its own): one line
// names it, with the levels that need it.
TEST_F(ContentCheckFaults, ADamagedObjectOrBuildFileIsNamedOnceWithTheLevelsThatNeedIt) {
  const struct {
    const char* text;
    const char* fault;
  } damages[] = {{"<Root><Objects/></Root>", ": lacks Root, Root/Objects or Root/Sets; needed by "},
                 {"<Root><Objects>", ": is not well-formed XML: "}};
  for (const std::string file : {"LevelXmls/DOWNTOWN_OBJECTS.xml", "LevelXmls/DOWNTOWN_CITY.xml"}) {
    const std::string text = ReadFile(root_ / file);
    for (const auto& damage : damages) {
      SCOPED_TRACE(file + " as " + damage.text);
      WriteFile(root_ / file, damage.text);
      const ToolResult run = Check(root_);
      ExpectFaults(run, {file + damage.fault});
      EXPECT_NE(run.output.find("contentcheck: 1 fault(s)"), std::string::npos) << run.output;
      for (const std::string& line : Lines(run.output)) {
        if (line.rfind(file, 0) == 0) {
          EXPECT_NE(line.find("; needed by "), std::string::npos) << line;
        }
      }
    }
    WriteFile(root_ / file, text);
  }
}

// A figure's model or the body that is XML the model reader refuses, or no XML at all, is named once, in the
// model check's own line, with the levels whose figures need it, as a missing one is.
TEST_F(ContentCheckFaults, ADamagedFigureModelOrBodyIsNamedOnceWithTheLevelsThatNeedIt) {
  const struct {
    const char* text;
    const char* fault;
  } damages[] = {{"<Model/>", "the root element must be Scene"}, {"<Scene><Nodes>", "not well-formed XML"}};
  const struct {
    std::string file;
    const char* says;
  } models[] = {{"Models/1.xml", ": does not load, alone or on the body: "},
                {"Models/0.xml", ": the body does not load: "}};
  for (const auto& model : models) {
    const std::string text = ReadFile(root_ / model.file);
    for (const auto& damage : damages) {
      SCOPED_TRACE(model.file + " as " + damage.text);
      WriteFile(root_ / model.file, damage.text);
      const ToolResult run = Check(root_);
      ExpectFaults(run, {model.file + model.says, damage.fault});
      int lines = 0;
      for (const std::string& line : Lines(run.output)) {
        if (line.rfind(model.file, 0) != 0) continue;
        ++lines;
        EXPECT_NE(line.find("; needed by "), std::string::npos) << line;
      }
      EXPECT_EQ(lines, 1) << run.output;
    }
    WriteFile(root_ / model.file, text);
  }
}

// The levels that need a file come with it, the first three by name and then how many more: planted levels
// (names no level maker would give a level) that a missing build file stops, and one built without a missing
// object file.
TEST_F(ContentCheckFaults, AFileLevelsNeedIsNamedOnceWithTheLevels) {
  for (int i = 1; i <= 5; ++i) {
    WriteFile(root_ / "LevelXmls" / ("PLANTED_" + std::to_string(i) + ".xml"),
              PlantedLevel("<City FileName=\"PLANTED_CITY.xml\"/>", "", ""));
  }
  WriteFile(root_ / "LevelXmls" / "PLANTED_6.xml", PlantedLevel("<Objects FileName=\"PLANTED_PIECES.xml\"/>", "", ""));
  const ToolResult run = Check(root_);
  ExpectFaults(run, {"LevelXmls/PLANTED_CITY.xml: is missing; needed by 5 levels: PLANTED_1.xml, PLANTED_2.xml, "
                     "PLANTED_3.xml and 2 more\n",
                     "LevelXmls/PLANTED_PIECES.xml: is missing; needed by the level PLANTED_6.xml\n"});
  for (const std::string& line : Lines(run.output)) {
    EXPECT_EQ(line.find("does not build"), std::string::npos) << line;
    if (line.find("PLANTED_CITY.xml") != std::string::npos) {
      EXPECT_EQ(line.rfind("LevelXmls/PLANTED_CITY.xml", 0), 0u) << line;
    }
  }
}

TEST_F(ContentCheckFaults, AnEffectTheCodeNamesHasNoClip) {
  std::filesystem::remove(root_ / "Sounds" / "ui_click.wav");
  ExpectFaults(Check(root_), {"Sounds: the code's effects: names the clip \"ui_click\", which Sounds/ lacks"});
}

TEST_F(ContentCheckFaults, WhatTheGameRefusesIsRefusedInTheGamesLineAndEveryFileHasBoundedFaults) {
  std::filesystem::copy_file(kFixtures / "triggers" / "TRIG_FAULT_PIECES.xml",
                             root_ / "LevelXmls" / "TRIG_FAULT_PIECES.xml");
  // 65 figures: the game refuses the level.
  WriteFile(root_ / "LevelXmls" / "TRIG_CROWD.xml",
            CheckedLevel(Repeated("<Bot Name=\"B\" BirthSpawn=\"Start\" Skins=\"1\"/>", 64), ""));
  // 20,000 unknown actions in one loop and a number of a million digits: a few lines, each short.
  WriteFile(root_ / "LevelXmls" / "TRIG_HUGE.xml",
            CheckedLevel("", "<Loop Name=\"L\"><Actions><Wait Frames=\"" + std::string(1000000, '9') + "\"/>" +
                                 Repeated("<Teleport/>", 20000) + "</Actions></Loop>"));
  const ToolResult run = Check(root_);
  ExpectFaults(run, {"LevelXmls/TRIG_CROWD.xml: the level does not build in Classic mode: Level build failed: "
                     "Content error in file \"TRIG_CROWD.xml\", element \"Root/Models/Bot[64]\": the level holds "
                     "more than 64 figures (character entries)",
                     "LevelXmls/TRIG_HUGE.xml: Root/Track/Street/Content/Trigger/Content/Loop/Actions/Wait: attribute "
                     "\"Frames\": value \"999",
                     "LevelXmls/TRIG_HUGE.xml: Root/Track/Street/Content/Trigger/Content/Loop/Actions/Teleport[1]: "
                     "Error create Action = Teleport",
                     "more fault(s) of this file are not listed"});
  std::size_t huge = 0;
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("LevelXmls/TRIG_HUGE.xml", 0) != 0) continue;
    ++huge;
    EXPECT_LT(line.size(), 1000u) << line.substr(0, 300);
  }
  // The check's 100 faults and the line of how many more, beside what the other checks find there.
  EXPECT_LT(huge, 110u);
}

TEST_F(ContentCheckFaults, TriggerScriptsNameTheFileAndElementOfEveryFault) {
  for (const auto& entry : std::filesystem::directory_iterator(kFixtures / "triggers")) {
    std::filesystem::copy_file(entry.path(), root_ / "LevelXmls" / entry.path().filename(),
                               std::filesystem::copy_options::overwrite_existing);
  }
  const std::string names = "LevelXmls/TRIG_FAULTS.xml: Root/Track/Street/Content/Trigger[1]/Content/Loop/";
  const std::string values = "LevelXmls/TRIG_FAULTS.xml: Root/Track/Street/Content/Trigger[2]/Content/";
  ExpectFaults(Check(root_),
               {
                   // What the script reader refuses: undeclared names, unknown elements and templates, values
                   // that do not parse, a missing $Active, and faults of a template in the templates file.
                   names + "Conditions/Equal: attribute \"Value1\": variable \"_speed\" is not declared",
                   names + "Actions/Teleport: Error create Action = Teleport",
                   values + "Init/SetVariable[3]: attribute \"Value\": In Expression {_a+1.2.3}",
                   values + "Template: attribute \"Name\": no template is named \"Missing\"",
                   values + "Loop[2]/Conditions/Operator/ConditionBlock: no template is named \"Missing\"",
                   "LevelXmls/TriggerTemplates.xml: Templates/Shared/Loop/Actions/SetVariable: attribute \"Name\"",
                   "Trigger[3]/Content: the trigger declares no $Active",
                   // A child of a loop that the loop does not read, which the game passes over in silence.
                   values + "Loop[3]/Condition: the loop does not read its child \"Condition\": a loop reads only "
                            "its first Events, Conditions and Actions",
                   // Names given as plain text that resolve to nothing in the level of a mode.
                   names + "Actions/Kill: the trigger \"Names\"'s Kill names no figure \"Ghost\" of the level in "
                           "Classic mode",
                   "Kill names no figure \"Ghost\" of the level in Hunter mode",
                   names + "Actions/Camera: the trigger \"Names\"'s Camera names no figure \"Target\" of the level in "
                           "Classic mode",
                   names + "Actions/ForceAnimation: the trigger \"Names\"'s ForceAnimation names no move \"Moonwalk\"",
                   names + "Actions/Spawn: the trigger \"Names\"'s Spawn names no spawn point \"Nowhere\"",
                   names + "Actions/Transform: the trigger \"Names\"'s Transform names no transformation \"Lift\"",
                   names + "Actions/EndGame: the trigger \"Names\"'s EndGame has the Result \"Victory\"",
                   names + "Actions/Choose: the trigger \"Names\"'s Choose has the Order \"Shuffle\"",
               });
  const ToolResult run = Check(root_);
  // Target exists in Hunter mode, so Camera's Follow is a fault of Classic mode only.
  EXPECT_EQ(run.output.find("Camera names no figure \"Target\" of the level in Hunter mode"), std::string::npos);
  // The first 100 faults of a file are listed (the few that other checks find there come first), each once
  // though both modes read them, and then how many more there are: 300 unknown events in all.
  int listed = 0;
  int unknown = 0;
  int more = 0;
  for (const std::string& line : Lines(run.output)) {
    if (line.rfind("LevelXmls/TRIG_MANY.xml: ", 0) != 0) continue;
    ++listed;
    unknown += line.find("No Event type =Jump") != std::string::npos;
    if (const std::size_t at = line.find(" more fault(s) of this file are not listed"); at != std::string::npos) {
      more = std::stoi(line.substr(std::string("LevelXmls/TRIG_MANY.xml: ").size()));
    }
  }
  EXPECT_EQ(listed, 101);
  EXPECT_GT(unknown, 90);
  EXPECT_EQ(unknown + more, 300);
  const std::string many = "LevelXmls/TRIG_MANY.xml: Root/Track/Street/Content/Trigger/Content/Loop/Events/";
  EXPECT_NE(run.output.find(many + "Jump[" + std::to_string(unknown) + "]: No Event type =Jump"), std::string::npos);
  EXPECT_EQ(run.output.find(many + "Jump[" + std::to_string(unknown + 1) + "]: No Event type =Jump"),
            std::string::npos);
}

// --- Bounded faults -----------------------------------------------------------------------------------------

// Every check lists at most 100 faults of a file, then how many more there are, and quotes texts and element
// paths short: 150 faults of one kind planted in a file, and a fault 600 elements deep.
struct ManyFaults {
  const char* name;
  const char* file;  // under the content root
  std::string find;  // replaced once by `replace`; empty: `replace` is the whole file
  std::string replace;
  std::string counted;             // the lines holding this are the ones listed
  std::vector<std::string> lines;  // pieces the report must hold
  const char* moves = nullptr;     // the moves fixture to start from, when set
  friend void PrintTo(const ManyFaults& f, std::ostream* os) { *os << f.name; }
};

class ContentCheckManyFaults : public ContentCheckFaults, public ::testing::WithParamInterface<ManyFaults> {};

TEST_P(ContentCheckManyFaults, AreListedUpToAHundredAFileInShortLines) {
  const ManyFaults& f = GetParam();
  if (f.moves) UseMoves(f.moves);
  std::filesystem::copy_file(kFixtures / "triggers" / "TRIG_FAULT_PIECES.xml",
                             root_ / "LevelXmls" / "TRIG_FAULT_PIECES.xml");
  std::string text = f.replace;
  if (!f.find.empty()) {
    text = ReadFile(root_ / f.file);
    const std::size_t at = text.find(f.find);
    ASSERT_NE(at, std::string::npos) << f.find;
    text.replace(at, f.find.size(), f.replace);
  }
  WriteFile(root_ / f.file, text);
  const ToolResult run = Check(root_);
  ExpectFaults(run, f.lines);
  int listed = 0;
  for (const std::string& line : Lines(run.output)) {
    EXPECT_LT(line.size(), 1000u) << line.substr(0, 300);
    listed += line.find(f.counted) != std::string::npos;
  }
  EXPECT_LE(listed, 101) << run.output.substr(0, 3000);
}

INSTANTIATE_TEST_SUITE_P(
    EveryCheck, ContentCheckManyFaults,
    ::testing::Values(
        ManyFaults{"sounds", "LevelXmls/PLANTED_SOUNDS.xml", "",
                   "<Root>" + Repeated(R"(<Sound Name="missing"/>)", 150) + "</Root>",
                   "LevelXmls/PLANTED_SOUNDS.xml: ",
                   {"LevelXmls/PLANTED_SOUNDS.xml: Root/Sound[100]: names the clip \"missing\", which Sounds/ lacks",
                    "LevelXmls/PLANTED_SOUNDS.xml: 50 more fault(s) of this file are not listed\n"}},
        ManyFaults{"texts", "LevelXmls/PLANTED_TEXTS.xml", "",
                   "<Root><MessageOnScreen Text=\"" + std::string(100000, 'x') + "\"/>" +
                       Numbered(R"(<MessageOnScreen Text="planted_absent_#"/>)", 149) + "</Root>",
                   "LevelXmls/PLANTED_TEXTS.xml: ",
                   {"Root/MessageOnScreen[1]: uses the text \"" + std::string(200, 'x') + "... (100000 bytes)\", which "
                    "Localization/localization_all.xml lacks",
                    "LevelXmls/PLANTED_TEXTS.xml: 50 more fault(s) of this file are not listed\n"}},
        // Each area's item is a text as well as a store trick.
        ManyFaults{"trick_areas", "LevelXmls/PLANTED_AREAS.xml", "",
                   "<Root>" + Numbered(R"(<Area Type="Trick" Name="T" ItemName="TRICK_PLANTED_#"/>)", 150) + "</Root>",
                   "LevelXmls/PLANTED_AREAS.xml: ",
                   {"Root/Area[1]: trick area names no trick \"TRICK_PLANTED_0\" of the store",
                    "LevelXmls/PLANTED_AREAS.xml: 200 more fault(s) of this file are not listed\n"}},
        ManyFaults{"moves", "Animations/moves.xml", R"(<Flip FirstFrame="0"/>)",
                   Repeated(R"(<Flip FirstFrame="0"/>)", 150),
                   "Animations/moves.xml: ",
                   {"root/Moves/Run/Interval[1]/Keys/Reactions/Flip[1]: reaction names no move \"Flip\"",
                    "more fault(s) of this file are not listed\n"},
                   "unknown_reaction"},
        // Each copy of an item is named at its own element.
        ManyFaults{"store", "Commons/Shop_payed.xml", "<Category Name=\"CLOTHING\">",
                   "<Category Name=\"CLOTHING\">" +
                       Repeated(R"(<Item Name="GEAR_SCARF" Price="1" ShopImage="icon_gear_scarf"/>)", 150),
                   "Commons/Shop_payed.xml: ",
                   {"Commons/Shop_payed.xml: Shop/Category[3]/Item[2]: item \"GEAR_SCARF\" is listed twice",
                    "Commons/Shop_payed.xml: Shop/Category[3]/Item[101]: item \"GEAR_SCARF\" is listed twice",
                    "Commons/Shop_payed.xml: 50 more fault(s) of this file are not listed\n"}},
        ManyFaults{"stories", "Commons/list_paid_mob.xml", "</Group>",
                   Numbered(R"(<Story Name="PLANTED_STORY_#"><Tricks/><Reward Template="REWARD_NONE"/></Story>)", 150) +
                       "</Group>",
                   "Commons/list_paid_mob.xml: ",
                   {"/Reward: names no reward template \"REWARD_NONE\"",
                    "more fault(s) of this file are not listed\n"}},
        // The pictures are files of their own, needed by the level.
        ManyFaults{"pictures", "LevelXmls/PLANTED_PICTURES.xml", "",
                   PlantedLevel(kFixturePieces, "",
                                Numbered(R"(<Image ClassName="planted_#" X="0" Y="0" Width="1" Height="1"/>)", 150)),
                   "needed by the level PLANTED_PICTURES.xml",
                   {"LevelXmls/PLANTED_PICTURES.xml: 50 more missing or damaged file(s) that this level needs are not "
                    "listed\n"}},
        ManyFaults{"deep", "LevelXmls/PLANTED_DEEP.xml", "",
                   "<Root>" + Repeated("<a>", 600) + R"(<Sound Name="missing"/>)" + Repeated("</a>", 600) + "</Root>",
                   "LevelXmls/PLANTED_DEEP.xml: ",
                   {"LevelXmls/PLANTED_DEEP.xml: Root/a/a/a/a/a/a/a/(586 more)/a/a/a/a/a/a/a/Sound: names the clip "
                    "\"missing\""}}),
    [](const ::testing::TestParamInfo<ManyFaults>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace freerun::tools_test
