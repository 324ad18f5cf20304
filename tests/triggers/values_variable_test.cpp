// Trigger values: how a value text is classified and read, what every write does to the kind and the three
// views, what a reload restores, the bound on a text, and the integer conversions.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/util/name_hash.h"
#include "foundation/util/quoted_text.h"
#include "trigger_test_support.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"

namespace freerun {
namespace {

using trigger_testing::FakeScope;
using trigger_testing::FakeWorld;
using VT = VariableTypeE;

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

struct TextCase {
  const char* text;
  VT type;
  int asInt;
  float asFloat;
};

TEST(VariableTest, ValueTextsAreClassifiedAndReadByTheirKind) {
  const TextCase cases[] = {
      {"-5", VT::VT_INT, -5, -5},
      {"+5", VT::VT_INT, 5, 5},
      {"007", VT::VT_INT, 7, 7},
      {"2147483647", VT::VT_INT, kMax, 2147483647.0f},
      {"-2147483648", VT::VT_INT, kMin, -2147483648.0f},
      // A decimal made from a text compares as 0 until something sets it.
      {"5.", VT::VT_DOUBLE, 0, 5},
      {".5", VT::VT_DOUBLE, 0, 0.5f},
      {"-1.25", VT::VT_DOUBLE, 0, -1.25f},
      {"1.5e3", VT::VT_DOUBLE, 0, 1500},
      {"5a", VT::VT_STRING, NameHash("5a"), 0},
      {"a5", VT::VT_STRING, NameHash("a5"), 0},
      {"", VT::VT_STRING, 0, 0},
      {"_speed", VT::VT_STRING, NameHash("_speed"), 0},
      {"{1+2", VT::VT_STRING, NameHash("{1+2"), 0},
      {"1+2}", VT::VT_STRING, NameHash("1+2}"), 0},
      {"{1+2}", VT::VT_EXPRESSION, 3, 3},
      {"?Random[2:2]", VT::VT_FUNCTION, 2, 2},
  };
  FakeWorld world;
  FakeScope scope(&world);
  for (const TextCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Variable::GetTypeByValue(c.text), c.type);
    const auto value = Variable::createVariable(c.text, "v", &scope);
    EXPECT_EQ(value->Type(), c.type);
    EXPECT_EQ(ReadInt(*value), c.asInt);
    EXPECT_FLOAT_EQ(ReadFloat(*value), c.asFloat);
  }
}

TEST(VariableTest, MalformedNumbersAndUnknownFunctionsAreContentErrors) {
  // Each passes the character test of its kind but is no number (or names no function).
  const char* cases[] = {"1/2", "-", "5+", "1,5", "+-5", "2147483648", "1.2.3", "1.0e39.", "?speed", "?", "."};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    EXPECT_THROW(Variable::createVariable(text, "v", nullptr), ContentError);
  }
}

struct WriteCase {
  const char* name;
  const char* start;
  std::function<void(Variable&)> write;
  VT type;
  int asInt;
  float asFloat;
  std::optional<std::string> text;
};

TEST(VariableTest, WritesSetTheKindAndViewsAsTabled) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const WriteCase cases[] = {
      {"set int on text", "abc", [](Variable& v) { v.setValue(7); }, VT::VT_INT, 7, 7, "abc"},
      {"set float truncates", "3", [](Variable& v) { v.setValue(2.75f); }, VT::VT_DOUBLE, 2, 2.75f, std::nullopt},
      {"set negative float", "3", [](Variable& v) { v.setValue(-2.75f); }, VT::VT_DOUBLE, -2, -2.75f, std::nullopt},
      {"set huge float saturates", "3", [](Variable& v) { v.setValue(1e20f); }, VT::VT_DOUBLE, kMax, 1e20f,
       std::nullopt},
      {"set tiny float saturates", "3", [](Variable& v) { v.setValue(-1e20f); }, VT::VT_DOUBLE, kMin, -1e20f,
       std::nullopt},
      {"set text keeps float", "1", [](Variable& v) { v.setValue(std::string_view("Up")); }, VT::VT_STRING,
       NameHash("Up"), 1, "Up"},
      {"append int wraps", "2147483647", [](Variable& v) { v.appendValue(5); }, VT::VT_INT, kMin + 4,
       static_cast<float>(kMin + 4), std::nullopt},
      {"append int to decimal", "1.5", [](Variable& v) { v.appendValue(2); }, VT::VT_DOUBLE, 2, 2, std::nullopt},
      {"append float to int", "3", [](Variable& v) { v.appendValue(0.5f); }, VT::VT_INT, 3, 3.5f, std::nullopt},
      {"append text to text", "a", [](Variable& v) { v.appendValue(std::string_view("b")); }, VT::VT_STRING,
       NameHash("ab"), 0, "ab"},
      // An integer keeps its kind; its integer becomes the hash of the text it now holds.
      {"append text to int", "4", [](Variable& v) { v.appendValue(std::string_view("x")); }, VT::VT_INT,
       NameHash("x"), 4, "x"},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto value = Variable::createVariable(c.start, "v", nullptr);
    c.write(*value);
    EXPECT_EQ(value->Type(), c.type);
    EXPECT_EQ(ReadInt(*value), c.asInt);
    EXPECT_FLOAT_EQ(ReadFloat(*value), c.asFloat);
    EXPECT_EQ(VariableProbe::Held(*value), c.text);
  }
  const auto value = Variable::createVariable("1", "v", nullptr);
  value->setValue(nan);
  EXPECT_EQ(ReadInt(*value), 0);
}

TEST(VariableTest, ResetRestoresKindViewsAndText) {
  const auto number = Variable::createVariable("12", "n", nullptr);
  number->setValue(std::string_view("twelve"));
  number->appendValue(std::string_view("!"));
  number->resetValues();
  EXPECT_EQ(number->Type(), VT::VT_INT);
  EXPECT_EQ(ReadInt(*number), 12);
  EXPECT_FLOAT_EQ(ReadFloat(*number), 12);
  EXPECT_EQ(VariableProbe::Held(*number), std::nullopt);

  const auto decimal = Variable::createVariable("1.5", "d", nullptr);
  decimal->setValue(4);
  decimal->resetValues();
  EXPECT_EQ(decimal->Type(), VT::VT_DOUBLE);
  EXPECT_EQ(ReadInt(*decimal), 0);
  EXPECT_FLOAT_EQ(ReadFloat(*decimal), 1.5f);

  const auto text = Variable::createVariable("open", "t", nullptr);
  text->setValue(2.5f);
  text->resetValues();
  EXPECT_EQ(text->Type(), VT::VT_STRING);
  EXPECT_EQ(ReadText(*text), "open");
  EXPECT_FLOAT_EQ(ReadFloat(*text), 0);
}

TEST(VariableTest, ATextIsHeldOnceUntilAWriteSetsItApartFromTheTextAReloadRestores) {
  const std::string initial(1000, 'i');
  const auto text = Variable::createVariable(initial, "t", nullptr);
  EXPECT_EQ(text->Held().textBytes, initial.size());
  for (int run = 0; run < 2; ++run) {
    text->appendValue(std::string_view("!"));
    EXPECT_EQ(text->Held().textBytes, 2 * initial.size() + 1);
    text->resetValues();
    EXPECT_EQ(text->Held().textBytes, initial.size());
    EXPECT_EQ(ReadText(*text), initial);
    EXPECT_EQ(ReadInt(*text), NameHash(initial));
  }
  // Writes that leave the text alone keep it once.
  text->setValue(3);
  EXPECT_EQ(text->Held().textBytes, initial.size());
  text->resetValues();
  EXPECT_EQ(ReadText(*text), initial);
}

TEST(VariableTest, ATextIsCutAtItsBoundWithOneErrorPerVariable) {
  constexpr auto kLength = static_cast<std::size_t>(trigger_limits::kTextLength);
  engine::LogCapture log;
  FakeScope scope;
  // Appended to itself in every step, a text would double until memory ran out.
  Variable& grown = scope.Declare("grown", "ab");
  for (int step = 0; step < 40; ++step) grown.appendValue(std::string_view(ReadText(grown)));
  EXPECT_EQ(ReadText(grown).size(), kLength);
  EXPECT_EQ(ReadInt(grown), NameHash(ReadText(grown)));
  EXPECT_EQ(log.Errors(), 1);
  EXPECT_TRUE(log.Contains("Trigger \"zone\": the text of variable \"grown\" would pass 65536 bytes"));

  // A set is cut the same way, before a character that would be split; each variable reports its own cut.
  Variable& set = scope.Declare("set", "x");
  set.setValue(std::string_view("a" + std::string(kLength, 'b')));
  EXPECT_EQ(ReadText(set).size(), kLength);
  std::string accents = "a";
  while (accents.size() <= kLength) accents += "\xC3\xA9";  // é, two bytes from an odd position
  set.setValue(std::string_view(accents));
  EXPECT_EQ(ReadText(set).size(), kLength - 1);
  EXPECT_EQ(ReadText(set).substr(kLength - 3), "\xC3\xA9");
  EXPECT_EQ(log.Errors(), 2);

  // A reload gives the declared text back; a text at the bound is kept whole.
  grown.resetValues();
  EXPECT_EQ(ReadText(grown), "ab");
  grown.setValue(std::string_view(std::string(kLength, 'c')));
  EXPECT_EQ(ReadText(grown).size(), kLength);
  EXPECT_EQ(log.Errors(), 2);
}

TEST(VariableTest, AppendsCarryTheTextAndItsHashOnAndATextAtItsBoundTakesNoMore) {
  constexpr auto kLength = static_cast<std::size_t>(trigger_limits::kTextLength);
  engine::LogCapture log;
  FakeScope scope;
  Variable& text = scope.Declare("text", "");
  const auto holds = [&text](const std::string& expected) {
    EXPECT_EQ(ReadText(text), expected);
    EXPECT_EQ(ReadInt(text), NameHash(expected));
  };
  // Each append hashes only what it adds, and the hash is the whole text's.
  text.appendValue(std::string_view("ab"));
  holds("ab");
  text.appendValue(std::string_view("\xC3\xA9"));
  holds("ab\xC3\xA9");
  // Appended to itself (the value read is a view of the text being written).
  std::string scratch;
  text.appendValue(VariableProbe::View(text, scratch));
  holds("ab\xC3\xA9" "ab\xC3\xA9");
  // An integer append moves the integer view off the text's hash; the next text append gives it back.
  text.appendValue(5);
  text.appendValue(std::string_view("c"));
  holds("ab\xC3\xA9" "ab\xC3\xA9" "c");
  text.setValue(VariableProbe::View(text, scratch));
  holds("ab\xC3\xA9" "ab\xC3\xA9" "c");
  text.resetValues();
  holds("");

  // Up to the bound the text grows in place; an append that would pass it keeps what fits, cut between
  // characters.
  text.setValue(std::string_view(std::string(kLength - 3, 'a')));
  text.appendValue(std::string_view("b\xC3\xA9\xC3\xA9"));
  EXPECT_EQ(ReadText(text).size(), kLength);
  EXPECT_EQ(ReadText(text).substr(kLength - 3), "b\xC3\xA9");
  EXPECT_EQ(ReadInt(text), NameHash(ReadText(text)));
  EXPECT_EQ(log.Errors(), 1);

  // At the bound an append leaves the text as it is, in the same place: nothing is copied or hashed again.
  const char* const held = VariableProbe::Held(text)->data();
  for (int append = 0; append < 1000; ++append) text.appendValue(VariableProbe::View(text, scratch));
  EXPECT_EQ(VariableProbe::Held(text)->data(), held);
  EXPECT_EQ(ReadText(text).size(), kLength);
  EXPECT_EQ(ReadInt(text), NameHash(ReadText(text)));
  EXPECT_EQ(log.Errors(), 1) << "the cut is logged once per variable";
}

TEST(VariableTest, ALogLineQuotesAScriptsTextShortCutBetweenCharacters) {
  EXPECT_EQ(Quoted("open"), "\"open\"");
  const std::string bound(trigger_limits::kQuotedText, 'a');
  EXPECT_EQ(Quoted(bound), "\"" + bound + "\"");
  // An accent that would be split at the bound is left out whole.
  const std::string accents = std::string(trigger_limits::kQuotedText - 1, 'a') + "\xC3\xA9" + std::string(1000, 'b');
  EXPECT_EQ(ShortText(accents), std::string(trigger_limits::kQuotedText - 1, 'a') + "... (1201 bytes)");
  EXPECT_EQ(Utf8Fit("a\xC3\xA9", 2), 1u);
  EXPECT_EQ(Utf8Fit("a\xC3\xA9", 3), 3u);
  EXPECT_EQ(Utf8Fit("a\xC3\xA9", 9), 3u);
}

TEST(VariableTest, ComparisonsUseIntegerViews) {
  ValueReads reads = ValueReads::Unmetered();
  const auto one = Variable::createVariable("1", "", nullptr);
  const auto textOne = Variable::createVariable("x", "", nullptr);
  textOne->setValue(std::string_view("1"));
  EXPECT_FALSE(one->isEquale(*textOne, reads));  // the text 1 compares by its hash

  const auto up1 = Variable::createVariable("Up", "", nullptr);
  const auto up2 = Variable::createVariable("Up", "", nullptr);
  const auto down = Variable::createVariable("Down", "", nullptr);
  EXPECT_TRUE(up1->isEquale(*up2, reads));
  EXPECT_FALSE(up1->isEquale(*down, reads));

  const auto zero = Variable::createVariable("0", "", nullptr);
  const auto x = Variable::createVariable("1.5", "x", nullptr);
  EXPECT_TRUE(x->isEquale(*zero, reads));
  x->setValue(1.5f);
  EXPECT_FALSE(x->isEquale(*zero, reads));
  EXPECT_TRUE(x->isGreater(*zero, reads));
  EXPECT_TRUE(x->isGreaterEqual(*one, reads));
  EXPECT_TRUE(x->isLessEqual(*one, reads));
  EXPECT_FALSE(x->isLess(*one, reads));
}

TEST(VariableTest, SaturatingIntTruncatesTowardZeroWithinRange) {
  const struct {
    double in;
    int out;
  } cases[] = {{2.9, 2},      {-2.9, -2},       {0.0, 0},   {2147483647.5, kMax}, {1e300, kMax},
               {-1e300, kMin}, {-2147483648.9, kMin}, {INFINITY, kMax}, {-INFINITY, kMin}, {NAN, 0}};
  for (const auto& c : cases) EXPECT_EQ(SaturatingInt(c.in), c.out) << c.in;
}

TEST(VariableTest, DebugTextsNameTheKind) {
  FakeWorld world;
  FakeScope scope(&world);
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"5", "v Type: INT Value: 5"},
      {"abc", "v Type: STR Value: abc"},
      {"2.5", "v Type: Float Value: 2.5"},
      {"{1+1}", "v Type: Expression"},
      {"?Random[1:3]", "v Type: Func Value: Random[1:3]"},
      {"?getModel[Nobody].AI", "v Type: Func Value: Model=null"},
  };
  for (const auto& c : cases) EXPECT_EQ(Variable::createVariable(c.text, "v", &scope)->ToString(), c.expected);
}

}  // namespace
}  // namespace freerun
