// Expression values: the grammar's own precedence (brackets deepen priorities, equal priorities group to
// the right, a missing operand is 0), float arithmetic with its division and remainder by zero, the
// integer view of any result, caching of constant expressions and the errors of malformed texts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/util/name_hash.h"
#include "trigger_test_support.h"
#include "triggers/values/trigger_expression.h"
#include "triggers/values/trigger_function.h"

namespace freerun {
namespace {

using ::testing::HasSubstr;
using trigger_testing::ContentErrorOf;
using trigger_testing::FakeScope;
using trigger_testing::FakeWorld;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct ExpressionCase {
  const char* text;
  float asFloat;
  int asInt;
};

TEST(ExpressionTest, NumbersOnlyEvaluateByTheGrammarsPriorities) {
  const ExpressionCase cases[] = {
      // precedence and right grouping of equal priorities
      {"{1+2*3}", 7, 7},
      {"{10-3-2}", 9, 9},
      {"{8/4/2}", 4, 4},
      {"{8/4*2}", 1, 1},
      {"{2^3^2}", 512, 512},
      {"{10-2+3}", 11, 11},
      // bracket depth
      {"{(1+2)*3}", 9, 9},
      {"{((1+2))*((3))}", 9, 9},
      {"{2*(3+(4-1))}", 12, 12},
      {"{(1+2}", 3, 3},    // an unclosed bracket only deepens what follows it
      {"{1+2)*3}", 9, 9},  // a stray ")" lowers the priorities after it
      // signs and missing operands
      {"{-5+3}", -2, -2},
      {"{-2^2}", -4, -4},
      {"{(-2)^2}", 4, 4},
      {"{2*-3}", -3, -3},
      {"{3-}", 3, 3},
      {"{*3}", 0, 0},
      {"{}", 0, 0},
      {"{ 1 + 2 }", 3, 3},
      // division and remainder in float arithmetic
      {"{10/4}", 2.5f, 2},
      {"{-10/4}", -2.5f, -2},
      {"{7%3}", 1, 1},
      {"{-7%3}", -1, -1},
      {"{7.5%2}", 1.5f, 1},
      {"{1/0}", INFINITY, kMax},
      {"{-1/0}", -INFINITY, kMin},
      // power in double precision
      {"{2^0.5}", 1.4142135f, 1},
      {"{2^-1}", 0, 0},  // "-" is the root: (2 ^ nothing) - 1, that is 1 - 1
      {"{2^31}", 2147483648.0f, kMax},
      // "!" is an operand-priority operator that is never evaluated
      {"{5!}", 5, 5},
      {"{!5}", 0, 0},
  };
  for (const ExpressionCase& c : cases) {
    SCOPED_TRACE(c.text);
    const auto value = Variable::createVariable(c.text, "e", nullptr);
    ASSERT_EQ(value->Type(), VariableTypeE::VT_EXPRESSION);
    if (std::isinf(c.asFloat)) {
      EXPECT_EQ(ReadFloat(*value), c.asFloat);
    } else {
      EXPECT_FLOAT_EQ(ReadFloat(*value), c.asFloat);
    }
    EXPECT_EQ(ReadInt(*value), c.asInt);
  }
}

TEST(ExpressionTest, NotANumberReadsAsZero) {
  for (const char* text : {"{0/0}", "{5%0}", "{1/0-1/0}"}) {
    SCOPED_TRACE(text);
    const auto value = Variable::createVariable(text, "e", nullptr);
    EXPECT_TRUE(std::isnan(ReadFloat(*value)));
    EXPECT_EQ(ReadInt(*value), 0);
  }
}

TEST(ExpressionTest, TextViewHasNoBracesOrSpaces) {
  FakeScope scope;
  scope.Declare("a", "2");
  const auto value = Variable::createVariable("{ _a * (2 + 1) }", "e", &scope);
  EXPECT_EQ(ReadText(*value), "_a*(2+1)");
  EXPECT_EQ(ReadInt(*value), 6);
}

TEST(ExpressionTest, NamesReadTheZonesVariablesByTheirKind) {
  FakeWorld world;
  FakeScope scope(&world);
  scope.Declare("a", "10");
  scope.Declare("b", "3");
  scope.Declare("c", "2");
  Variable& x = scope.Declare("x", "5");
  Variable& half = scope.Declare("half", "1.5");
  scope.Declare("word", "Up");
  scope.Declare("sum", "{_a+_c+0.9}");

  EXPECT_EQ(ReadInt(*Variable::createVariable("{_a-_b-_c}", "", &scope)), 9);
  const auto scaled = Variable::createVariable("{_x*0.5}", "", &scope);
  EXPECT_FLOAT_EQ(ReadFloat(*scaled), 2.5f);
  EXPECT_EQ(ReadInt(*scaled), 2);
  // A decimal contributes its float view even while its integer view is 0.
  EXPECT_FLOAT_EQ(ReadFloat(*Variable::createVariable("{_half*2}", "", &scope)), 3);
  // A text contributes its hash, an expression variable its truncated integer.
  EXPECT_FLOAT_EQ(ReadFloat(*Variable::createVariable("{_word}", "", &scope)),
                  static_cast<float>(NameHash("Up")));
  EXPECT_FLOAT_EQ(ReadFloat(*Variable::createVariable("{_sum*2}", "", &scope)), 24);

  // Names are read at every evaluation, so writes show.
  x.setValue(9);
  EXPECT_FLOAT_EQ(ReadFloat(*scaled), 4.5f);
  half.setValue(4);  // now an integer
  EXPECT_FLOAT_EQ(ReadFloat(*Variable::createVariable("{_half*2}", "", &scope)), 8);
}

TEST(ExpressionTest, ConstantExpressionsAreCachedAndOthersEvaluateOnEveryRead) {
  FakeWorld world(21);
  FakeScope scope(&world);
  scope.Declare("n", "1");

  const auto constant = Variable::createVariable("{2*(3+4)}", "", &scope);
  EXPECT_TRUE(static_cast<TriggerExpression&>(*constant).IsCached());
  EXPECT_EQ(ReadInt(*constant), 14);

  const auto named = Variable::createVariable("{_n+1}", "", &scope);
  EXPECT_FALSE(static_cast<TriggerExpression&>(*named).IsCached());
  scope.FindVar("_n")->setValue(41);
  EXPECT_EQ(ReadInt(*named), 42);
  EXPECT_FALSE(static_cast<TriggerExpression&>(*named).IsCached());

  // A function inside draws anew at every read, left operand first.
  const auto random = Variable::createVariable("{?Random[1:1000]*1000+?Random[1:1000]}", "", &scope);
  Random expected(21);
  for (int read = 0; read < 3; ++read) {
    const int high = DrawInclusive(expected, 1, 1000);
    const int low = DrawInclusive(expected, 1, 1000);
    EXPECT_EQ(ReadInt(*random), high * 1000 + low);
  }
}

TEST(ExpressionTest, MalformedExpressionsAreContentErrorsWithTheirMessage) {
  FakeScope scope;
  scope.Declare("a", "1");
  const std::string many = [] {
    std::string text = "{1";
    for (int i = 0; i < 200; ++i) text += "+1";
    return text + "}";
  }();
  const std::string deep = "{" + std::string(40, '(') + "1" + std::string(40, ')') + "}";
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {std::string("{1+\0 2}", 7), "TRIGGER EXPRESSION: expression is incorrect!"},
      {many, "TRIGGER EXPRESSION: expression is incorrect!"},
      {deep, "TRIGGER EXPRESSION: expression is incorrect!"},
      {"{_nope+1}", "In Expression {_nope+1} unknown var= _nope"},
      {"{a+1}", "unknown var= a"},  // names keep their underscore: this is no variable
      {"{1.2.3+1}", "is not a decimal number"},
      // A function argument cannot hold a delimiter: the name ends at the minus sign.
      {"{?Random[-5:5]}", "lacks its [ ]"},
      {"{?Nothing[1]+1}", "unknown function"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_THAT(ContentErrorOf([&] { Variable::createVariable(c.text, "", &scope); }), HasSubstr(c.message));
  }
}

TEST(ExpressionTest, ExpressionsOverExpressionsAreBoundedInDepth) {
  FakeScope scope;
  scope.Declare("v0", "1");
  int declared = 0;
  try {
    for (int i = 1; i < 400; ++i) {
      scope.Declare("v" + std::to_string(i), "{_v" + std::to_string(i - 1) + "+1}");
      declared = i;
    }
    FAIL() << "the chain never became too deep";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("nests too deeply"), std::string::npos) << e.what();
  }
  ASSERT_GT(declared, 100);
  // The deepest accepted value still reads.
  EXPECT_EQ(ReadInt(*scope.FindVar("_v" + std::to_string(declared))), declared + 1);
}

TEST(ExpressionTest, AReadCostsTheValuesItReadsAndTooWideAValueIsRefusedAsItIsMade) {
  FakeWorld world;
  FakeScope scope(&world);
  scope.Declare("a", "2");
  scope.Declare("m", "Bob");
  const auto sumOf = [](const std::string& operand, int width) {
    std::string sum = "{" + operand;
    for (int i = 1; i < width; ++i) sum += "+" + operand;
    return sum + "}";
  };
  const struct {
    const char* name;
    std::string text;
    int reads;
  } cases[] = {
      {"a plain value", "7", 1},
      {"an expression of numbers only, read from its stored result", "{1+2*3}", 1},
      {"an expression reads each operand", "{_a*_a+1}", 4},
      {"a function reads its arguments", "?Random[1:_a]", 3},
      {"a figure's node getter may read its arguments twice", "?getModel[_m].getNode[NPivot].worldPositionX", 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Variable::createVariable(c.text, "", &scope)->ReadCost(), c.reads);
  }
  // An expression over an expression variable reads it, and what it reads, as often as it names it.
  EXPECT_EQ(scope.Declare("sum3", sumOf("_a", 3)).ReadCost(), 4);
  EXPECT_EQ(Variable::createVariable("{_sum3+_sum3}", "", &scope)->ReadCost(), 9);

  // Sixty operands over sixty operands read 3,661 values: kept. One more level would read 219,661 in one
  // read: refused as it is made, so neither making nor reading it takes long.
  scope.Declare("e0", sumOf("_a", 60));
  const Variable& e1 = scope.Declare("e1", sumOf("_e0", 60));
  EXPECT_EQ(e1.ReadCost(), 1 + 60 * 61);
  EXPECT_EQ(ReadInt(e1), 60 * 60 * 2);
  EXPECT_THAT(ContentErrorOf([&] { scope.Declare("e2", sumOf("_e1", 60)); }),
              HasSubstr("reads too widely (one read of it would read 219661 values, more than 4096)"));
}

}  // namespace
}  // namespace freerun
