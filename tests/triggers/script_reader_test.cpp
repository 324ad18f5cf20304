// Reading a zone's content: templates, blocks and prefixes spliced in place (checked against a golden dump
// of the loops read), the templates file read once with the later of two same-named templates winning,
// faults logged with file, element and attribute, unknown elements skipped while known ones are kept
// reading 0 for a value that cannot be built, and a name declared twice.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/log.h"
#include "foundation/util/name_hash.h"
#include "trigger_test_support.h"
#include "triggers/trigger_limits.h"
#include "triggers/templates/template_module.h"

namespace freerun {
namespace {

using trigger_testing::FakeZone;
using trigger_testing::TemplatesFromText;

// Binary mode keeps line ends as they stand on disk, so a dump can be compared byte for byte on
// any platform. A file that cannot be opened gives an empty string and no error of its own; the
// tests then fail later, on what they expected to find in the text.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// FREERUN_TEST_DATA_DIR has to come from the build as a string literal. The zone, the templates
// and the golden dump below are all read from this folder.
const std::filesystem::path kData = std::filesystem::path(FREERUN_TEST_DATA_DIR) / "triggers";

// Joins the text of the loops in the order the script holds them, with a line of dashes after each
// one, the last included. The golden file therefore fixes the order of the loops as well as their
// content.
std::string Dump(const TriggerScript& script) {
  std::string text;
  for (const auto& loop : script.Loops()) text += loop->ToString() + "\n--------------------\n";
  return text;
}

// Gives each test its own log, its own read counter and its own module over the shared templates
// file, so counts of errors and reads start at nothing in every test.
class ReaderTest : public ::testing::Test {
 protected:
  // Members are initialised in the order they are declared, not in the order written here: log is
  // in place and reads is 0 before TemplatesFromText gets the address of reads. Destruction runs
  // the other way, so the counter outlives the module that was made with its address. Keep
  // templates declared last.
  ReaderTest() : templates(TemplatesFromText(ReadFile(kData / "TriggerTemplates.xml"), &reads)) {}

  engine::LogCapture log;
  int reads = 0;
  std::unique_ptr<TemplateModule> templates;
};

TEST_F(ReaderTest, TheDoorZoneReadsAsTheGoldenDump) {
  FakeZone zone;
  zone.Read(ReadFile(kData / "DoorZone.xml"), templates.get());
  EXPECT_EQ(log.Errors(), 0) << (log.Records().empty() ? "" : log.Records()[0].text);
  const std::filesystem::path golden = kData / "DoorZone.dump.txt";
  // With the variable set, the dump of this run replaces the golden file, and the comparison below
  // then reads back what was just written and passes. The stream is a temporary, so it is flushed
  // and closed at the end of this statement, before ReadFile opens the same path.
  if (std::getenv("FREERUN_UPDATE_GOLDEN")) std::ofstream(golden, std::ios::binary) << Dump(zone.script);
  EXPECT_EQ(Dump(zone.script), ReadFile(golden));
}

// The zone takes one block twice, first with the prefix Left and then without one. The block's
// Using list decides which references the prefix touches: a listed name with a ComplexName, such
// as _speed, becomes _Leftspeed, and other names stay as written.
TEST_F(ReaderTest, PrefixedBlocksRenameTheirDirectChildrensReferencesOnly) {
  FakeZone zone;
  zone.Read(ReadFile(kData / "DoorZone.xml"), templates.get());
  const TriggerScript& script = zone.script;
  // Fatal on purpose: the lines below index the loops up to 4, which would run past the end of a
  // shorter list.
  ASSERT_EQ(script.Loops().size(), 5u);
  // The template's loops come first, then the zone's own.
  const char* names[] = {"Open", "Close", "Left", "On", "Mixed"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(script.Loops()[i]->Name(), names[i]);

  const TriggerLoop& left = *script.Loops()[2];
  ASSERT_EQ(left.Conditions.size(), 4u);
  // The casts here are unchecked. They rest on the order of the conditions in the Left loop of
  // DoorZone.xml, two comparisons and then an operator, so a change of that order in the data has
  // to be followed here.
  const auto& speed = static_cast<const TC_Compare&>(*left.Conditions[0]);
  // Compares pointers, not values: the operand has to be the zone's own variable, so that a later
  // write to it is seen by the condition. A copy holding the same value would fail. GetVar is
  // given the name with its leading underscore, as a reference writes it.
  EXPECT_EQ(speed.Value1().get(), script.GetVar("_Leftspeed"));  // _speed has a ComplexName
  const auto& other = static_cast<const TC_Compare&>(*left.Conditions[1]);
  EXPECT_EQ(other.Value1().get(), script.GetVar("_other"));  // not in the Using list
  EXPECT_EQ(other.Value2().get(), script.GetVar("_count"));  // listed without a ComplexName
  // An operator's children are read with no renaming.
  const auto& nested = static_cast<const TC_Operator&>(*left.Conditions[2]);
  EXPECT_EQ(static_cast<const TC_Compare&>(*nested._Conditions[0]).Value1().get(), script.GetVar("_speed"));

  // Blocks are spliced into one flat list, so the indices run on across both uses of the block: 0
  // is the first action of the prefixed use, 3 the first of the plain one, and 6 the EndGame after
  // them. The children of the Choose at index 2 stay under it and do not count among the seven.
  ASSERT_EQ(left.Actions.size(), 7u);
  EXPECT_EQ(left.Actions[0].Value("Frames"), script.GetVar("_Leftspeed"));
  // SetVariable's Name and Value are never renamed; neither are a Choose's children.
  EXPECT_EQ(left.Actions[1].Value("Name"), script.GetVar("_other"));
  EXPECT_EQ(left.Actions[1].Value("Value"), script.GetVar("_speed"));
  EXPECT_EQ(left.Actions[2].Children[0].Value("Frames"), script.GetVar("_speed"));
  // The same block without a prefix reads the references as written.
  EXPECT_EQ(left.Actions[3].Value("Frames"), script.GetVar("_speed"));
  // Defaults are bound as literals; the ShowLog action is dropped without a word.
  EXPECT_EQ(left.Actions[6].Kind, "EndGame");
  // The 80 is a default, and it reads as a number without any variable of the zone behind it.
  // Model on the next line is a reference and is bound to the zone's variable.
  EXPECT_EQ(ReadInt(*left.Actions[6].Value("Frames")), 80);
  EXPECT_EQ(left.Actions[6].Value("Model"), script.GetVar("_$Model"));
}

// Nothing here walks the loops to look for events. The script is asked for the lines, the render
// events and the need for visibility that it gathered while its loops were read, templates
// included.
TEST_F(ReaderTest, ZonesTakeTheirEventsFromTheBookkeepingOfTheirLoops) {
  FakeZone zone;
  zone.Read(ReadFile(kData / "DoorZone.xml"), templates.get());
  // Door.Close's Line is read twice (the template's loop and Mixed), each with its own watcher.
  ASSERT_EQ(zone.script.Lines().size(), 2u);
  EXPECT_EQ(zone.script.Lines()[0]->Type(), TriggerLineType::HORIZONTAL);
  // Reading the same template element twice has to make two lines with ids of their own. With a
  // shared id, an event of the one could not be told from an event of the other.
  EXPECT_NE(zone.script.Lines()[0]->EventID(), zone.script.Lines()[1]->EventID());
  // Lamp.On (the later definition) has an OnShow and a ValueChange.
  EXPECT_TRUE(zone.script.NeedsVisibility());
  // One entry in all, although the templates file defines Lamp twice: the earlier definition adds
  // nothing to the zone.
  ASSERT_EQ(zone.script.RenderEvents().size(), 1u);
}

TEST_F(ReaderTest, TheTemplatesFileIsReadOnceAndOnlyWhenReferred) {
  FakeZone plain;
  // This zone names no template anywhere, so handing it the module must not cause a read; the
  // counter is checked before the other zones are read.
  plain.Read(R"(<Content><Init><SetVariable Name="$Active" Value="1"/></Init><Loop Name="a"/></Content>)",
             templates.get());
  EXPECT_EQ(reads, 0);
  FakeZone first;
  FakeZone second;
  first.Read(ReadFile(kData / "DoorZone.xml"), templates.get());
  second.Read(R"(<Content><Init><SetVariable Name="$Active" Value="1"/></Init><Loop Template="Lamp.On"/></Content>)",
              templates.get());
  // Both zones share one module, and the second finds what the first one loaded. The fixture's
  // counter and the module's own are both checked, so neither can drift from the other unnoticed.
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(templates->Reads(), 1);
  // The later of the two Lamp templates counts.
  ASSERT_EQ(second.script.Loops().size(), 1u);
  EXPECT_EQ(second.script.Loops()[0]->Actions[0].Find("Name")->Text, "second_lamp");
}

// Covers three states of the templates file: no document at all, a document with the wrong root,
// and one in which some entries lack a name while the others stay usable.
TEST(TemplateModuleTest, AMissingOrMalformedFileIsReportedOnceAndEveryReferenceFails) {
  engine::LogCapture log;
  // The loader returns a null document, which is how the module is told that the file could not be
  // read. The path given beside it is for messages; nothing is opened here.
  auto missing = std::make_unique<TemplateModule>([] { return std::unique_ptr<pugi::xml_document>(); },
                                                  "LevelXmls/TriggerTemplates.xml");
  EXPECT_FALSE(missing->getTemplateXmlNode("Door"));
  // The two lookups fail differently: a template that is not there gives an empty node, while a
  // loop that is not there throws. A caller of the second has to be ready to catch ContentError.
  EXPECT_THROW(missing->getTemplateLoopXML("Door.Open"), ContentError);
  // Two lookups have been made by now and one line is logged, so the failed load is remembered and
  // not tried again for the second.
  EXPECT_EQ(log.CountAny("cannot be read"), 1);

  auto wrongRoot = TemplatesFromText(R"(<Other><T Name="Door"/></Other>)");
  EXPECT_FALSE(wrongRoot->getTemplateXmlNode("Door"));
  EXPECT_TRUE(log.Contains("the root element is not Templates"));

  auto unnamed = TemplatesFromText(R"(<Templates><T><Loop Name="a"/></T><T Name="N"><Loop/></T></Templates>)");
  // The first T has no name and is passed over with a line in the log; N, which follows it, is
  // still found. Its loop lacks a name too and is reported as T[2], since positions in a path
  // count from 1 among siblings of the same name.
  EXPECT_TRUE(unnamed->getTemplateXmlNode("N"));
  EXPECT_TRUE(log.Contains("a template needs a Name"));
  EXPECT_TRUE(log.Contains("element \"Templates/T[2]/Loop\""));
}

// One fault in a small zone: the message names the file, the element and the attribute, and the zone keeps
// what else it read.
struct BadElementCase {
  const char* name;
  const char* content;
  const char* message;
  const char* element;
  // Empty when the fault belongs to the element as a whole; the test then leaves out its check of
  // the attribute.
  const char* attribute;
  // Cases whose fault lies inside a template name the templates file instead, since the place
  // logged is where the text stands and not where the zone refers to it.
  const char* file = "LevelXmls/Level.xml";
};

// Door.Open has a Using list, so a prefix can be applied to it: with Right, _speed becomes
// _Rightspeed, which no zone here declares. Door.Bare has no such list, and Bad.L holds a Wait
// without its Frames. The cases below expect Door and Bad at T[1] and T[2], so a new template
// belongs at the end.
constexpr const char* kErrorTemplates = R"(<Templates>
  <T Name="Door">
    <Loop Name="Open"><Using><V Name="speed" ComplexName=""/></Using><Actions><Wait Frames="_speed"/></Actions></Loop>
    <Loop Name="Bare"><Actions><Sound Name="x"/></Actions></Loop>
  </T>
  <T Name="Bad"><Loop Name="L"><Actions><Wait/><Sound Name="kept"/></Actions></Loop></T>
</Templates>)";

// The pieces join as adjacent string literals, so BODY must itself be a literal. The two
// declarations matter: a reference to _a resolves, and after the read the test checks that a and
// $Active still read 1. Cases that need a further declaration write out the whole content, where
// it becomes SetVariable[3].
#define ZONE(BODY) \
  "<Content><Init><SetVariable Name=\"$Active\" Value=\"1\"/><SetVariable Name=\"a\" Value=\"1\"/></Init>" BODY "</Content>"

TEST(ReaderErrorTest, FaultsAreLoggedWithTheirPlace) {
  const BadElementCase cases[] = {
      {"undeclared reference", ZONE("<Loop><Conditions><Equal Value1=\"_nope\" Value2=\"1\"/><Equal Value1=\"_a\" Value2=\"1\"/></Conditions></Loop>"),
       "variable \"_nope\" is not declared", "Content/Loop/Conditions/Equal[1]", "Value1"},
      {"unknown event", ZONE("<Loop><Events><Jump/><Enter/></Events></Loop>"), "No Event type =Jump",
       "Content/Loop/Events/Jump", ""},
      {"unknown condition", ZONE("<Loop><Conditions><Between Value1=\"1\"/></Conditions></Loop>"),
       "Unknown condition Between", "Content/Loop/Conditions/Between", ""},
      {"unknown action", ZONE("<Loop><Actions><Tutorial/><ShowLog/><Wait Frames=\"1\"/></Actions></Loop>"),
       "Error create Action = Tutorial", "Content/Loop/Actions/Tutorial", ""},
      {"empty value", ZONE("<Loop><Conditions><Equal Value1=\"_a\" Value2=\"\"/></Conditions></Loop>"),
       "the value is empty", "Content/Loop/Conditions/Equal", "Value2"},
      {"operator without type", ZONE("<Loop><Conditions><Operator><Equal Value1=\"1\" Value2=\"1\"/></Operator></Conditions></Loop>"),
       "required attribute is missing", "Content/Loop/Conditions/Operator", "Type"},
      {"line without position", ZONE("<Loop><Events><Line Type=\"Vertical\"/></Events></Loop>"),
       "required attribute is missing", "Content/Loop/Events/Line", "Position"},
      {"bad Not", ZONE("<Loop><Conditions><Equal Value1=\"1\" Value2=\"1\" Not=\"maybe\"/></Conditions></Loop>"),
       "neither \"true\", \"false\"", "Content/Loop/Conditions/Equal", "Not"},
      {"malformed integer", ZONE("<Loop><Actions><Wait Frames=\"1/2\"/></Actions></Loop>"),
       "\"1/2\" is not a 32-bit integer", "Content/Loop/Actions/Wait", "Frames"},
      {"missing required action attribute", ZONE("<Loop><Actions><Press Key=\"Up\"/></Actions></Loop>"),
       "required attribute is missing", "Content/Loop/Actions/Press", "Model"},
      {"SetVariable of an undeclared name", ZONE("<Loop><Actions><SetVariable Name=\"nope\" Value=\"1\"/></Actions></Loop>"),
       "Error create Action SetVariable not found =nope", "Content/Loop/Actions/SetVariable", "Name"},
      {"SetVariable from an undeclared name", ZONE("<Loop><Actions><SetVariable Name=\"a\" Value=\"_nope\"/></Actions></Loop>"),
       "Error create Action SetVariable no found : _nope", "Content/Loop/Actions/SetVariable", "Value"},
      {"AppendValue from an undeclared name", ZONE("<Loop><Actions><AppendValue Name=\"a\" Value=\"_nope\"/></Actions></Loop>"),
       "Error create Action SetVariable not found_nope", "Content/Loop/Actions/AppendValue", "Value"},
      {"a declaration that cannot be built",
       "<Content><Init><SetVariable Name=\"$Active\" Value=\"1\"/><SetVariable Name=\"a\" Value=\"1\"/>"
       "<SetVariable Name=\"b\" Value=\"{_later+1}\"/></Init></Content>",
       "unknown var= _later", "Content/Init/SetVariable[3]", "Value"},
      {"a repeated declaration that cannot be built",
       "<Content><Init><SetVariable Name=\"$Active\" Value=\"1\"/><SetVariable Name=\"a\" Value=\"1\"/>"
       "<SetVariable Name=\"a\" Value=\"1/2\"/></Init></Content>",
       "\"1/2\" is not a 32-bit integer", "Content/Init/SetVariable[3]", "Value"},
      {"reference without a point", ZONE("<Loop Template=\"DoorOpen\"/>"), "lacks the point", "Content/Loop", ""},
      {"unknown template", ZONE("<Template Name=\"Window\"/>"), "no template is named \"Window\"", "Content/Template",
       "Name"},
      {"unknown template loop", ZONE("<Loop Template=\"Door.Slam\"/>"), "has no loop named \"Slam\"", "Content/Loop", ""},
      {"prefix without a Using list", ZONE("<Loop><Actions><ActionBlock Template=\"Door.Bare\" Prefix=\"X\"/></Actions></Loop>"),
       "needs a Using list", "Content/Loop/Actions/ActionBlock", "Prefix"},
      {"renamed reference undeclared", ZONE("<Loop><Actions><ActionBlock Template=\"Door.Open\" Prefix=\"Right\"/></Actions></Loop>"),
       "variable \"_Rightspeed\" is not declared", "Templates/T[1]/Loop[1]/Actions/Wait", "Frames",
       "LevelXmls/TriggerTemplates.xml"},
      {"error inside the templates file", ZONE("<Loop Template=\"Bad.L\"/>"), "required attribute is missing",
       "Templates/T[2]/Loop/Actions/Wait", "Frames", "LevelXmls/TriggerTemplates.xml"},
  };
  // Log, templates and zone are made afresh for each case, so the count of errors belongs to that
  // case alone and a template read for one case cannot affect the next.
  for (const BadElementCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    auto templates = TemplatesFromText(kErrorTemplates);
    FakeZone zone;
    zone.Read(c.content, templates.get());
    // Exactly one error: a fault must not bring others after it, and the correct neighbours in the
    // same content, as well as the silently dropped ShowLog, must add none. It is fatal because
    // the next line takes the last record.
    ASSERT_EQ(log.Errors(), 1);
    const std::string text = log.Records().back().text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
    EXPECT_NE(text.find("file \"" + std::string(c.file) + "\""), std::string::npos) << text;
    // The closing quote is part of the search, so the whole path has to match. Of two Equal
    // conditions the faulty one must be named Equal[1], while one that stands alone carries no
    // position.
    EXPECT_NE(text.find("element \"" + std::string(c.element) + "\""), std::string::npos) << text;
    if (*c.attribute) {
      EXPECT_NE(text.find("attribute \"" + std::string(c.attribute) + "\""), std::string::npos) << text;
    }
    // The rest of the zone has to survive the fault. In the case where a is declared again with
    // 1/2, this shows that the first declaration's 1 is kept when the second cannot be built.
    EXPECT_EQ(ReadInt(zone.Var("a")), 1);
    EXPECT_EQ(ReadInt(zone.script.ActiveVar()), 1);
  }
}

TEST(ReaderErrorTest, AFaultQuotesAtMostAFewHundredCharactersOfTheScriptsText) {
  // Each value holds 200,000 characters and does not read; each fault's line stays short.
  const std::string a(200000, 'a');
  const std::string nines(200000, '9');
  // Each turn adds two characters, so the sum holds 200,000 before its last 1. This value is well
  // formed and is refused for its number of tokens, where the row of letters is refused for its
  // content.
  std::string sums;
  for (int i = 0; i < 100000; ++i) sums += "1+";
  const struct {
    const char* name;
    std::string actions;
    const char* message;
  } cases[] = {
      {"an expression that does not parse", "<SetVariable Name=\"a\" Value=\"{" + a + "}\"/>", "In Expression {aaa"},
      {"an expression of too many tokens",
       "<SetVariable Name=\"a\" Value=\"{" + sums + "1}\"/>",
       "TRIGGER EXPRESSION: expression is incorrect! {1+1+"},
      {"an integer out of range", "<Wait Frames=\"" + nines + "\"/>", "value \"999"},
      {"a function's argument", "<SetVariable Name=\"a\" Value=\"?Random[" + nines + "]\"/>", "function \"?Random[999"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    FakeZone zone;
    zone.Read("<Content><Init><SetVariable Name=\"$Active\" Value=\"1\"/><SetVariable Name=\"a\" Value=\"1\"/></Init>"
              "<Loop><Actions>" + c.actions + "</Actions></Loop></Content>");
    ASSERT_EQ(log.Errors(), 1);
    const std::string text = log.Records().back().text;
    EXPECT_NE(text.find(c.message), std::string::npos) << text.substr(0, 400);
    // The quote ends with the full length of the value. With their braces or function name the
    // four values run from 200,000 to 200,009 bytes, so the search stops after the digits they
    // share. Failure messages print 400 characters at most, in case the line is not short.
    EXPECT_NE(text.find("... (2000"), std::string::npos) << text.substr(0, 400);
    EXPECT_LT(text.size(), 1000u) << text.substr(0, 400);
  }
}

TEST(ReaderErrorTest, ANameLongerThanTheBoundRefusesTheScriptInOneShortError) {
  // Every name a script gives, past kNameBytes (here 200,000 bytes): not a fault read past but a refusal of
  // the level, naming the element and the attribute and quoting the name short.
  const std::string name(200000, 'n');
  // Init is left open here so that a case can add a third declaration before closing it. The
  // actions helper closes it for the cases that need no further declaration.
  const std::string init = "<Init><SetVariable Name=\"$Active\" Value=\"1\"/><SetVariable Name=\"a\" Value=\"1\"/>";
  const auto actions = [&](const std::string& list) {
    return "<Content>" + init + "</Init><Loop><Actions>" + list + "</Actions></Loop></Content>";
  };
  const struct {
    const char* what;
    std::string content;
    const char* where;
  } cases[] = {
      {"a declared variable", "<Content>" + init + "<SetVariable Name=\"" + name + "\" Value=\"1\"/></Init></Content>",
       "element \"Content/Init/SetVariable[3]\", attribute \"Name\""},
      {"the node of the zone's contacts", "<Content>" + init + "<SetVariable Name=\"$Node\" Value=\"" + name + "\"/></Init></Content>",
       "element \"Content/Init/SetVariable[3]\", attribute \"Value\""},
      {"a reference", actions("<Wait Frames=\"_" + name + "\"/>"), "element \"Content/Loop/Actions/Wait\", attribute \"Frames\""},
      {"an exact reference", actions("<SetVariable Name=\"a\" Value=\"_" + name + "\"/>"),
       "element \"Content/Loop/Actions/SetVariable\", attribute \"Value\""},
      {"a variable written", actions("<SetVariable Name=\"" + name + "\" Value=\"1\"/>"),
       "element \"Content/Loop/Actions/SetVariable\", attribute \"Name\""},
      {"an Activate id", actions("<Activate ActionID=\"" + name + "\"/>"),
       "element \"Content/Loop/Actions/Activate\", attribute \"ActionID\""},
      {"a figure", actions("<Kill Model=\"" + name + "\"/>"), "element \"Content/Loop/Actions/Kill\", attribute \"Model\""},
      {"a sound", actions("<Sound Name=\"" + name + "\"/>"), "element \"Content/Loop/Actions/Sound\", attribute \"Name\""},
      {"a loop", "<Content>" + init + "</Init><Loop Name=\"" + name + "\"/></Content>",
       "element \"Content/Loop\", attribute \"Name\""},
      {"a template loop", "<Content>" + init + "</Init><Loop Template=\"" + name + "\"/></Content>",
       "element \"Content/Loop\", attribute \"Template\""},
      {"the template of a block", actions("<ActionBlock Template=\"" + name + "\"/>"),
       "element \"Content/Loop/Actions/ActionBlock\", attribute \"Template\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::LogCapture log;
    FakeZone zone;
    // An overlong name leaves Read as an exception, where the faults of the tests above are logged
    // and read past. If Read returns, the name was accepted and the case fails, but the remaining
    // cases still run. The two template cases pass no templates, so the length must be refused
    // before the template is looked for.
    try {
      zone.Read(c.content);
      ADD_FAILURE() << "read";
    } catch (const ContentError& e) {
      const std::string text = e.what();
      EXPECT_NE(text.find(c.where), std::string::npos) << text.substr(0, 400);
      EXPECT_NE(text.find("... (2000"), std::string::npos) << text.substr(0, 400);
      EXPECT_NE(text.find("bytes)\" is longer than 256 bytes"), std::string::npos) << text.substr(0, 400);
      EXPECT_LT(text.size(), 1000u) << text.substr(0, 400);
    }
  }
  // An expression, a number or a function in the place of a name names nothing by its text.
  engine::LogCapture log;
  FakeZone zone;
  std::string sum = "{1";
  for (int i = 0; i < 200; ++i) sum += "+1";
  // The sum is 403 bytes with its braces and the number has 300 digits, both past the 256 a name
  // may have. Neither may throw: the bound applies to text that is used as a name, and both
  // actions have to be kept.
  zone.Read(actions("<Kill Model=\"" + sum + "}\"/><Activate ActionID=\"" + std::string(300, '7') + "\"/>"));
  EXPECT_EQ(zone.script.Loops()[0]->Actions.size(), 2u);
}

TEST(ReaderErrorTest, ATextInTheFileIsKeptToTheBoundOfAWrittenTextWithAFaultForEach) {
  // A declared text and a literal one of an action, each longer than a variable's text may grow: both are
  // kept to the bound, each with a fault naming its place.
  const std::string text(static_cast<std::size_t>(trigger_limits::kTextLength) + 1000, 't');
  engine::LogCapture log;
  FakeZone zone;
  // The variable u starts as an empty text and is filled by the loop when an Activate arrives. The
  // long text therefore enters by two ways, through a declaration and through an action's literal,
  // and each is cut where it is read.
  zone.Read("<Content><Init><SetVariable Name=\"$Active\" Value=\"1\"/><SetVariable Name=\"t\" Value=\"" + text +
            "\"/><SetVariable Name=\"u\" Value=\"\"/></Init><Loop Name=\"copy\"><Events><Activate/></Events>"
            "<Actions><SetVariable Name=\"u\" Value=\"" + text + "\"/></Actions></Loop></Content>");
  EXPECT_EQ(zone.Var("t").TextBytes(), static_cast<std::size_t>(trigger_limits::kTextLength));
  EXPECT_EQ(log.CountAny("is longer than 65536 bytes; it is kept to its first 65536"), 2);
  EXPECT_EQ(log.CountAny("element \"Content/Init/SetVariable[2]\", attribute \"Value\""), 1);
  EXPECT_EQ(log.CountAny("element \"Content/Loop/Actions/SetVariable\", attribute \"Value\""), 1);
  for (const engine::LogRecord& record : log.Records()) EXPECT_LT(record.text.size(), 1000u);
  // Runs the loop, which has no conditions and no waits, so u can be read straight after. It must
  // then equal t, which shows that both texts were cut at the same length.
  zone.script.CheckEvent(TE_Activate("x"), nullptr);
  EXPECT_EQ(ReadText(zone.Var("u")), ReadText(zone.Var("t")));
}

TEST(ReaderErrorTest, UnknownElementsAreSkippedAndKnownOnesKeptWhateverIsWrongInThem) {
  engine::LogCapture log;
  FakeZone zone;
  zone.Read(ZONE("<Loop Name=\"L\"><Events><Jump/><Enter/><Line Position=\"x\" Type=\"Vertical\"/></Events>"
                 "<Conditions><Equal Value1=\"_nope\" Value2=\"1\"/><Less Value1=\"_a\" Value2=\"2\"/></Conditions>"
                 "<Actions><Tutorial/><Wait Frames=\"1/2\"/><Sound Name=\"ok\"/></Actions></Loop>"));
  ASSERT_EQ(zone.script.Loops().size(), 1u);
  const TriggerLoop& loop = *zone.script.Loops()[0];
  // Jump is unknown and dropped; Enter and the Line remain.
  EXPECT_EQ(loop.Events.size(), 2u);  // a position that is a text is kept: it reads as its hash
  ASSERT_EQ(loop.Conditions.size(), 2u);
  // The operand that could not be bound still exists and reads 0. The condition can therefore be
  // evaluated like any other, and dereferencing Value1 here is valid.
  EXPECT_EQ(ReadInt(*static_cast<const TC_Compare&>(*loop.Conditions[0]).Value1()), 0);
  ASSERT_EQ(loop.Actions.size(), 2u);
  EXPECT_EQ(loop.Actions[0].Kind, "Wait");
  EXPECT_EQ(ReadInt(*loop.Actions[0].Value("Frames")), 0);
  EXPECT_EQ(loop.Actions[1].Kind, "Sound");
  // One each for Jump, _nope, Tutorial and the Frames of 1/2. The Line's position x is not among
  // them, since a text is an accepted value there.
  EXPECT_EQ(log.Errors(), 4);
}

// A SetVariable whose value cannot be built still writes: what the value reads, 0 for what is missing.
// One with no variable to write to is dropped.
TEST(ReaderErrorTest, AnActionWhoseValueCannotBeBuiltWritesWhatItReads) {
  trigger_testing::FakeWorld world;
  // Bob exists, so the getter case fails for want of its getter and not for want of the figure.
  world.Add("Bob");
  const struct {
    const char* name;
    const char* action;
    // What x reads after the loop has run. It starts at 5, so a write of 0 differs from no write
    // at all. With the undeclared operand as 0, {_nope*2+3} gives 0*2+3 = 3, and the append gives
    // 5 + (0+4) = 9.
    int writes;
  } cases[] = {
      {"an undeclared value", R"(<SetVariable Name="x" Value="_nope"/>)", 0},
      {"an undeclared operand", R"(<SetVariable Name="x" Value="{_nope*2+3}"/>)", 3},
      {"a function without its getter", R"(<SetVariable Name="x" Value="?getModel[Bob].speed"/>)", 0},
      {"a malformed integer", R"(<SetVariable Name="x" Value="1/2"/>)", 0},
      {"a missing value", R"(<SetVariable Name="x"/>)", 0},
      {"an append of an undeclared operand", R"(<AppendValue Name="x" Value="{_nope+4}"/>)", 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    FakeZone zone(&world);
    zone.Read(std::string("<Content><Init><SetVariable Name=\"$Active\" Value=\"1\"/><SetVariable Name=\"x\" "
                          "Value=\"5\"/></Init><Loop Name=\"L\"><Events><Enter/></Events><Actions>") +
              c.action + "</Actions></Loop></Content>");
    // Checked before the event is sent, so it counts what the reading logged. The fault is
    // reported there once, and the action is kept in spite of it.
    EXPECT_EQ(log.Errors(), 1);
    ASSERT_EQ(zone.script.Loops()[0]->Actions.size(), 1u);
    zone.script.CheckEvent(TE_Enter(), nullptr);
    EXPECT_EQ(ReadInt(zone.Var("x")), c.writes);
  }

  engine::LogCapture log;
  FakeZone zone(&world);
  zone.Read(ZONE("<Loop><Actions><SetVariable Name=\"nope\" Value=\"1\"/><SetVariable Name=\"a\" Value=\"2\"/>"
                 "</Actions></Loop>"));
  EXPECT_EQ(log.Errors(), 1);
  // The action without a target is gone and the other has moved up to index 0; the next line tells
  // them apart by the variable its Name is bound to.
  ASSERT_EQ(zone.script.Loops()[0]->Actions.size(), 1u);
  EXPECT_EQ(zone.script.Loops()[0]->Actions[0].Value("Name"), zone.script.GetVar("_a"));
}

TEST(ReaderErrorTest, ADeclarationWhoseValueCannotBeBuiltDeclaresWhatItReads) {
  engine::LogCapture log;
  FakeZone declared;
  declared.Read(R"(<Content><Init><SetVariable Name="$Active" Value="1"/>
      <SetVariable Name="sum" Value="{_later+3}"/><SetVariable Name="later" Value="10"/>
      <SetVariable Name="broken" Value="1/2"/><SetVariable Name="none"/></Init>
      <Loop Name="L"><Events><Enter/></Events><Conditions><Equal Value1="_none" Value2="0"/></Conditions>
      <Actions><SetVariable Name="broken" Value="_sum"/></Actions></Loop></Content>)");
  // One for each of sum, broken and none. The declaration of later is correct and adds nothing.
  EXPECT_EQ(log.Errors(), 3);
  // The operand declared below reads 0 in the expression.
  EXPECT_EQ(ReadInt(declared.Var("sum")), 3);
  // The text 1/2 is neither kept as a text nor read as 1; the variable is declared as 0.
  EXPECT_EQ(ReadInt(declared.Var("broken")), 0);
  EXPECT_EQ(ReadInt(declared.Var("none")), 0);
  // References to them bind the declared variables.
  declared.script.CheckEvent(TE_Enter(), nullptr);
  // The loop fires because its condition compares none with 0. Had the reference to none failed to
  // bind, the count of errors above would have been higher.
  EXPECT_EQ(declared.Fired("L"), 1);
  // The loop copied sum into broken. It is still 3 and not 13: the operand stays 0 although later
  // was declared as 10 afterwards.
  EXPECT_EQ(ReadInt(declared.Var("broken")), 3);
}

// A name declared again in Init sets the current value when the new one is an integer or a text; the first
// declaration stays what a reload returns to, kind included.
TEST(DeclarationTest, ARepeatedDeclarationSetsTheCurrentValueAndAReloadReturnsToTheFirst) {
  // The middle columns describe v after both declarations and before the reset. A null currentText
  // skips the check of the text, and currentInt is not used in rows that end as a text, because a
  // text reads as the hash of its name.
  const struct {
    const char* first;
    const char* second;
    VariableTypeE currentType;
    const char* currentText;
    int currentInt;
  } cases[] = {
      {"1", "7", VariableTypeE::VT_INT, nullptr, 7},
      {"1", "open", VariableTypeE::VT_STRING, "open", 0},
      {"shut", "open", VariableTypeE::VT_STRING, "open", 0},
      {"shut", "-3", VariableTypeE::VT_INT, "shut", -3},
      {"shut", "_x", VariableTypeE::VT_STRING, "_x", 0},  // never a reference
      // Other kinds leave the variable as it was.
      {"1", "2.5", VariableTypeE::VT_INT, nullptr, 1},
      {"1", "{2+3}", VariableTypeE::VT_INT, nullptr, 1},
      {"1", "?Random[4:4]", VariableTypeE::VT_INT, nullptr, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " then " + c.second);
    engine::LogCapture log;
    FakeZone zone;
    zone.Read(std::string("<Content><Init><SetVariable Name=\"$Active\" Value=\"1\"/><SetVariable Name=\"v\" Value=\"") +
              c.first + "\"/><SetVariable Name=\"v\" Value=\"" + c.second + "\"/></Init></Content>");
    EXPECT_EQ(log.Errors(), 0);
    Variable& v = zone.Var("v");
    EXPECT_EQ(v.Type(), c.currentType);
    if (c.currentText) {
      // In the row of shut and -3 the variable is an integer by now, yet its text still reads
      // shut: setting a number changes the kind and the number and leaves the text in place.
      EXPECT_EQ(ReadText(v), c.currentText);
    }
    EXPECT_EQ(ReadInt(v), c.currentType == VariableTypeE::VT_STRING ? NameHash(c.currentText) : c.currentInt);

    zone.script.Reset();
    // A variable built anew from the first value serves as the measure for the reset one. Kind,
    // number and what is held must all agree, so nothing of the second declaration may linger.
    const auto first = Variable::createVariable(c.first, "v", nullptr);
    EXPECT_EQ(v.Type(), first->Type());
    EXPECT_EQ(ReadInt(v), ReadInt(*first));
    EXPECT_EQ(VariableProbe::Held(v), VariableProbe::Held(*first));
  }
  // The zone's gate follows a repeated $Active too.
  FakeZone gate;
  // The gate starts at 0 and is set to 1 by the second declaration. The first event finds it open
  // and fires L; the reset takes it back to 0 and the second event finds it shut, which leaves one
  // firing in all.
  gate.Read(R"(<Content><Init><SetVariable Name="$Active" Value="0"/><SetVariable Name="$Active" Value="1"/></Init>
      <Loop Name="L"><Events><Enter/></Events></Loop></Content>)");
  gate.script.CheckEvent(TE_Enter(), nullptr);
  gate.script.Reset();
  gate.script.CheckEvent(TE_Enter(), nullptr);
  EXPECT_EQ(gate.Fired("L"), 1);
}

TEST(ReaderErrorTest, AZoneWithoutActiveIsReportedAndStaysShut) {
  engine::LogCapture log;
  FakeZone zone;
  zone.Read(R"(<Content><Loop Name="L"><Events><Enter/></Events></Loop></Content>)");
  EXPECT_TRUE(log.Contains("declares no $Active"));
  // Even with no declaration there is a variable to read here, so the gate can be asked without a
  // test for its absence. The loops are read all the same; it is the gate that keeps them from
  // running.
  EXPECT_NE(ReadInt(zone.script.ActiveVar()), 1);
  EXPECT_EQ(zone.script.Loops().size(), 1u);
}

TEST(ReaderErrorTest, TemplateCyclesAreRefusedNamingTheChain) {
  auto templates = TemplatesFromText(R"(<Templates>
    <T Name="A">
      <Loop Name="x"><Actions><Sound Name="a"/><ActionBlock Template="A.x"/></Actions></Loop>
      <Loop Name="y"><Actions><ActionBlock Template="B.z"/></Actions></Loop>
      <Loop Name="self" Template="A.self"/>
      <Loop Name="e"><Events><EventBlock Template="A.e"/><Enter/></Events></Loop>
      <Loop Name="c"><Conditions Template="A.c"/></Loop>
      <Loop Name="choose"><Actions><Choose Order="Straight" Template="A.choose"/></Actions></Loop>
    </T>
    <T Name="B"><Loop Name="z"><Actions><ActionBlock Template="A.y"/></Actions></Loop></T>
  </Templates>)");
  const struct {
    // The six references reach a cycle through different places that can take a template: an
    // action block, a pair of templates naming each other, a loop's own Template, an event block,
    // a list of conditions and a Choose.
    const char* loop;
    const char* chain;
  } cases[] = {
      {"<Loop Template=\"A.x\"/>", "A.x -> A.x"},
      {"<Loop><Actions><ActionBlock Template=\"A.y\"/></Actions></Loop>", "A.y -> B.z -> A.y"},
      {"<Loop Template=\"A.self\"/>", "A.self -> A.self"},
      {"<Loop Template=\"A.e\"/>", "A.e -> A.e"},
      {"<Loop Template=\"A.c\"/>", "A.c -> A.c"},
      {"<Loop Template=\"A.choose\"/>", "A.choose -> A.choose"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.loop);
    engine::LogCapture log;
    FakeZone zone;
    // All cases share one module. A chain left on record after a refusal would lengthen the next
    // one, so the expected text, which starts right after the colon, also shows that the chain is
    // unwound each time.
    zone.Read(std::string("<Content><Init><SetVariable Name=\"$Active\" Value=\"1\"/></Init>") + c.loop + "</Content>",
              templates.get());
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(std::string("template references form a cycle: ") + c.chain))
        << (log.Records().empty() ? "" : log.Records()[0].text);
  }
}

TEST(ReaderErrorTest, ExpansionAndNestingAreBounded) {
  // Five levels of ten blocks each would expand to 100000 actions.
  std::string wide = "<Templates><T Name=\"W\">";
  // Loops l0 to l3 hold ten references each to the next loop and l4 holds ten sounds, so l0 stands
  // for 10*10*10*10*10 = 100,000 actions in a text of about fifty elements. No cycle is involved
  // and the nesting is shallow, which leaves the count as the one bound that can stop it.
  for (int level = 0; level < 5; ++level) {
    wide += "<Loop Name=\"l" + std::to_string(level) + "\"><Actions>";
    for (int i = 0; i < 10; ++i) {
      wide += level < 4 ? "<ActionBlock Template=\"W.l" + std::to_string(level + 1) + "\"/>" : "<Sound Name=\"s\"/>";
    }
    wide += "</Actions></Loop>";
  }
  wide += "</T></Templates>";
  {
    engine::LogCapture log;
    auto templates = TemplatesFromText(wide);
    FakeZone zone;
    zone.Read(ZONE("<Loop Template=\"W.l0\"/><Loop Name=\"after\"/>"), templates.get());
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("reads more than 4096"));
    // Past this bound the zone is left with no loops at all: the harmless loop named after is
    // missing too, not just the one that grew too large.
    EXPECT_TRUE(zone.script.Loops().empty());
  }
  // A chain of forty templates, each taking the next one's actions.
  std::string deep = "<Templates>";
  // T0 to T38 each hold a sound and a block taking the next template's actions, and T39 ends the
  // chain with a sound alone. Fully expanded that is a mere 40 actions, so it is the depth that is
  // refused here and not the count.
  for (int i = 0; i < 40; ++i) {
    deep += "<T Name=\"T" + std::to_string(i) + "\"><Loop Name=\"l\"><Actions><Sound Name=\"s\"/>";
    if (i < 39) deep += "<ActionBlock Template=\"T" + std::to_string(i + 1) + ".l\"/>";
    deep += "</Actions></Loop></T>";
  }
  deep += "</Templates>";
  {
    engine::LogCapture log;
    auto templates = TemplatesFromText(deep);
    FakeZone zone;
    zone.Read(ZONE("<Loop><Actions><ActionBlock Template=\"T0.l\"/></Actions></Loop>"), templates.get());
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("nest more than 32 deep"));
    ASSERT_EQ(zone.script.Loops().size(), 1u);
    // Unlike the bound on the count, this one costs the zone only what lies too deep: the loop
    // stays, with the sounds gathered on the way down. The exact number is left open, and the test
    // asks for more than ten.
    EXPECT_GT(zone.script.Loops()[0]->Actions.size(), 10u);
  }
}

}  // namespace
}  // namespace freerun
