// The seeded generator and the shuffle that draws from it.

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/util/list_extension.h"
#include "foundation/util/random.h"

namespace freerun {
namespace {

// Equal seeds must agree draw by draw, and the upper end of a range is never drawn: NextInt(-3, 4)
// gives -3 to 3.
TEST(Random, SameSeedSameDrawsWithinTheRange) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 200; ++i) {
    const int x = a.NextInt(-3, 4);
    EXPECT_EQ(x, b.NextInt(-3, 4));
    EXPECT_GE(x, -3);
    EXPECT_LT(x, 4);
    // c makes the same calls as a, including the float draw thrown away below, so a difference
    // comes from the seed and not from being out of step. One differing draw in 200 is enough.
    differs |= x != c.NextInt(-3, 4);
    const float f = a.NextFloat(1.0f, 2.0f);
    EXPECT_EQ(f, b.NextFloat(1.0f, 2.0f));
    EXPECT_GE(f, 1.0f);
    EXPECT_LT(f, 2.0f);
    c.NextFloat(1.0f, 2.0f);
  }
  EXPECT_TRUE(differs);
}

TEST(Random, DrawsAreFixedForASeed) {
  // The draws are our own arithmetic on the standard engine, so they must not change with the library.
  Random rng(7);
  std::vector<int> ints;
  for (int i = 0; i < 6; ++i) ints.push_back(rng.NextInt(0, 100));
  // The span from INT32_MIN to INT32_MAX is 4294967295, more than an int can hold, so the width
  // has to be worked out in a wider or unsigned type.
  for (int i = 0; i < 3; ++i) ints.push_back(rng.NextInt(INT32_MIN, INT32_MAX));
  const float f = rng.NextFloat(0.0f, 1.0f);
  EXPECT_EQ(ints, (std::vector<int>{15, 92, 21, 86, 83, 47, 959775639, -190761369, 2052949340}));
  // Compared exactly, without a tolerance. Anything that changes how draws are made breaks these
  // numbers, and with them every result replayed from a seed.
  EXPECT_EQ(f, 0.308012724f);
}

TEST(Random, EmptyRangesGiveTheLowEndWithoutDrawing) {
  Random rng(3);
  // A copy carries the full state of the generator, so equality afterwards proves that nothing was
  // drawn.
  const Random before = rng;
  EXPECT_EQ(rng.NextInt(5, 5), 5);
  // A reversed range counts as empty and gives its first argument, not the smaller one.
  EXPECT_EQ(rng.NextInt(5, 2), 5);
  EXPECT_EQ(rng.NextFloat(1.5f, 1.5f), 1.5f);
  EXPECT_TRUE(rng == before);
}

TEST(Shuffle, ZeroOrOneItemDrawsNothing) {
  Random rng(11);
  const Random before = rng;
  std::vector<int> none;
  std::vector<std::string> one{"only"};
  ListExtension::Shuffle(none, rng);
  ListExtension::Shuffle(one, rng);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(one, std::vector<std::string>{"only"});
  EXPECT_TRUE(rng == before);
}

TEST(Shuffle, FisherYatesFromTheEndWithOneDrawPerStep) {
  std::vector<int> items(10);
  std::iota(items.begin(), items.end(), 0);
  Random rng(2024);
  // Copied before the shuffle, so it can repeat the same draws.
  Random replay = rng;
  ListExtension::Shuffle(items, rng);

  std::vector<int> expected(10);
  std::iota(expected.begin(), expected.end(), 0);
  // The first step draws an index from 0 to 9 and swaps that item with the last, the final one
  // draws 0 or 1, nine draws in all. An item may be swapped with itself, since n - 1 is within the
  // range.
  for (int n = 10; n > 1; --n) std::swap(expected[replay.NextInt(0, n)], expected[n - 1]);
  EXPECT_EQ(items, expected);
  EXPECT_TRUE(rng == replay) << "exactly n - 1 draws";
}

}  // namespace
}  // namespace freerun
