// Conditions at run time: every comparison and operator, Not, the order in which a comparison reads its two
// values, and guards whose values cannot be built, which stay in their loop reading what the value reads
// (0 for what is missing) so that a guarded loop never fires without its guard.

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
      {R"(<Operator Type="Both">)" + yes + no + "</Operator>", false},  // any Type but Or is an And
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

// Two loops guard with the same faulty value against `reads` and against `reads` + 1: the first fires and
// the second does not, and the fault is reported while the zone is read.
TEST(ConditionsTest, AGuardWhoseValueCannotBeBuiltStaysAndReadsWhatItsValueReads) {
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
    zone.script.CheckEvent(TE_Enter(), &bob);
    EXPECT_EQ(zone.Fired("holds"), 1);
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


TEST(ConditionsTest, ConditionsThatCannotBeReadNeverLetTheirLoopFire) {
  std::string deep = R"(<Equal Value1="1" Value2="1"/>)";
  for (int depth = 0; depth <= trigger_limits::kReadNesting; ++depth) deep = "<Operator>" + deep + "</Operator>";
  const struct {
    const char* name;
    std::string loop;
  } cases[] = {
      {"Conditions from a missing template",
       R"(<Loop Name="L"><Events><Enter/></Events><Conditions Template="Missing.Loop"/></Loop>)"},
      {"a block from a missing template",
       R"(<Loop Name="L"><Events><Enter/></Events><Conditions><Equal Value1="1" Value2="1"/>)"
       R"(<ConditionBlock Template="Missing.Loop"/></Conditions></Loop>)"},
      {"an operator nested too deep",
       R"(<Loop Name="L"><Events><Enter/></Events><Conditions>)" + deep + "</Conditions></Loop>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    FakeZone zone;
    zone.Read(R"(<Content><Init><SetVariable Name="$Active" Value="1"/></Init>)" + c.loop + "</Content>");
    EXPECT_GE(log.Errors(), 1);
    ASSERT_EQ(zone.script.Loops().size(), 1u);
    zone.script.CheckEvent(TE_Enter(), nullptr);
    EXPECT_EQ(zone.Fired("L"), 0);
  }
}

}  // namespace
}  // namespace freerun
