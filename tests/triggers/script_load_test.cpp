// What a level's scripts may hold and log as a whole (script_load_levels.h builds the levels): one budget of
// zones and script elements for the level, counted after object files, definition instances and templates
// are expanded, past which the level is refused with one content error; files that lead back to the level
// itself refused likewise; each of a figure's contact lookups read from its zone's step; and one budget of
// log lines per run of the level, load and run alike.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "script_load_levels.h"
#include "scripted_level_support.h"
#include "triggers/trigger_limits.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {
namespace {

namespace levels = runaway_levels;
using namespace trigger_limits;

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
    int zones;
    int elements;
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
       "Wait[356]\": the level's trigger scripts read more than 16384 declarations, loops, events, conditions "
       "and actions"},
      {"five instances of a zone of 4,000 actions", levels::Copies(5),
       levels::Pieces(levels::ZoneOfLoops("Copy", 1, 4000)),
       "file \"LOAD_PIECES.xml\", element \"Root/Objects/Object/Content/Trigger/Content/Loop/Actions/Wait[356]\""},
      // Written, 6,830 elements; the templates make them 20,480.
      {"template loops expanded", levels::Level("", "", templated), {},
       "Loop[1363]\": the level's trigger scripts read more than 16384"},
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

constexpr const char* kUnknownEvent = "<Loop><Events><Jump/></Events></Loop>";

TEST_F(ScriptLoadTest, TheLinesOfALevelsScriptsHaveOneBudgetPerRunLoadIncluded) {
  const std::string closing =
      "The trigger scripts of the level \"LOAD_LOG.xml\" would log more than 8192 bytes in this run; the rest of "
      "their lines in this run are not logged";
  const struct {
    const char* name;
    std::string level;
    // What each line of the shape holds.
    const char* line;
  } cases[] = {
      {"kills of a missing figure", levels::KillsOfAMissingFigure(1000), "finds no figure named \"Nobody\""},
      {"zones meeting the step's totals", levels::TextsThatFanOut(400), "in one step"},
      {"getters of a missing figure", levels::GettersOfAMissingFigure(4, 1630), "No model named = \"Nobody\""},
      {"messages of a style that is not Fade, at load", levels::MessagesOfStyles(4000, R"(AppearStyle="Slide")"),
       "Wrong animation type"},
      {"faults, at load", levels::Level("", "", {levels::Zone("Faulty", "", levels::Repeat(kUnknownEvent, 2000))}),
       "No Event type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(Load("LOAD_LOG.xml", c.level).IsBuilt());
    Steps(10);
    EXPECT_GT(log_.CountAny(c.line), 10) << Logged();
    EXPECT_LE(BytesOf(c.line), static_cast<std::size_t>(kLogBytes)) << Logged();
    EXPECT_EQ(log_.CountAny(closing), 1);
    EXPECT_EQ(log_.Records().back().text, closing) << "nothing of the scripts is logged after it";
  }
  // A reload starts a new run: its lines are logged again, within a budget of their own.
  ASSERT_TRUE(Load("LOAD_LOG.xml", levels::KillsOfAMissingFigure(1000)).IsBuilt());
  Steps(10);
  const int firstRun = log_.CountAny("finds no figure");
  level_->Reload();
  Steps(10);
  EXPECT_EQ(log_.CountAny("finds no figure"), 2 * firstRun);
  EXPECT_EQ(log_.CountAny(closing), 2);
}

TEST_F(ScriptLoadTest, AMessageWithoutItsOptionalStylesLogsNothing) {
  ASSERT_TRUE(Load("LOAD_STYLES.xml", levels::MessagesOfStyles(4000, "")).IsBuilt());
  Steps(10);
  EXPECT_EQ(log_.CountAny("Wrong animation type"), 0);
  EXPECT_EQ(log_.Warnings() + log_.Errors(), 0) << Logged();
}

}  // namespace
}  // namespace freerun
