// The attribute parsers over one table of cases, run under the C locale and under a German numeric locale
// (decimal comma), which must change nothing.

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/log.h"
#include "foundation/util/debug_utils.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {
namespace xml_attributes_test {
// Back is 5 and not 2, so a result shows whether the enum's value or its place in the name list
// was used.
enum class Side { Left = 0, Right = 1, Back = 5 };
}  // namespace xml_attributes_test

FREERUN_ENUM_NAMES(xml_attributes_test::Side, {"Left", xml_attributes_test::Side::Left},
                   {"Right", xml_attributes_test::Side::Right}, {"Back", xml_attributes_test::Side::Back});

namespace {

using xml_attributes_test::Side;

using engine::LogCapture;
using engine::LogLevel;

// Failure labels print these by number, counted from Int as 0.
enum class Parser { Int, Long, Uint, Float, Double, String, Bool, Enum };

struct AttributeCase {
  Parser parser;
  // Different from an empty string: an absent attribute gives the default, while a present but
  // empty one is an error for numbers and bools, "[]" for String and a warning for Enum.
  std::optional<std::string> value;  // nothing: the attribute is absent
  std::string expected;              // the result's text, or "error" for a ContentError
  // True only for enum cases, where bad text falls back to the default instead of throwing.
  bool warns = false;
};

// Defaults that no case produces by accident.
std::string ParseWith(Parser parser, pugi::xml_attribute attr) {
  // Each branch turns its result into text, so one table can hold the expectations of every
  // parser.
  switch (parser) {
    case Parser::Int: return std::to_string(XmlUtils::ParseInt(attr, 77));
    case Parser::Long: return std::to_string(XmlUtils::ParseLong(attr, 77));
    case Parser::Uint: return std::to_string(XmlUtils::ParseUint(attr, 77));
    case Parser::Float: return DebugUtils::ToText(XmlUtils::ParseFloat(attr, 7.5f));
    case Parser::Double: return DebugUtils::ToText(XmlUtils::ParseDouble(attr, 7.5));
    // The brackets make an empty result and outer blanks visible in the comparison.
    case Parser::String: return "[" + XmlUtils::ParseString(attr, "def") + "]";
    case Parser::Bool: return XmlUtils::ParseBool(attr, true) ? "true" : "false";
    // Shown as a number, so the default Side::Back reads "5".
    case Parser::Enum: return std::to_string(static_cast<int>(XmlUtils::ParseEnum(attr, Side::Back)));
  }
  return "?";
}

// Integers may have outer blanks and one sign, but must use up the whole text and fit the type:
// 2147483647 passes as an Int, 2147483648 fails. For floats, too large is an error (3.5e39 is past
// the float limit of about 3.4e38), while too small goes to the nearest value and keeps its sign,
// so "-1e-50" gives "-0". Bools take true and false in any case, or a number that counts as true
// above zero: 2 is true, -1 is false. Enums take a name in any case or the number of a named
// value, so "7" warns and gives 5.
const AttributeCase kCases[] = {
    {Parser::Int, std::nullopt, "77"},
    {Parser::Int, "42", "42"},
    {Parser::Int, "-42", "-42"},
    {Parser::Int, "+42", "42"},
    {Parser::Int, " 42 ", "42"},
    {Parser::Int, "2147483647", "2147483647"},
    {Parser::Int, "-2147483648", "-2147483648"},
    {Parser::Int, "2147483648", "error"},
    {Parser::Int, "", "error"},
    {Parser::Int, "   ", "error"},
    {Parser::Int, "12abc", "error"},
    {Parser::Int, "1.5", "error"},
    {Parser::Int, "1,5", "error"},
    {Parser::Int, "0x10", "error"},
    {Parser::Int, "+-4", "error"},
    {Parser::Int, "++4", "error"},
    {Parser::Int, "+", "error"},
    {Parser::Long, "9223372036854775807", "9223372036854775807"},
    {Parser::Long, "-9223372036854775808", "-9223372036854775808"},
    {Parser::Long, "9223372036854775808", "error"},
    {Parser::Uint, "4294967295", "4294967295"},
    {Parser::Uint, "+7", "7"},
    {Parser::Uint, "4294967296", "error"},
    {Parser::Uint, "-1", "error"},
    {Parser::Float, std::nullopt, "7.5"},
    {Parser::Float, "1.5", "1.5"},
    {Parser::Float, "-0.25", "-0.25"},
    {Parser::Float, "+2.5", "2.5"},
    {Parser::Float, ".5", "0.5"},
    {Parser::Float, "1e3", "1000"},
    {Parser::Float, "3", "3"},
    {Parser::Float, "1,5", "error"},
    {Parser::Float, "3.5e39", "error"},
    // Too small for a float: the nearest value (a subnormal, or 0), never an error.
    {Parser::Float, "1e-40", "1e-40"},
    {Parser::Float, "1e-50", "0"},
    {Parser::Float, "-1e-50", "-0"},
    {Parser::Float, "0.000000000000000000000000000000000000000000000000001", "0"},
    {Parser::Float, "0.1e-9999999999999", "0"},
    {Parser::Float, "100000e-60", "0"},
    {Parser::Float, "1000000000000000000000000000000000000000", "error"},
    {Parser::Float, "nan", "error"},
    {Parser::Float, "inf", "error"},
    {Parser::Float, "", "error"},
    {Parser::Float, "1.5f", "error"},
    {Parser::Double, "-2.25e3", "-2250"},
    {Parser::Double, "0.1", "0.1"},
    {Parser::Double, "1e308", "1e+308"},
    {Parser::Double, "1e309", "error"},
    {Parser::Double, "1e-330", "0"},
    {Parser::Double, "-2e-400", "-0"},
    {Parser::Double, "1.2.3", "error"},
    {Parser::String, std::nullopt, "[def]"},
    {Parser::String, "", "[]"},
    {Parser::String, " as is ", "[ as is ]"},
    {Parser::Bool, std::nullopt, "true"},
    {Parser::Bool, "TRUE", "true"},
    {Parser::Bool, "False", "false"},
    {Parser::Bool, "2", "true"},
    {Parser::Bool, "1", "true"},
    {Parser::Bool, "0", "false"},
    {Parser::Bool, "-1", "false"},
    {Parser::Bool, "yes", "error"},
    {Parser::Bool, "", "error"},
    {Parser::Enum, std::nullopt, "5"},
    {Parser::Enum, "Right", "1"},
    {Parser::Enum, "rIGHT", "1"},
    {Parser::Enum, "Left", "0"},
    {Parser::Enum, "1", "1"},
    {Parser::Enum, "+0", "0"},
    {Parser::Enum, "7", "5", true},
    {Parser::Enum, "-1", "5", true},
    {Parser::Enum, "Up", "5", true},
    {Parser::Enum, "", "5", true},
    {Parser::Enum, "1.0", "5", true},
};

// Switches the C and C++ global locales for the life of the object.
class ScopedLocale {
 public:
  // The name is copied into a string because the text setlocale returns may be overwritten by the
  // next call, the one just below.
  explicit ScopedLocale(const char* name) : oldC_(std::setlocale(LC_ALL, nullptr)) {
    // A null result means the system does not have this locale, and the current one stays in
    // force.
    ok_ = std::setlocale(LC_ALL, name) != nullptr;
    // Guarded by ok_ because the std::locale constructor throws for a name it does not know.
    if (ok_) std::locale::global(std::locale(name));
  }
  ~ScopedLocale() {
    // Restores both locales even when the switch failed or the test returned early, so tests that
    // run later are not affected.
    std::setlocale(LC_ALL, oldC_.c_str());
    std::locale::global(oldCpp_);
  }
  bool ok() const { return ok_; }

 private:
  std::string oldC_;
  // A default-built std::locale is a copy of the global one. It is made before the constructor
  // body runs, so it holds the locale from before the switch.
  std::locale oldCpp_;
  bool ok_ = false;
};

// The parameter is the name of the locale under which the whole table runs.
class AttributeParsers : public ::testing::TestWithParam<const char*> {};

TEST_P(AttributeParsers, TableOfCasesGivesTheSameResultsInEveryLocale) {
  ScopedLocale locale(GetParam());
  // Leaves the test as skipped instead of failed on machines without the locale.
  if (!locale.ok()) GTEST_SKIP() << "locale " << GetParam() << " is not installed (scripts/setup makes it)";
  if (std::string(GetParam()) != "C") {
    // Proves that the switch took effect. Under a decimal point strtod would stop at the comma and
    // give 1, and the table would then pass without having tested anything.
    ASSERT_EQ(std::strtod("1,5", nullptr), 1.5) << "the locale should use a decimal comma";
  }

  for (const AttributeCase& c : kCases) {
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("Element");
    // An absent value adds no attribute. The lookup further down then returns pugixml's empty
    // handle, for which the parsers give their defaults.
    if (c.value) node.append_attribute("a").set_value(c.value->c_str());
    const std::string label = "value " + (c.value ? "\"" + *c.value + "\"" : std::string("absent")) +
                              ", parser " + std::to_string(static_cast<int>(c.parser));

    // One capture per case, so a warning is counted against the case that caused it.
    LogCapture capture;
    std::string got;
    try {
      got = ParseWith(c.parser, node.attribute("a"));
    } catch (const ContentError& e) {
      got = "error";
      EXPECT_EQ(e.Attribute(), "a") << label;
      // Quoted with its marks, so an empty value must appear as two quotes in a row and cannot
      // match by chance.
      EXPECT_NE(std::string(e.what()).find("\"" + c.value.value_or("") + "\""), std::string::npos)
          << label << ": the message should quote the value: " << e.what();
    }
    EXPECT_EQ(got, c.expected) << label;
    // Checked after errors too: a parser that throws must not also log a warning.
    EXPECT_EQ(capture.Warnings(), c.warns ? 1 : 0) << label;
  }
}

// Names of parameterized tests may hold only letters, digits and underscores, so the dot and dash
// of "de_DE.UTF-8" are left out.
INSTANTIATE_TEST_SUITE_P(Locales, AttributeParsers, ::testing::Values("C", "de_DE.UTF-8"),
                         [](const auto& info) { return std::string(info.param) == "C" ? "C" : "de_DE"; });

TEST(ParseEnum, WarningNamesTheAttributeAndValue) {
  pugi::xml_document doc;
  doc.load_string(R"(<E Facing="Sideways"/>)");
  LogCapture capture;
  // The default is Left here and Back in the table, so the fallback comes from the argument and is
  // not fixed by the enum.
  EXPECT_EQ(XmlUtils::ParseEnum(doc.child("E").attribute("Facing"), Side::Left), Side::Left);
  EXPECT_EQ(capture.Count(LogLevel::Warning, "\"Facing\""), 1);
  EXPECT_EQ(capture.Count(LogLevel::Warning, "\"Sideways\""), 1);
}

}  // namespace
}  // namespace freerun
