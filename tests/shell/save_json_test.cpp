// The reader of a save's JSON texts builds the same document as the JSON library's own reader (members in file
// order, a name given twice keeping its first place and its last value) and refuses what nests past its bound.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/save/save_json.h"

namespace freerun {
namespace {

using Json = save_json::Json;

std::string Nested(std::size_t depth, const std::string& inner = "1") {
  return std::string(depth, '[') + inner + std::string(depth, ']');
}

TEST(SaveJson, BuildsTheDocumentTheLibraryBuilds) {
  for (const std::string& text : std::vector<std::string>{
           R"({"V": 1, "z": {"b": [1, 2.5, -3, true, null, "x"], "a": {}}, "y": []})",
           R"({"b": 1, "a": 2, "b": 3, "c": {"k": 1, "k": {"deep": [4]}}})",
           R"({"text": "\u00e9\ud83d\ude00\n", "big": 18446744073709551615, "neg": -9223372036854775808, "e": 1e300})",
           R"("a bare text")",
           R"([[], [{}], [[1]]])",
           Nested(save_json::kMaxNesting),
       }) {
    SCOPED_TRACE(text);
    Json value;
    std::string error;
    ASSERT_TRUE(save_json::Parse(text, value, error)) << error;
    const Json expected = Json::parse(text);
    EXPECT_EQ(value, expected);
    EXPECT_EQ(value.dump(), expected.dump()) << "members keep the library's order";
  }
}

TEST(SaveJson, RefusesWhatIsNoJsonOrNestsPastTheBound) {
  const struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "the text is no JSON"},
      {"{\"V\": 1", "the text is no JSON"},
      {"{\"V\": 1} trailing", "the text is no JSON"},
      {Nested(save_json::kMaxNesting + 1), "the text is nested deeper than 64 levels"},
      // Far past the bound: refused where it is read, before any of it is built or walked.
      {"{\"V\": 1, \"x\": " + Nested(100000) + "}", "the text is nested deeper than 64 levels"},
      {"{\"V\": 1, \"x\": " + std::string(100000, '[') , "the text is nested deeper than 64 levels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 40));
    Json value;
    std::string error;
    EXPECT_FALSE(save_json::Parse(c.text, value, error));
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
}  // namespace freerun
