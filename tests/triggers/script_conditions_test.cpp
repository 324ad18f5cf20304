// Conditions at run time: every comparison and operator, Not, the order in which a comparison reads its two
// values, guards whose values cannot be built, which stay in their loop reading what the value reads (0 for
// what is missing) so that a guarded loop never fires without its guard, and conditions that cannot be read
// at all, which keep their loop from firing whatever Not or Or stands above them.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "trigger_test_support.h"
#include "triggers/script/trigger_condition.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/trigger_function.h"

namespace freerun {
namespace {

using trigger_testing::FakeFigure;
using trigger_testing::FakeWorld;
using trigger_testing::FakeZone;

std::string ZoneWithConditions(const std::string& conditions) {
  return "<Content><Init><SetVariable Name=\"$Active\" Value=\"1\"/><SetVariable Name=\"two\" Value=\"2\"/>"
         "<SetVariable Name=\"word\" Value=\"open\"/></Init>"
         "<Loop Name=\"L\"><Events><Enter/></Events><Conditions>" +
         conditions + "</Conditions></Loop></Content>";
}

TEST(ConditionsTest, ComparisonsOperatorsAndNotHoldAsTabled) {
  const std::string yes = R"(<Equal Value1="1" Value2="1"/>)";
  const std::string no = R"(<Equal Value1="1" Value2="2"/>)";
  const struct {
    std::string conditions;
    bool holds;
  } cases[] = {
      {R"(<Greater Value1="3" Value2="_two"/>)", true},
      {R"(<Greater Value1="2" Value2="_two"/>)", false},
      {R"(<Greater Value1="-1" Value2="_two"/>)", false},
      {R"(<Less Value1="_two" Value2="3"/>)", true},
      {R"(<Less Value1="_two" Value2="2"/>)", false},
      {R"(<Less Value1="_two" Value2="-5"/>)", false},
      {R"(<GreaterEqual Value1="2" Value2="_two"/>)", true},
      {R"(<GreaterEqual Value1="3" Value2="_two"/>)", true},
      {R"(<GreaterEqual Value1="1" Value2="_two"/>)", false},
      {R"(<LessEqual Value1="_two" Value2="2"/>)", true},
      {R"(<LessEqual Value1="_two" Value2="3"/>)", true},
      {R"(<LessEqual Value1="_two" Value2="1"/>)", false},
      // Integer views: a decimal made from a text is 0, a text its hash.
      {R"(<Equal Value1="0.9" Value2="0"/>)", true},
      {R"(<Equal Value1="_word" Value2="open"/>)", true},
      {R"(<Equal Value1="_word" Value2="Open"/>)", false},
      {R"(<Operator Type="Or">)" + no + yes + "</Operator>", true},
      {R"(<Operator Type="Or">)" + no + no + "</Operator>", false},
      {R"(<Operator Type="Or"/>)", false},
      {R"(<Operator Type="And">)" + yes + yes + "</Operator>", true},
      {R"(<Operator Type="And">)" + yes + no + "</Operator>", false},
      {R"(<Operator Type="And"/>)", true},
      // Any Type but exactly Or is an And.
      {R"(<Operator Type="Both">)" + yes + no + "</Operator>", false},
      {R"(<Operator Type="or">)" + yes + no + "</Operator>", false},
      {R"(<Operator Type="OR">)" + yes + yes + "</Operator>", true},
      {R"(<Operator Type="Or">)" + no + R"(<Operator Type="And">)" + yes + yes + "</Operator></Operator>", true},
      {R"(<Greater Value1="3" Value2="_two" Not="true"/>)", false},
      {R"(<Less Value1="3" Value2="_two" Not="1"/>)", true},
      {R"(<Equal Value1="1" Value2="1" Not="0"/>)", true},
      {R"(<Operator Type="Or" Not="TRUE"/>)", true},
      {R"(<Operator Type="And" Not="true"/>)", false},
      {R"(<Operator Type="Or" Not="true">)" + no + yes + "</Operator>", false},
      // A loop's conditions all hold, or it does not fire.
      {yes + yes, true},
      {yes + no, false},
      {"", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.conditions);
    engine::LogCapture log;
    FakeZone zone;
    zone.Read(ZoneWithConditions(c.conditions));
    ASSERT_EQ(log.Errors(), 0);
    ASSERT_EQ(zone.script.Loops().size(), 1u);
    EXPECT_EQ(zone.script.Loops()[0]->CheckConditions(), c.holds);
    zone.script.CheckEvent(TE_Enter(), nullptr);
    EXPECT_EQ(zone.Fired("L"), c.holds ? 1 : 0);
  }
}

// A value that records every read of it.
class ReadRecorder : public Variable {
 public:
  ReadRecorder(std::string name, std::vector<std::string>& reads) : Variable(0, std::move(name)), reads_(reads) {}
  int ValueInt() const override {
    reads_.push_back(getName());
    return 0;
  }

 private:
  std::vector<std::string>& reads_;
};

TEST(ConditionsTest, EqualReadsValue2FirstAndTheOtherComparisonsValue1First) {
  using Type = TriggerCondition::ConditionsType;
  const struct {
    Type type;
    std::vector<std::string> order;
  } cases[] = {
      {Type::TCT_Equal, {"Value2", "Value1"}},
      {Type::TCT_Greater, {"Value1", "Value2"}},
      {Type::TCT_Less, {"Value1", "Value2"}},
      {Type::TCT_GreaterEqual, {"Value1", "Value2"}},
      {Type::TCT_LessEqual, {"Value1", "Value2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    std::vector<std::string> reads;
    const TC_Compare compare(c.type, false, ValueRef::Owned(std::make_unique<ReadRecorder>("Value1", reads), "a"),
                             ValueRef::Owned(std::make_unique<ReadRecorder>("Value2", reads), "b"));
    (void)compare.Check();
    EXPECT_EQ(reads, c.order);
  }
}

TEST(ConditionsTest, TheOrderOfReadsDecidesWhatTwoRandomDrawsCompare) {
  FakeWorld world(11);
  FakeZone zone(&world);
  zone.Read(ZoneWithConditions(R"(<Greater Value1="?Random[1:1000]" Value2="?Random[1:1000]"/>)"));
  Random expected(11);
  for (int check = 0; check < 50; ++check) {
    const int first = DrawInclusive(expected, 1, 1000);
    const int second = DrawInclusive(expected, 1, 1000);
    EXPECT_EQ(zone.script.Loops()[0]->CheckConditions(), first > second);
  }
}

// --- Guards whose values cannot be built ----------------------------------------------------------------

// Two loops guard with the same faulty value against what it reads (`reads`) and against `reads` + 1: the
// fault is reported for each while the zone is read, and neither fires, though the first guard would hold.
TEST(ConditionsTest, AGuardWhoseValueCannotBeBuiltKeepsItsLoopFromFiring) {
  const std::string deepBrackets = "{" + std::string(40, '(') + "1" + std::string(40, ')') + "}";
  const struct {
    const char* name;
    std::string value;
    int reads;
  } cases[] = {
      {"a function without its getter", "?getModel[_$Model].speed", 0},
      {"a node getter that does not exist", "?getModel[_$Model].getNode[COM].speed", 0},
      {"an undeclared figure argument", "?getModel[_nobody].AI", 0},
      {"an undeclared bound", "?Random[_lo:0]", 0},
      {"an undeclared name", "_nope", 0},
      {"an undeclared operand", "{_nope+3}", 3},
      {"a function without a getter inside an expression", "{?getModel[_$Model].speed*2+5}", 5},
      {"an expression that does not parse", deepBrackets, 0},
      {"a malformed number", "{1.2.3+4}", 0},
      {"a malformed integer", "1/2", 0},
      {"an unknown function", "?Nothing[1]", 0},
      {"an empty value", "", 0},
  };
  FakeWorld world;
  FakeFigure& bob = world.Add("Bob");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string guard = "Value1=\"" + c.value + "\"";
    const std::string loops =
        "<Loop Name=\"holds\"><Events><Enter/></Events><Conditions><Equal " + guard + " Value2=\"" +
        std::to_string(c.reads) + "\"/></Conditions></Loop>" +
        "<Loop Name=\"fails\"><Events><Enter/></Events><Conditions><Equal " + guard + " Value2=\"" +
        std::to_string(c.reads + 1) + "\"/></Conditions></Loop>";
    engine::LogCapture log;
    FakeZone zone(&world);
    zone.Read("<Content><Init><SetVariable Name=\"$Active\" Value=\"1\"/></Init>" + loops + "</Content>");
    EXPECT_EQ(log.Errors(), 2) << "each loop's fault is reported";
    EXPECT_TRUE(log.Contains("attribute \"Value1\"")) << log.Records().front().text;
    ASSERT_EQ(zone.script.Loops().size(), 2u);
    ASSERT_EQ(zone.script.Loops()[1]->Conditions.size(), 1u);
    EXPECT_TRUE(zone.script.Loops()[0]->Conditions[0]->Check()) << "as read, the first guard holds";
    zone.script.CheckEvent(TE_Enter(), &bob);
    EXPECT_EQ(zone.Fired("holds"), 0);
    EXPECT_EQ(zone.Fired("fails"), 0);
  }
}

TEST(ConditionsTest, AConditionWithAMissingValueABadNotOrNoOperatorTypeKeepsItsGuard) {
  const struct {
    const char* name;
    const char* condition;
    const char* attribute;
  } cases[] = {
      // A missing value reads 0.
      {"missing Value2", R"(<Equal Value1="1"/>)", "Value2"},
      // A Not that is no boolean is not set.
      {"bad Not", R"(<Equal Value1="1" Value2="2" Not="maybe"/>)", "Not"},
      // An Operator without a Type is an And.
      {"no Type", R"(<Operator><Equal Value1="1" Value2="2"/></Operator>)", "Type"},
      {"no Type, inverted", R"(<Operator Not="true"><Equal Value1="1" Value2="1"/></Operator>)", "Type"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    FakeZone zone;
    zone.Read(ZoneWithConditions(c.condition));
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains("attribute \"" + std::string(c.attribute) + "\""));
    ASSERT_EQ(zone.script.Loops()[0]->Conditions.size(), 1u);
    zone.script.CheckEvent(TE_Enter(), nullptr);
    EXPECT_EQ(zone.Fired("L"), 0);
  }
}


// --- Conditions that cannot be read ---------------------------------------------------------------------

// Templates for the shapes below: Yes and No read as a condition that holds and one that does not; the
// others carry a condition that cannot be read inside the templates file, each beside a readable twin.
constexpr const char* kShapeTemplates = R"(<Templates><T Name="Shared">
  <Loop Name="Yes"><Conditions><Equal Value1="1" Value2="1"/></Conditions></Loop>
  <Loop Name="No"><Conditions><Equal Value1="1" Value2="2"/></Conditions></Loop>
  <Loop Name="Broken"><Conditions><Equal Value1="1" Value2="1"/><ConditionBlock Template="Missing.X"/></Conditions></Loop>
  <Loop Name="Fine"><Conditions><Equal Value1="1" Value2="1"/><ConditionBlock Template="Shared.No"/></Conditions></Loop>
  <Loop Name="NotBroken"><Conditions><Operator Type="And" Not="true"><ConditionBlock Template="Missing.X"/></Operator></Conditions></Loop>
  <Loop Name="NotNo"><Conditions><Operator Type="And" Not="true"><ConditionBlock Template="Shared.No"/></Operator></Conditions></Loop>
  <Loop Name="Cycle"><Conditions><ConditionBlock Template="Shared.Cycle"/></Conditions></Loop>
</T>
<T Name="Whole"><Loop Name="L"><Events><Enter/><Exit/><KeyPressed/><Activate/><Timeout/><Collision/></Events>
  <Conditions><Operator Type="Or" Not="true"><ConditionBlock Template="Missing.X"/></Operator></Conditions></Loop></T>
<T Name="WholeTwin"><Loop Name="L"><Events><Enter/><Exit/><KeyPressed/><Activate/><Timeout/><Collision/></Events>
  <Conditions><Operator Type="Or" Not="true"><ConditionBlock Template="Shared.No"/></Operator></Conditions></Loop></T>
</Templates>)";

// Raises every event the shapes' loops listen for, once each; the number of times "L" fired for them.
int FiringsOverEveryEvent(FakeZone& zone, FakeFigure& figure) {
  const int before = zone.Fired("L");
  zone.script.CheckEvent(TE_Enter(), &figure);
  zone.script.CheckEvent(TE_Collision(), &figure);
  zone.script.CheckEvent(TE_Key("Up"), &figure);
  zone.script.CheckEvent(TE_Activate("go"), nullptr);
  zone.script.CheckEvent(TE_Timeout(), nullptr);
  zone.script.CheckEvent(TE_Exit(), &figure);
  return zone.Fired("L") - before;
}

// A fault in a loop's conditions (a template or block that cannot be followed, an operator nested past the
// bound, an unknown element, a Not or a value that does not read) keeps the whole loop from firing, whatever
// Not or Or stands above it, and is reported while the zone is read. Each shape's readable twin, with a
// readable condition in its place, fires at every event.
TEST(ConditionsTest, ConditionsThatCannotBeReadNeverLetTheirLoopFire) {
  const std::string missing = R"(<ConditionBlock Template="Missing.X"/>)";
  const std::string no = R"(<ConditionBlock Template="Shared.No"/>)";
  const std::string yes = R"(<ConditionBlock Template="Shared.Yes"/>)";
  const std::string holds = R"(<Equal Value1="1" Value2="1"/>)";
  const std::string fails = R"(<Equal Value1="1" Value2="2"/>)";
  auto op = [](const std::string& attributes, const std::string& children) {
    return "<Operator " + attributes + ">" + children + "</Operator>";
  };
  const std::string notAnd = R"(Type="And" Not="true")";
  const std::string notOr = R"(Type="Or" Not="true")";
  // `count` Ands around `inner`.
  auto nested = [&](int count, std::string inner) {
    for (int i = 0; i < count; ++i) inner = op(R"(Type="And")", inner);
    return inner;
  };
  auto loop = [](const std::string& conditions) {
    return R"(<Loop Name="L"><Events><Enter/><Exit/><KeyPressed/><Activate/><Timeout/><Collision/></Events>)" +
           conditions + "</Loop>";
  };
  auto within = [&](const std::string& children) { return loop("<Conditions>" + children + "</Conditions>"); };
  const int past = trigger_limits::kReadNesting + 1;  // operators, counted from the loop's Conditions
  const struct {
    const char* name;
    std::string unreadable;
    std::string twin;
    const char* reported;
  } cases[] = {
      {"Conditions from a missing template", loop(R"(<Conditions Template="Missing.X"/>)"),
       loop(R"(<Conditions Template="Shared.Yes"/>)"), "no template is named \"Missing\""},
      {"a block from a missing template", within(holds + missing), within(holds + yes), "no template is named"},
      {"an operator nested too deep", within(nested(past, holds)), within(nested(past - 1, holds)), "nest more than"},
      {"a Not And over a missing block", within(op(notAnd, missing)), within(op(notAnd, no)), "no template is named"},
      {"a Not Or over a missing block", within(op(notOr, missing)), within(op(notOr, no)), "no template is named"},
      {"a Not over an operator nested too deep", within(op(notAnd, nested(past - 1, fails))),
       within(op(notAnd, nested(past - 2, fails))), "nest more than"},
      {"an Or with a true sibling before the block", within(op(R"(Type="Or")", holds + missing)),
       within(op(R"(Type="Or")", holds + no)), "no template is named"},
      {"an Or with a true sibling after the block", within(op(R"(Type="Or")", missing + holds)),
       within(op(R"(Type="Or")", no + holds)), "no template is named"},
      {"a Not Not", within(op(notAnd, op(notAnd, missing))), within(op(notAnd, op(notAnd, yes))),
       "no template is named"},
      {"a Not Not Not", within(op(notAnd, op(notOr, op(notAnd, missing)))),
       within(op(notAnd, op(notOr, op(notAnd, no)))), "no template is named"},
      {"a Not over a block without its Template", within(op(notAnd, "<ConditionBlock/>")), within(op(notAnd, no)),
       "attribute \"Template\": required attribute is missing"},
      {"a Not over a prefixed block whose loop has no Using list",
       within(op(notAnd, R"(<ConditionBlock Template="Shared.No" Prefix="P"/>)")), within(op(notAnd, no)),
       "needs a Using list"},
      {"a Not over a block that refers to itself", within(op(notAnd, R"(<ConditionBlock Template="Shared.Cycle"/>)")),
       within(op(notAnd, no)), "form a cycle"},
      {"a Not over a template block whose own block is missing",
       within(op(notAnd, R"(<ConditionBlock Template="Shared.Broken"/>)")),
       within(op(notAnd, R"(<ConditionBlock Template="Shared.Fine"/>)")), "no template is named"},
      {"Conditions from a template whose Not stands over a missing block",
       loop(R"(<Conditions Template="Shared.NotBroken"/>)"), loop(R"(<Conditions Template="Shared.NotNo"/>)"),
       "no template is named"},
      {"a whole template loop whose Not stands over a missing block", R"(<Loop Template="Whole.L"/>)",
       R"(<Loop Template="WholeTwin.L"/>)", "no template is named"},
      {"an unknown element under a Not Or", within(op(notOr, "<Jump/>")), within(op(notOr, fails)),
       "Unknown condition Jump"},
      {"an unknown element as the only condition", within("<Jump/>"), within(holds), "Unknown condition Jump"},
      {"a Not that is no boolean", within(R"(<Equal Value1="1" Value2="2" Not="yes"/>)"),
       within(R"(<Equal Value1="1" Value2="2" Not="true"/>)"), "attribute \"Not\""},
      {"a getter that does not exist under a Not",
       within(op(notAnd, R"(<Equal Value1="?getModel[Bob].nosuch" Value2="1"/>)")),
       within(op(notAnd, R"(<Equal Value1="?getModel[Bob].AI" Value2="1"/>)")), "geterName"},
      {"a number that does not parse under a Not", within(op(notAnd, R"(<Equal Value1="{1.2.3+4}" Value2="1"/>)")),
       within(op(notAnd, R"(<Equal Value1="{1.2+4}" Value2="1"/>)")), "attribute \"Value1\""},
      {"an undeclared name under a Not", within(op(notAnd, R"(<Equal Value1="_nope" Value2="1"/>)")),
       within(op(notAnd, fails)), "is not declared"},
      {"an Operator without its Type under a Not", within(R"(<Operator Not="true">)" + fails + "</Operator>"),
       within(R"(<Operator Type="And" Not="true">)" + fails + "</Operator>"), "attribute \"Type\""},
  };
  auto templates = trigger_testing::TemplatesFromText(kShapeTemplates);
  FakeWorld world;
  FakeFigure& bob = world.Add("Bob");
  auto read = [&](FakeZone& zone, const std::string& loopText) {
    zone.Read(R"(<Content><Init><SetVariable Name="$Active" Value="1"/></Init>)" + loopText + "</Content>",
              templates.get());
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      engine::LogCapture log;
      FakeZone zone(&world);
      read(zone, c.twin);
      EXPECT_EQ(log.Errors(), 0) << (log.Records().empty() ? "" : log.Records().front().text);
      EXPECT_EQ(FiringsOverEveryEvent(zone, bob), 6);
    }
    engine::LogCapture log;
    FakeZone zone(&world);
    read(zone, c.unreadable);
    EXPECT_GE(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(c.reported)) << (log.Records().empty() ? "" : log.Records().front().text);
    ASSERT_EQ(zone.script.Loops().size(), 1u);
    EXPECT_EQ(FiringsOverEveryEvent(zone, bob), 0);
    // The reloads of a level keep it so.
    zone.script.Reset();
    EXPECT_EQ(FiringsOverEveryEvent(zone, bob), 0);
  }
}

}  // namespace
}  // namespace freerun
