// Typed lookups with defaults in a JSON tree.

#include <string>

#include <gtest/gtest.h>

#include "foundation/json/json_utils.h"

namespace freerun {
namespace {

using Json = JsonUtils::Json;

TEST(JsonGetNode, ObjectsByMemberArraysDepthFirst) {
  const Json tree = Json::parse(R"([
    [{"other": 0}, [{"coins": 1}]],
    {"coins": 2},
    {"nested": {"coins": 3}}
  ])");
  // The search enters the first nested array completely before looking at its neighbours. It
  // passes the object with "other", goes one array deeper and finds 1; a search level by level
  // would have found 2.
  const Json* found = JsonUtils::GetNode(tree, "coins");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(*found, 1) << "nested arrays come first, in order";
  EXPECT_EQ(JsonUtils::GetInt(tree, "coins", -1), 1);

  EXPECT_EQ(JsonUtils::GetNode(tree[2], "coins"), nullptr) << "objects are searched by their own members only";
  EXPECT_EQ(JsonUtils::GetNode(Json(5), "coins"), nullptr);
  EXPECT_EQ(JsonUtils::GetNode(Json::array(), "coins"), nullptr);
  EXPECT_EQ(JsonUtils::GetNode(nullptr, "coins"), nullptr);
  // The result is the address of the node inside the tree, not of a copy, so it is valid only as
  // long as the tree is. Lookups can be chained by passing one result to the next.
  EXPECT_EQ(JsonUtils::GetNode(JsonUtils::GetNode(tree[2], "nested"), "coins"), &tree[2]["nested"]["coins"]);
}

TEST(JsonGetInt, ArrayOfObjectsFindsTheFirstObjectWithTheMember) {
  // The first object lacks the member and is skipped, and the search stops at 4 without reaching
  // 9.
  const Json list = Json::parse(R"([{"a": 1}, {"level": 4}, {"level": 9}])");
  EXPECT_EQ(JsonUtils::GetInt(list, "level", 0), 4);
  EXPECT_EQ(JsonUtils::GetInt(list, "missing", 17), 17);
}

TEST(JsonConversions, ValuesConvertLikeTheReaderOrThrow) {
  struct Case {
    const char* json;
    int asInt;
    float asFloat;
    const char* asString;
  };
  // Fractions are cut toward zero, in numbers and in numeric text alike, so -12.9 gives -12.
  // Values beyond the range are clamped to the nearest limit: 4294967296 becomes the largest int,
  // and -1e300 becomes the smallest int and the lowest finite float. Strings keep their spelling,
  // including a leading plus.
  const Case cases[] = {
      {"12", 12, 12.0f, "12"},
      {"\"12\"", 12, 12.0f, "12"},
      {"\"+12\"", 12, 12.0f, "+12"},
      {"12.9", 12, 12.9f, "12.9"},
      {"-12.9", -12, -12.9f, "-12.9"},
      {"\"1.5\"", 1, 1.5f, "1.5"},
      {"true", 1, 1.0f, "true"},
      {"false", 0, 0.0f, "false"},
      {"4294967296", 2147483647, 4294967296.0f, "4294967296"},
      {"-1e300", -2147483647 - 1, -3.40282347e38f, "-1e+300"},
  };
  for (const Case& c : cases) {
    const Json node = Json::parse(c.json);
    EXPECT_EQ(JsonUtils::AsInt(node), c.asInt) << c.json;
    EXPECT_FLOAT_EQ(JsonUtils::AsFloat(node), c.asFloat) << c.json;
    EXPECT_EQ(JsonUtils::AsString(node), c.asString) << c.json;
  }
  // Text must be a number from start to end, so "12abc" is rejected rather than read as 12. Null,
  // arrays and objects have no numeric form either.
  for (const char* bad : {"\"abc\"", "\"\"", "\"12abc\"", "\"nan\"", "null", "[1]", "{\"a\":1}"}) {
    const Json node = Json::parse(bad);
    EXPECT_THROW(JsonUtils::AsInt(node), JsonUtils::ConversionError) << bad;
    EXPECT_THROW(JsonUtils::AsFloat(node), JsonUtils::ConversionError) << bad;
  }
}

TEST(JsonGetters, DefaultsOnlyWithoutANode) {
  const Json save = Json::parse(R"({"name": "Runner", "speed": "2.5", "count": 3, "empty": null})");
  EXPECT_EQ(JsonUtils::GetText(save, "name", "x"), "Runner");
  EXPECT_EQ(JsonUtils::GetText(save, "count", "x"), "3");
  EXPECT_EQ(JsonUtils::GetText(save, "missing", "x"), "x");
  EXPECT_FLOAT_EQ(JsonUtils::GetFloat(save, "speed", 0.0f), 2.5f);
  EXPECT_FLOAT_EQ(JsonUtils::GetFloat(save, "missing", 0.75f), 0.75f);
  // A default replaces a missing member, not an unusable one. Both the text "Runner" and a stored
  // null throw, so damaged data does not pass for an absent setting.
  EXPECT_THROW(JsonUtils::GetInt(save, "name", 0), JsonUtils::ConversionError);
  EXPECT_THROW(JsonUtils::GetInt(save, "empty", 0), JsonUtils::ConversionError);
}

TEST(JsonGetBool, TrueOnlyForOneAndTrueInAnyCase) {
  const Json save = Json::parse(R"({
    "yes": "yes", "TRUE": "TRUE", "true": true, "text": "true", "mixed": "True", "one": 1, "oneText": "1",
    "zero": 0, "two": 2, "oneFloat": 1.0, "null": null, "false": false})");
  // Among numbers the integer 1 alone is true; 2 and 1.0 are false. Values that fit neither form,
  // such as "yes" or null, give false without throwing, unlike the numeric getters.
  const std::pair<const char*, bool> cases[] = {
      {"yes", false},  {"TRUE", true}, {"true", true},     {"text", true},  {"mixed", true},   {"one", true},
      {"oneText", true}, {"zero", false}, {"two", false}, {"oneFloat", false}, {"null", false}, {"false", false},
  };
  // The default passed in is the opposite of the expected answer, so a lookup that wrongly fell
  // back to it would fail.
  for (auto [name, expected] : cases) EXPECT_EQ(JsonUtils::GetBool(save, name, !expected), expected) << name;
  EXPECT_TRUE(JsonUtils::GetBool(save, "missing", true));
  EXPECT_FALSE(JsonUtils::GetBool(save, "missing", false));
}

}  // namespace
}  // namespace freerun
