// What a level may hold and log as a whole (script_load_levels.h builds the levels): one budget of zones,
// script elements and values and text for the level's scripts, counted after object files, definition
// instances and templates are expanded, past which the level is refused with one content error; every name
// bounded where it is read and the figures bounded, refused likewise; files that lead back to the level
// itself refused likewise; each of a figure's contact lookups read from its zone's step; and one budget of
// log lines from the level's load until another level loads, its build's lines and its scripts' alike.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "script_load_levels.h"
#include "waiting_work_levels.h"
#include "scripted_level_support.h"
#include "level/build/sets.h"
#include "triggers/script/trigger_action_spec.h"
#include "triggers/script/trigger_script.h"
#include "triggers/trigger_limits.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {
namespace {

namespace levels = runaway_levels;
using namespace trigger_limits;
using content_limits::kNameBytes;

class ScriptLoadTest : public trigger_testing::ScriptedLevelTest {
 protected:
  static void Write(std::string_view file, const std::string& text) {
    std::ofstream(std::filesystem::path(ResourceManager::Root()) / "LevelXmls" / file) << text;
  }
  // Writes `text` as a level (and `pieces` as kPiecesFile) and builds it afresh, the log empty first.
  LevelMainController& Load(const std::string& file, const std::string& text, const std::string& pieces = {}) {
    log_.Clear();
    if (!pieces.empty()) Write(levels::kPiecesFile, pieces);
    Write(file, text);
    return Restart(file);
  }
  int ContentErrors() const { return log_.CountAny("Content error"); }
  int Refusals() const { return log_.CountAny("Level build failed"); }
  std::string Logged() const {
    std::string text;
    for (const engine::LogRecord& record : log_.Records()) text += record.text + "\n";
    return text;
  }
  // The bytes of the lines logged so far that hold `part`, each with its end.
  std::size_t BytesOf(std::string_view part) const {
    std::size_t bytes = 0;
    for (const engine::LogRecord& record : log_.Records()) {
      if (record.text.find(part) != std::string::npos) bytes += record.text.size() + 1;
    }
    return bytes;
  }
};

// Clock's own script: $Active and ticks, the loops start and tick, their events and their three actions.
constexpr int kClockElements = 9;

TEST_F(ScriptLoadTest, ALevelsZonesAndScriptElementsHaveOneBudgetPastWhichTheLevelIsRefused) {
  // A zone of one loop of `actions` waits: its $Active, the loop, its event and condition, the waits.
  const auto zoneElements = [](int actions) { return 4 + actions; };
  // Four zones of 4,000 waits and one of `rest`: just the level's bound of elements, or one more.
  const auto fiveZones = [&](int rest) {
    std::vector<std::string> zones;
    for (int i = 0; i < 4; ++i) zones.push_back(levels::ZoneOfLoops("Long" + std::to_string(i), 1, 4000));
    zones.push_back(levels::ZoneOfLoops("Rest", 1, rest));
    return levels::Level("", "", zones);
  };
  const int rest = kLevelScriptElements - kClockElements - 4 * zoneElements(4000) - zoneElements(0);
  const std::string manyTemplateLoops = levels::Repeat(R"(<Loop Template="Camera.Follow"/>)", 1365);
  std::vector<std::string> templated;
  for (int i = 0; i < 5; ++i) templated.push_back(levels::Zone("T" + std::to_string(i), "", manyTemplateLoops));
  const struct {
    const char* name;
    std::string level;
    std::string pieces;
    // Empty: the level builds, with `zones` zones and `elements` script elements.
    const char* refusal;
    int zones = 0;
    int elements = 0;
  } cases[] = {
      {"zones at the bound", levels::ZonesOverThePath(kLevelZones - 1), {}, "", kLevelZones,
       kClockElements + kLevelZones - 1},
      {"one zone more", levels::ZonesOverThePath(kLevelZones), {},
       "file \"LOAD_ZONES.xml\", element \"Root/Track/Street/Content/Object/Content/Object/Content/Trigger[1024]\": "
       "the level holds more than 1024 trigger zones"},
      {"instances of a definition past the zones", levels::Copies(kLevelZones),
       levels::Pieces(levels::Zone("Copy", "", "")),
       "file \"LOAD_PIECES.xml\", element \"Root/Objects/Object/Content/Trigger\": the level holds more than "
       "1024 trigger zones (object files and definition instances expanded)"},
      {"elements at the bound", fiveZones(rest), {}, "", 6, kLevelScriptElements},
      {"one element more", fiveZones(rest + 1), {},
       "element \"Root/Track/Street/Content/Object/Content/Object[5]/Content/Trigger/Content/Loop/Actions/"
       "Wait[356]\": the level's trigger scripts read more than 16384 elements and values (declarations, "
       "loops, events, conditions, actions, the values of their expressions and functions, and the elements "
       "skipped"},
      {"five instances of a zone of 4,000 actions", levels::Copies(5),
       levels::Pieces(levels::ZoneOfLoops("Copy", 1, 4000)),
       "file \"LOAD_PIECES.xml\", element \"Root/Objects/Object/Content/Trigger/Content/Loop/Actions/Wait[356]\""},
      // Written, 6,830 elements; the templates make them 20,480.
      {"template loops expanded", levels::Level("", "", templated), {},
       "Loop[1363]\": the level's trigger scripts read more than 16384 elements and values"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool built = Load("LOAD_ZONES.xml", c.level, c.pieces).IsBuilt();
    if (!*c.refusal) {
      ASSERT_TRUE(built) << Logged();
      EXPECT_EQ(ContentErrors(), 0) << Logged();
      EXPECT_EQ(Triggers().LoadBudget().Zones(), c.zones);
      EXPECT_EQ(Triggers().LoadBudget().Elements(), c.elements);
      continue;
    }
    EXPECT_FALSE(built);
    EXPECT_EQ(ContentErrors(), 1) << Logged();
    EXPECT_TRUE(log_.Contains("Level build failed: Content error in file")) << Logged();
    EXPECT_TRUE(log_.Contains(c.refusal)) << Logged();
  }
}

TEST_F(ScriptLoadTest, ALevelWhoseZonesNeedMoreRoomThanTheLevelHoldsIsRefused) {
  // Each zone reserves room as it is read: for its longest list of actions and one more (Clock's lists hold
  // 1 and 2 actions, each Door's 3), and for one check of each of its events and two more (Clock listens for
  // 2 events, each Door for 1). With the level's
  // bounds as they are no level within the load budget needs more; with them lowered, one Door too many is
  // refused with one content error.
  const auto doors = [](int count) {
    std::vector<std::string> zones;
    for (int i = 0; i < count; ++i) zones.push_back(waiting_work_levels::Door());
    return levels::Level("", "", zones);
  };
  const struct {
    const char* name;
    int pendingActions;
    int waitingChecks;
    const char* refusal;
  } cases[] = {
      {"the room both need", 11, 10, ""},
      {"one action too few", 10, 10,
       "the level's trigger zones need room for more than 10 actions waiting for later steps (each zone the longest "
       "list of one of its loops, and one more), passed at Trigger \"Door\" (LOAD_ROOM.xml)"},
      {"one check too few", 11, 9,
       "the level's trigger zones need room for more than 9 checks waiting for later steps (each zone one for each "
       "event of its loops, and two more), passed at Trigger \"Door\" (LOAD_ROOM.xml)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    trigger_limits::PlayBounds bounds;
    bounds.pendingActions = c.pendingActions;
    bounds.waitingChecks = c.waitingChecks;
    scripting_ = std::make_unique<TriggerScripting>(bounds);
    const bool built = Load("LOAD_ROOM.xml", doors(2)).IsBuilt();
    if (!*c.refusal) {
      EXPECT_TRUE(built) << Logged();
      EXPECT_EQ(ContentErrors(), 0) << Logged();
      continue;
    }
    EXPECT_FALSE(built);
    EXPECT_EQ(ContentErrors(), 1) << Logged();
    EXPECT_TRUE(log_.Contains("Level build failed: Content error in file \"LOAD_ROOM.xml\"")) << Logged();
    EXPECT_TRUE(log_.Contains(c.refusal)) << Logged();
  }
}

TEST_F(ScriptLoadTest, ALevelWhoseFilesLeadBackToItselfIsRefused) {
  const std::string pieces = levels::Pieces(levels::ZoneOfLoops("Copy", 1, 10));
  const auto naming = [&](std::string_view self) { return levels::NamingItself(levels::Copies(3), self, pieces); };
  // The level names itself in place of kPiecesFile; as a build file it names kPiecesFile besides.
  Write("LOAD_CITY.xml", R"(<Root><Objects/><Sets><Objects FileName="LOAD_BACK.xml"/></Sets></Root>)");
  const struct {
    const char* name;
    std::string file;
    std::string level;
    const char* refusal;
  } cases[] = {
      {"named as an object file", "LOAD_SELF.xml", naming("LOAD_SELF.xml"),
       "in file \"LOAD_SELF.xml\", element \"Root/Sets/Objects[1]\", attribute \"FileName\": the level's files "
       "lead back to the level file itself (LOAD_SELF.xml -> LOAD_SELF.xml)"},
      {"named without its extension", "LOAD_SELF.xml", naming("LOAD_SELF"), "(LOAD_SELF.xml -> LOAD_SELF)"},
      {"named as a build file", "LOAD_SELF.xml", levels::NamingBuildFile(levels::Copies(3), "LOAD_SELF.xml"),
       "element \"Root/Sets/City\", attribute \"FileName\": the level's files lead back"},
      {"named by a build file", "LOAD_BACK.xml", levels::NamingBuildFile(levels::Copies(3), "LOAD_CITY.xml"),
       "in file \"LOAD_CITY.xml\", element \"Root/Sets/Objects\", attribute \"FileName\": the level's files lead "
       "back to the level file itself (LOAD_BACK.xml -> LOAD_CITY.xml -> LOAD_BACK.xml)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(Load(c.file, c.level, pieces).IsBuilt());
    EXPECT_EQ(ContentErrors(), 1) << Logged();
    EXPECT_TRUE(log_.Contains(c.refusal)) << Logged();
  }
  // The same level naming another file that holds the definitions builds.
  EXPECT_TRUE(Load("LOAD_COPIES.xml", levels::Copies(3), pieces).IsBuilt()) << Logged();
}

TEST_F(ScriptLoadTest, EachContactCostsTheZoneLookedUpALookupAndTheReadOfItsAINumber) {
  // The runner stands in Clock and in every zone over the roof; those declare only $Active and read
  // nothing else but their AI number, a constant of one read.
  std::vector<int> reads;
  for (int zones : {0, 100}) {
    ASSERT_TRUE(Load("LOAD_CONTACTS.xml", levels::ZonesOverThePath(zones)).IsBuilt());
    Steps(30);
    reads.push_back(Triggers().Work().LastStep().reads);
  }
  EXPECT_EQ(reads[1] - reads[0], 2 * 100);
}


TEST_F(ScriptLoadTest, ANameLongerThanTheBoundRefusesTheLevelInOneLineNamingItsPlace) {
  const std::string name = levels::LongName(kNameBytes + 1);
  const std::string base = levels::Level("", "", {});
  const std::string zone = "Root/Track/Street/Content/Object/Content/Trigger";
  const struct {
    const char* what;
    std::string level;
    std::string pieces;
    // The file, element and attribute of the line.
    std::string where;
  } cases[] = {
      {"a figure", levels::Replaced(base, "Name=\"Runner\"", "Name=\"" + name + "\""), {},
       "\"LOAD_NAMES.xml\", element \"Root/Models/Player\", attribute \"Name\""},
      {"a spawn point", levels::Replaced(base, "Name=\"Start\"", "Name=\"" + name + "\""), {},
       "element \"Root/Track/Street/Content/Spawn\", attribute \"Name\""},
      {"a move of a spawn point", levels::Replaced(base, "JumpOff|0", name + "|0"), {},
       "element \"Root/Track/Street/Content/Spawn\", attribute \"Animation\""},
      {"a sprite", levels::Level("", "", {"<Image ClassName=\"" + name + "\" X=\"0\" Y=\"0\"/>"}), {},
       "element \"Root/Track/Street/Content/Object/Content/Object/Content/Image\", attribute \"ClassName\""},
      {"an object definition", levels::Copies(1),
       levels::Replaced(levels::Pieces(levels::Zone("Copy", "", "")), "Name=\"Copy\"", "Name=\"" + name + "\""),
       "\"LOAD_PIECES.xml\", element \"Root/Objects/Object\", attribute \"Name\""},
      {"a file", levels::Replaced(base, "TRIG_PIECES.xml", name), {},
       "element \"Root/Sets/Objects\", attribute \"FileName\""},
      {"a level choice", levels::Replaced(base, "<Coins", "<Choises><Pick Name=\"" + name + "\" Variant=\"a\"/></Choises><Coins"),
       {}, "element \"Root/Choises/Pick\", attribute \"Name\""},
      {"a zone", levels::Replaced(base, "Name=\"Clock\"", "Name=\"" + name + "\""), {},
       "element \"" + zone + "\", attribute \"Name\""},
      {"a variable", levels::Level("<SetVariable Name=\"" + name + "\" Value=\"1\"/>", "", {}), {},
       "element \"" + zone + "/Content/Init/SetVariable[3]\", attribute \"Name\""},
      {"a reference", levels::Level("", "<Wait Frames=\"_" + name + "\"/>", {}), {},
       "element \"" + zone + "/Content/Loop[2]/Actions/Wait\", attribute \"Frames\""},
      {"a template", levels::Level("", "", {levels::Zone("T", "", "<Loop Template=\"" + name + ".Open\"/>")}), {},
       "/Content/Object/Content/Trigger/Content/Loop\", attribute \"Template\""},
      {"an Activate id", levels::Level("", levels::Activate(name), {}), {},
       "element \"" + zone + "/Content/Loop[2]/Actions/Activate\", attribute \"ActionID\""},
      {"a move of a prop", levels::Level("", "<ModelExecute AnimName=\"" + name + "\" AnimFrame=\"1\"/>", {}), {},
       "element \"" + zone + "/Content/Loop[2]/Actions/ModelExecute\", attribute \"AnimName\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Load("LOAD_NAMES.xml", c.level, c.pieces).IsBuilt());
    EXPECT_EQ(ContentErrors(), 1) << Logged();
    EXPECT_TRUE(log_.Contains("Level build failed: Content error in file ")) << Logged();
    // The name quoted short.
    EXPECT_TRUE(log_.Contains(c.where + ": the name \"")) << Logged();
    EXPECT_TRUE(log_.Contains(std::string(static_cast<std::size_t>(kQuotedText) - 1, 'n') + "... (")) << Logged();
    EXPECT_TRUE(log_.Contains(" bytes)\" is longer than 256 bytes")) << Logged();
  }
  // Names of the bound itself build.
  const std::string most = levels::LongName(kNameBytes);
  std::string level = levels::Level("<SetVariable Name=\"" + most + "\" Value=\"1\"/>",
                                    levels::Activate(most) + "<ModelExecute AnimName=\"" + most + "\" AnimFrame=\"1\"/>",
                                    {});
  level = levels::Replaced(level, "Name=\"Runner\"", "Name=\"" + most + "\"");
  level = levels::Replaced(level, "Name=\"Clock\"", "Name=\"" + most + "\"");
  EXPECT_TRUE(Load("LOAD_NAMES.xml", level).IsBuilt()) << Logged();
  EXPECT_EQ(ContentErrors(), 0) << Logged();
}

TEST_F(ScriptLoadTest, EveryCopyOfEveryTextCountsTowardTheLevelsTextBudgetAndALongTextIsHeldOnce) {
  constexpr int kText = kTextLength;
  const std::string refusal = "the level's trigger scripts keep more than 8388608 bytes of text";
  const struct {
    const char* what;
    std::string zone;
    // Instances that fit the budget; one more does not.
    int fit;
  } cases[] = {
      // 13 messages of 64 KiB hold 832 KiB an instance, 14 declared texts 896 KiB.
      {"messages", levels::MessagesOfALongText(13, kText), 9},
      {"declared texts", levels::DeclaredLongTexts(14, kText), 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pieces = levels::Pieces(c.zone);
    EXPECT_TRUE(Load("LOAD_TEXTS.xml", levels::Copies(c.fit), pieces).IsBuilt()) << Logged();
    EXPECT_GT(Triggers().LoadBudget().TextBytes(), static_cast<std::size_t>(c.fit) * 13 * kText);
    EXPECT_FALSE(Load("LOAD_TEXTS.xml", levels::Copies(c.fit + 1), pieces).IsBuilt());
    EXPECT_EQ(ContentErrors(), 1) << Logged();
    EXPECT_TRUE(log_.Contains("\"LOAD_PIECES.xml\", element \"Root/Objects/Object/Content/Trigger/Content/")) << Logged();
    EXPECT_TRUE(log_.Contains(refusal)) << Logged();
  }
  // A message of 1.8 MB is cut once, where it is read: its value holds the text's bound, and neither the
  // action's text nor its value's keeps another copy; 100 instances hold 100 such values.
  constexpr std::size_t kMessage = 1800 * 1000;
  ASSERT_TRUE(Load("LOAD_TEXTS.xml", levels::Copies(100),
                   levels::Pieces(levels::MessagesOfALongText(1, static_cast<int>(kMessage))))
                  .IsBuilt())
      << Logged();
  const TriggerActionAttribute& text = Zone("Sayer").Script().Loops()[0]->Actions[0].Attributes[0];
  EXPECT_EQ(text.Name, "Text");
  EXPECT_EQ(text.Value->Held().textBytes, static_cast<std::size_t>(kText));
  EXPECT_LT(text.Text.size(), 300u);
  EXPECT_LT(text.Value.Text().size(), 300u);
  EXPECT_LT(Triggers().LoadBudget().TextBytes(), 100 * (static_cast<std::size_t>(kText) + 1000));
}

TEST_F(ScriptLoadTest, TheValuesOfExpressionsCountInTheLevelsScriptBudget) {
  // {1+1+1} is five values beside its Wait.
  ASSERT_TRUE(Load("LOAD_VALUES.xml", levels::Level("", "<Wait Frames=\"1\"/>", {})).IsBuilt());
  const long long before = Triggers().LoadBudget().Elements();
  ASSERT_TRUE(Load("LOAD_VALUES.xml", levels::Level("", "<Wait Frames=\"{1+1+1}\"/>", {})).IsBuilt());
  EXPECT_EQ(Triggers().LoadBudget().Elements(), before + 5);
  // 13 Cameras of six expressions of 128 numbers: 19,890 values in one zone.
  EXPECT_FALSE(Load("LOAD_VALUES.xml", levels::Level("", "", {levels::CamerasOfLongExpressions(13, 128)})).IsBuilt());
  EXPECT_EQ(ContentErrors(), 1) << Logged();
  EXPECT_TRUE(log_.Contains("/Trigger/Content/Loop/Actions/Camera[")) << Logged();
  EXPECT_TRUE(log_.Contains("the level's trigger scripts read more than 16384 elements and values")) << Logged();
}

TEST_F(ScriptLoadTest, ElementsTheReaderSkipsCountInTheLevelsScriptBudget) {
  const struct {
    const char* what;
    const char* where;
    const char* skipped;
  } cases[] = {
      {"unknown actions", "Actions", "<Teleport/>"},
      {"actions that make nothing", "Actions", "<ShowLog/>"},
      {"texts between actions", "Actions", "<![CDATA[x]]>"},
      {"unknown events", "Events", "<Jump/>"},
      {"unknown conditions", "Conditions", "<Maybe/>"},
      {"children a loop does not read", "Loop", "<Condition/>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Four instances of a zone of 4,000 such elements fit the level's budget, five do not.
    const std::string pieces = levels::Pieces(levels::SkippedElements(c.where, c.skipped, 4000));
    EXPECT_TRUE(Load("LOAD_SKIPPED.xml", levels::Copies(4), pieces).IsBuilt()) << Logged();
    EXPECT_FALSE(Load("LOAD_SKIPPED.xml", levels::Copies(5), pieces).IsBuilt());
    EXPECT_EQ(Refusals(), 1) << Logged();
    EXPECT_TRUE(log_.Contains("\"LOAD_PIECES.xml\", element \"Root/Objects/Object/Content/Trigger/Content/Loop"))
        << Logged();
    EXPECT_TRUE(log_.Contains("the level's trigger scripts read more than 16384 elements and values")) << Logged();
  }
  // Children of Init and of Content that are not read count too.
  for (const char* where : {"init", "content"}) {
    SCOPED_TRACE(where);
    const std::string notes = levels::Repeat("<Note/>", 4000);
    const std::string zone = std::string_view(where) == "init" ? levels::Zone("Copy", notes, "")
                                                               : levels::Zone("Copy", "", notes);
    EXPECT_FALSE(Load("LOAD_SKIPPED.xml", levels::Copies(5), levels::Pieces(zone)).IsBuilt());
    EXPECT_TRUE(log_.Contains("the level's trigger scripts read more than 16384 elements and values")) << Logged();
  }
}

TEST_F(ScriptLoadTest, ALevelOfMoreFiguresThanTheBoundIsRefused) {
  // The runner and 63 bots are the bound.
  EXPECT_TRUE(Load("LOAD_FIGURES.xml", levels::IdleBots(static_cast<int>(Sets::kMaxFigures) - 1)).IsBuilt());
  EXPECT_EQ(ContentErrors(), 0) << Logged();
  EXPECT_FALSE(Load("LOAD_FIGURES.xml", levels::IdleBots(static_cast<int>(Sets::kMaxFigures))).IsBuilt());
  EXPECT_EQ(ContentErrors(), 1) << Logged();
  EXPECT_TRUE(log_.Contains("Level build failed: Content error in file \"LOAD_FIGURES.xml\", element "
                            "\"Root/Models/Bot[64]\": the level holds more than 64 figures (character entries)"))
      << Logged();
}

constexpr const char* kUnknownEvent = "<Loop><Events><Jump/></Events></Loop>";

TEST_F(ScriptLoadTest, TheLinesOfALevelHaveOneBudgetFromItsLoadUntilAnotherLevelLoadsItsBuildsLinesIncluded) {
  const std::string closing =
      "The level \"LOAD_LOG.xml\" would log more than 8192 bytes from its build and its trigger scripts; the rest "
      "of their lines are not logged until another level loads";
  // A definition holding an object of a missing definition with a long name, in 3,000 instances.
  const std::string missing = levels::LongName(kNameBytes - 6);
  const std::string notFound =
      "Object not find: " + std::string(static_cast<std::size_t>(kQuotedText), 'n') + "... (250 bytes)";
  const struct {
    const char* name;
    std::string level;
    std::string pieces;
    // What each line of the shape holds.
    std::string line;
  } cases[] = {
      {"kills of a missing figure", levels::KillsOfAMissingFigure(1000), {}, "finds no figure named \"Nobody\""},
      {"zones meeting the step's totals", levels::TextsThatFanOut(400), {}, "in one step"},
      {"getters of a missing figure", levels::GettersOfAMissingFigure(4, 1630), {}, "No model named = \"Nobody\""},
      {"messages of a style that is not Fade, at load", levels::MessagesOfStyles(4000, R"(AppearStyle="Slide")"), {},
       "Wrong animation type"},
      {"faults, at load", levels::Level("", "", {levels::Zone("Faulty", "", levels::Repeat(kUnknownEvent, 2000))}),
       {}, "No Event type"},
      {"objects not found by the build", levels::Copies(3000), levels::PiecesNamingAMissingObject(missing), notFound},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Load("LOAD_LOG.xml", c.level, c.pieces).IsBuilt());
    Steps(10);
    EXPECT_GT(log_.CountAny(c.line), 10) << Logged();
    EXPECT_LE(BytesOf(c.line), static_cast<std::size_t>(kLogBytes)) << Logged();
    EXPECT_EQ(log_.CountAny(closing), 1);
    EXPECT_EQ(log_.Records().back().text, closing) << "nothing of the level is logged after it";
  }
  // Reloads and retries share the level's budget: a level that logs and is retried again and again logs
  // no more than one that plays on. Another level, here the same file loaded anew, has a budget of its own.
  for (int load = 0; load < 2; ++load) {
    ASSERT_TRUE(Load("LOAD_LOG.xml", levels::KillsOfAMissingFigure(1000)).IsBuilt());
    Steps(10);
    const int firstRun = log_.CountAny("finds no figure");
    EXPECT_GT(firstRun, 10);
    for (int retry = 0; retry < 5; ++retry) {
      level_->Reload();
      Steps(10);
    }
    EXPECT_EQ(log_.CountAny("finds no figure"), firstRun);
    EXPECT_EQ(log_.CountAny(closing), 1);
  }
}

TEST_F(ScriptLoadTest, AMessageWithoutItsOptionalStylesLogsNothing) {
  ASSERT_TRUE(Load("LOAD_STYLES.xml", levels::MessagesOfStyles(4000, "")).IsBuilt());
  Steps(10);
  EXPECT_EQ(log_.CountAny("Wrong animation type"), 0);
  EXPECT_EQ(log_.Warnings() + log_.Errors(), 0) << Logged();
}

}  // namespace
}  // namespace freerun
