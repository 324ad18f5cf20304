// Trigger functions over a fake level: figure and node getters, the figure named through a variable, the
// seeded Random, the value and log when a figure or node is missing, and the errors of malformed texts.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/util/name_hash.h"
#include "trigger_test_support.h"
#include "triggers/values/trigger_function.h"

namespace freerun {
namespace {

using trigger_testing::FakeFigure;
using ::testing::HasSubstr;
using trigger_testing::ContentErrorOf;
using trigger_testing::FakeScope;
using trigger_testing::FakeWorld;

// Every test starts from the same two figures and a scope over their world. Bob is added first, so
// he is `world.figures[0]` and Eve `figures[1]`; tests that change a figure later rely on that
// order.
class FunctionTest : public ::testing::Test {
 protected:
  FunctionTest() : scope(&world) {
    FakeFigure& bob = world.Add("Bob");
    bob.ai = 2;
    // The direction expected of Bob comes from this node: x is 350.7 in the first pair and 340.0
    // in the second, so he counts as moving right.
    bob.nodes["COM"] = {350.7, -12.9, 340.0, -12.9};
    // 99.99 lies just left of the zone's corner at x 100. The local x is -0.01 and truncates to 0,
    // whereas truncating to 99 before subtracting would give -1.
    bob.nodes["NPivot"] = {99.99, 310.5, 99.99, 310.5};
    bob.move = "Run";
    bob.frame = 17;
    world.Add("Eve").controlled = false;
  }
  // The variable is a temporary that lasts until the end of the statement, which is enough because
  // the value is returned as a plain int.
  int Read(std::string_view text) { return ReadInt(*Variable::createVariable(text, "", &scope)); }

  engine::LogCapture log;
  // Declared before `scope`, which holds its address: the world is built first and destroyed last.
  FakeWorld world;
  FakeScope scope;  // corner (100, 200)
};

// Fractions are cut toward zero after the corner is subtracted: Bob's local y is -12.9 - 200 =
// -212.9, read as -212. Eve is given no move here, and her animation name reads as the largest
// int.
TEST_F(FunctionTest, ModelAndNodeGettersReadTheFigureNow) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"?getModel[Bob].AI", 2},
      {"?getModel[Bob].worldPositionX", 350},
      {"?getModel[Bob].worldPositionY", -12},
      {"?getModel[Bob].localPositionX", 250},
      {"?getModel[Bob].localPositionY", -212},
      {"?getModel[Bob].direction", 1},
      {"?getModel[Bob].isControlled", 1},
      {"?getModel[Eve].isControlled", 0},
      {"?getModel[Bob].isCameraFollow", 0},
      {"?getModel[Bob].animationName", NameHash("Run")},
      {"?getModel[Eve].animationName", std::numeric_limits<int>::max()},
      {"?getModel[Bob].animationFrame", 17},
      {"?getModel[Bob].condition", 0},
      {"?getModel[Bob].getNode[NPivot].worldPositionX", 99},
      {"?getModel[Bob].getNode[NPivot].worldPositionY", 310},
      {"?getModel[Bob].getNode[NPivot].localPositionX", 0},
      {"?getModel[Bob].getNode[NPivot].localPositionY", 110},
  };
  for (const auto& c : cases) EXPECT_EQ(Read(c.text), c.value) << c.text;
  // A missing figure would also read as 0, but with an error logged; no errors means that the
  // zeros in the table are real values.
  EXPECT_EQ(log.Errors(), 0);
}

// Both variables are created once and read after each change, so a value kept from creation would
// fail here.
TEST_F(FunctionTest, DirectionAndFlagsFollowTheFigure) {
  const auto direction = Variable::createVariable("?getModel[Bob].direction", "", &scope);
  const auto follow = Variable::createVariable("?getModel[Bob].isCameraFollow", "", &scope);
  FakeFigure& bob = *world.figures[0];
  // The x is the one COM already has. Without a difference the direction is -1, the same as for a
  // move to the left.
  bob.MoveNode("COM", 350.7, 0);  // standing still
  EXPECT_EQ(ReadInt(*direction), -1);
  bob.MoveNode("COM", 300, 0);  // moving left
  EXPECT_EQ(ReadInt(*direction), -1);
  // Just the last move counts: from 300 to 301 is to the right, although the node is still far
  // left of where it began.
  bob.MoveNode("COM", 301, 0);
  EXPECT_EQ(ReadInt(*direction), 1);
  bob.cameraFollow = true;
  EXPECT_EQ(ReadInt(*follow), 1);
  EXPECT_EQ(ReadText(*follow), "1");
  EXPECT_FLOAT_EQ(ReadFloat(*follow), 1);
}

TEST_F(FunctionTest, TheModelArgumentMayFollowAVariable) {
  Variable& model = scope.Declare("$Model", "Bob");
  const auto ai = Variable::createVariable("?getModel[_$Model].AI", "", &scope);
  EXPECT_EQ(ReadInt(*ai), 2);
  // Eve gets a value of her own, so the 5 read below cannot come from Bob, whose value stays 2.
  world.figures[1]->ai = 5;
  model.setValue(std::string_view("Eve"));
  EXPECT_EQ(ReadInt(*ai), 5);
}

TEST_F(FunctionTest, WritingToAFunctionDoesNotChangeWhatItReads) {
  const auto frame = Variable::createVariable("?getModel[Bob].animationFrame", "", &scope);
  // The write is accepted without an error, but the next read asks the figure again and gets the
  // 17 set by the fixture.
  frame->setValue(99);
  EXPECT_EQ(ReadInt(*frame), 17);
}

TEST_F(FunctionTest, AMissingFigureOrNodeGivesZeroAndIsReportedOnceWhileItStaysMissing) {
  const auto nobody = Variable::createVariable("?getModel[Nobody].worldPositionX", "", &scope);
  // The first read logs the error and the other 49 stay silent, since the figure was already
  // missing.
  for (int step = 0; step < 50; ++step) EXPECT_EQ(ReadInt(*nobody), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "No model named = \"Nobody\" in trigger \"zone\""), 1);
  EXPECT_EQ(nobody->DebugStringValue(), "Model=null");

  // Found again, then missing again: reported again.
  Variable& name = scope.Declare("who", "Bob");
  const auto who = Variable::createVariable("?getModel[_who].AI", "", &scope);
  EXPECT_EQ(ReadInt(*who), 2);
  name.setValue(std::string_view("Gone"));
  EXPECT_EQ(ReadInt(*who), 0);
  EXPECT_EQ(ReadInt(*who), 0);
  name.setValue(std::string_view("Bob"));
  EXPECT_EQ(ReadInt(*who), 2);
  name.setValue(std::string_view("Gone"));
  EXPECT_EQ(ReadInt(*who), 0);
  // Two errors for three reads under this name: one at each change from found to missing. The
  // repeated read in between adds none.
  EXPECT_EQ(log.CountAny("No model named = \"Gone\""), 2);

  const auto node = Variable::createVariable("?getModel[Bob].getNode[NHand].worldPositionX", "", &scope);
  EXPECT_EQ(ReadInt(*node), 0);
  EXPECT_EQ(ReadInt(*node), 0);
  EXPECT_EQ(log.CountAny("No node named = \"NHand\" in model \"Bob\" in trigger \"zone\""), 1);

  // Outside a level nothing is found.
  FakeScope noLevel;
  // Creating the getter succeeds without a world; the lookup happens at the read, which gives 0.
  EXPECT_EQ(ReadInt(*Variable::createVariable("?getModel[Bob].AI", "", &noLevel)), 0);
}

TEST_F(FunctionTest, AGetterReadsItsNamesWithoutACopyWhetherTheFigureIsFoundOrNot) {
  // A text variable that counts the copies made of its text.
  class CountedText : public Variable {
   public:
    using Variable::Variable;
    std::string ValueString() const override {
      ++copies;
      return Variable::ValueString();
    }
    mutable int copies = 0;
  };
  // Names of 64 KiB: a copy at every read would cost far more than the read.
  class Names : public FakeScope {
   public:
    using FakeScope::FakeScope;
    // Keys arrive with their leading underscore, though the variables are named without it. Other
    // keys go on to the base scope.
    Variable* FindVar(std::string_view key) override {
      if (key == "_who") return &who;
      if (key == "_node") return &node;
      return FakeScope::FindVar(key);
    }
    CountedText who{std::string(64 * 1024, 'w'), "who", this};
    CountedText node{std::string(64 * 1024, 'n'), "node", this};
  };
  Names names(&world);
  const auto ai = Variable::createVariable("?getModel[_who].AI", "", &names);
  const auto hand = Variable::createVariable("?getModel[_who].getNode[_node].worldPositionX", "", &names);
  const auto readAll = [&] {
    for (int read = 0; read < 100; ++read) {
      EXPECT_EQ(ReadInt(*ai), 0);
      EXPECT_EQ(ReadInt(*hand), 0);
    }
  };
  // No figure has the name, then one has it but lacks the node.
  readAll();
  // The new figure's value is 0, so `readAll` can expect 0 again, now from a figure that is found.
  world.Add(ReadText(names.who)).ai = 0;
  // Cleared so that the count of `who` covers just the second round; the count of `node` has run
  // since it was built.
  names.who.copies = 0;
  readAll();
  EXPECT_EQ(names.who.copies, 0);
  EXPECT_EQ(names.node.copies, 0);
  // Each is reported once, its names quoted short.
  EXPECT_EQ(log.CountAny("No model named = \"www"), 2);
  EXPECT_EQ(log.CountAny("No node named = \"nnn"), 1);
  for (const engine::LogRecord& record : log.Records()) EXPECT_LT(record.text.size(), 1000u);
}

TEST_F(FunctionTest, RandomDrawsFromTheLevelsGeneratorBothBoundsIncluded) {
  const auto fixed = Variable::createVariable("?Random[2:2]", "", &scope);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ReadInt(*fixed), 2);

  const auto small = Variable::createVariable("?Random[ 1 : 3 ]", "", &scope);
  std::set<int> seen;
  // With even draws, the chance that 200 of them miss a given one of the three values is
  // (2/3)^200, about 1 in 10^35.
  for (int i = 0; i < 200; ++i) seen.insert(ReadInt(*small));
  EXPECT_EQ(seen, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(small->DebugStringValue(), "Random[1:3]");

  // Bounds the wrong way round are swapped; bounds may be variables.
  scope.Declare("lo", "-4");
  const auto reversed = Variable::createVariable("?Random[5:_lo]", "", &scope);
  for (int i = 0; i < 100; ++i) {
    // Kept in a local because each read draws anew; reading inside both checks would test two
    // different draws.
    const int value = ReadInt(*reversed);
    EXPECT_GE(value, -4);
    EXPECT_LE(value, 5);
  }

  // The same seed gives the same draws.
  FakeWorld first(5);
  FakeWorld second(5);
  FakeScope firstScope(&first);
  FakeScope secondScope(&second);
  const auto a = Variable::createVariable("?Random[0:1000000]", "", &firstScope);
  const auto b = Variable::createVariable("?Random[0:1000000]", "", &secondScope);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(ReadInt(*a), ReadInt(*b));
}

// From the smallest to the largest int there are 4,294,967,296 values, a count that fits neither
// an int nor 32 unsigned bits, so the width of the range must be computed in a wider type.
TEST(DrawInclusiveTest, CoversTheWholeRangeWithoutOverflow) {
  Random random(9);
  constexpr int kMax = std::numeric_limits<int>::max();
  constexpr int kMin = std::numeric_limits<int>::min();
  EXPECT_EQ(DrawInclusive(random, kMax, kMax), kMax);
  EXPECT_EQ(DrawInclusive(random, kMin, kMin), kMin);
  // Only the lower bound needs a check, as no int exceeds `kMax`; a draw that wrapped around would
  // show up as a negative value.
  for (int i = 0; i < 100; ++i) EXPECT_GE(DrawInclusive(random, kMax - 1, kMax), kMax - 1);
  bool negative = false;
  bool positive = false;
  for (int i = 0; i < 100; ++i) {
    const int value = DrawInclusive(random, kMin, kMax);
    negative |= value < 0;
    positive |= value > 0;
  }
  EXPECT_TRUE(negative && positive);
}

// These errors come when the variable is created, not at its first read. An undeclared variable as
// an argument is such an error, while a figure's name that matches nobody is not. Brackets must
// come in the right order, and function names are case-sensitive.
TEST_F(FunctionTest, MalformedFunctionTextsAreContentErrors) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"?getModel[Bob]", "lacks its getter after a point"},
      {"?getModel.AI", "lacks its [ ]"},
      {"?getModel]Bob[.AI", "lacks its [ ]"},
      {"?getModel[Bob].speed", "TF_Func init error by geterName = speed"},
      {"?getModel[Bob].getNode[NPivot].speed", "Error create getter ModelNode by string = speed"},
      {"?getModel[Bob].getNode[NPivot]", "lacks its node getter"},
      {"?getModel[Bob].getNode.worldPositionX", "lacks its [ ]"},
      {"?getModel[_nobody].AI", "variable \"_nobody\" is not declared"},
      {"?Random[1]", "lacks the \":\""},
      {"?Random1:2", "lacks its [ ]"},
      {"?Random[_lo:_hi]", "variable \"_lo\" is not declared"},
      {"?random[1:2]", "unknown function"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The lambda only creates the variable and never reads it, so the message must come from
    // creation.
    EXPECT_THAT(ContentErrorOf([&] { Variable::createVariable(c.text, "", &scope); }), HasSubstr(c.message));
  }
}

// A local position is measured from the zone's corner, so without one the getter is refused at
// creation, for a figure and for a node alike, even though both exist. World positions need no
// corner and still read.
TEST_F(FunctionTest, ZoneRelativeGettersNeedAZone) {
  scope.corner.reset();  // a scope without a zone, like a watched value's
  for (const char* text : {"?getModel[Bob].localPositionX", "?getModel[Bob].getNode[COM].localPositionY"}) {
    EXPECT_THROW(Variable::createVariable(text, "", &scope), ContentError) << text;
  }
  EXPECT_EQ(Read("?getModel[Bob].worldPositionX"), 350);
}

}  // namespace
}  // namespace freerun
