/*
 * Checks the byte array helpers, the null-or-empty test and the strict text to int conversion with
 * small literal inputs. The functions are static and share no state, so the tests can run in any
 * order. A missing array is passed as std::nullopt and is kept apart from an empty one.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/util/byte_array_extensions.h"
#include "foundation/util/string_extensions.h"

using freerun::ByteArrayExtensions;
using freerun::Bytes;
using freerun::ObjectTypeExtensions;
using freerun::StringExtensions;

TEST(BytesExtensions, XorCoversTheShorterLength) {
  Bytes a(16);
  Bytes b(20);
  // The largest value is 15 * 17 = 255, so the cast loses nothing and the 16 bytes all differ.
  for (size_t i = 0; i < a.size(); ++i) a[i] = static_cast<uint8_t>(i * 17);
  for (size_t i = 0; i < b.size(); ++i) b[i] = static_cast<uint8_t>(0xA5 ^ i);
  // Both orders are tried, so the longer array is once the first operand and once the second. The
  // result has 16 bytes either way, and the last four bytes of b are ignored.
  for (auto [x, y] : {std::pair{a, b}, std::pair{b, a}}) {
    auto result = ByteArrayExtensions::Xor(x, y);
    ASSERT_TRUE(result);
    ASSERT_EQ(result->size(), 16u);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ((*result)[i], a[i] ^ b[i]) << i;
  }
}

TEST(BytesExtensions, AMissingOperandGivesTheOtherUnchanged) {
  const Bytes three = {1, 2, 3};
  EXPECT_EQ(ByteArrayExtensions::Add(std::nullopt, three), three);
  EXPECT_EQ(ByteArrayExtensions::Add(three, std::nullopt), three);
  EXPECT_EQ(ByteArrayExtensions::Xor(std::nullopt, three), three);
  EXPECT_EQ(ByteArrayExtensions::Xor(three, std::nullopt), three);
  // With both operands missing there is nothing to hand back, so the result is missing too, not an
  // empty array.
  EXPECT_FALSE(ByteArrayExtensions::Add(std::nullopt, std::nullopt));
  EXPECT_FALSE(ByteArrayExtensions::Xor(std::nullopt, std::nullopt));
  // Empty is present, not missing.
  EXPECT_EQ(ByteArrayExtensions::Xor(Bytes{}, three), Bytes{});
}

TEST(BytesExtensions, AddAppendsInOrder) {
  EXPECT_EQ(ByteArrayExtensions::Add(Bytes{1, 2}, Bytes{3, 4, 5}), (Bytes{1, 2, 3, 4, 5}));
  // An empty first operand still counts as an operand; the result is just the second one's bytes.
  EXPECT_EQ(ByteArrayExtensions::Add(Bytes{}, Bytes{7}), Bytes{7});
}

TEST(BytesExtensions, IsNullOrEmpty) {
  EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::nullopt));
  EXPECT_TRUE(StringExtensions::IsNullOrEmpty(""));
  EXPECT_TRUE(StringExtensions::IsNullOrEmpty(std::string()));
  // A space counts as content: nothing is trimmed before the check.
  EXPECT_FALSE(StringExtensions::IsNullOrEmpty(" "));
  EXPECT_FALSE(StringExtensions::IsNullOrEmpty(std::string("x")));
}

TEST(BytesAsInt, ParsesIntegerTexts) {
  // Blanks around the number are ignored and leading zeros do not mean octal. The lowest int is
  // written as a subtraction because 2147483648 does not fit an int, so its negation would have a
  // wider type.
  const std::pair<const char*, int> cases[] = {
      {"42", 42},         {"-7", -7},   {"+5", 5},     {"  12\t", 12},
      {"0", 0},           {"007", 7},   {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ObjectTypeExtensions::AsInt(text), expected) << text;
}

TEST(BytesAsInt, RefusesOtherTextsNamingThem) {
  // Covers blanks only, trailing or inner characters, hex, signs without digits, and numbers one
  // past either int limit. The twenty-digit text exceeds 64 bits as well, so parsing into a wider
  // type first must also notice overflow.
  for (const char* text : {"", "   ", "abc", "4.2", "12abc", "1 2", "0x10", "+", "-", "+-1", "2147483648",
                           "-2147483649", "99999999999999999999"}) {
    try {
      ObjectTypeExtensions::AsInt(text);
      ADD_FAILURE() << "accepted [" << text << "]";
    } catch (const std::invalid_argument& error) {
      // The message repeats the text as it was given, blanks included, so "   " appears with its
      // three spaces.
      EXPECT_EQ(error.what(), "Cant convert [" + std::string(text) + "] to int");
    }
  }
}
