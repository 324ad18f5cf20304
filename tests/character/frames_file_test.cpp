// Decoding frame files, refusing damaged ones, and the per-load cache.

#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "character/animation/animation_binary_parser.h"

namespace freerun {
namespace {

using engine::LogCapture;
using engine::LogLevel;
using testing_support::FrameFileBytes;
using testing_support::PutF32;
using testing_support::PutI32;
using testing_support::TempContentRoot;

// The frames differ in point count, so a reader that assumed equal frames would fail here. X and Z
// come through as written, while Y changes sign: -5 in the file becomes 5.
TEST(FrameFileDecode, ReadsEveryPointWithYNegated) {
  const auto bytes = FrameFileBytes({{{1, 2, 3}, {-4, -5, 6}}, {{7, 8, 9}}});
  LogCapture log;
  auto frames = AnimationBinaryParser::Decode(bytes, "two.bytes");
  ASSERT_NE(frames, nullptr);
  ASSERT_EQ(frames->Length(), 2);
  ASSERT_EQ((*frames)[0].size(), 2u);
  ASSERT_EQ((*frames)[1].size(), 1u);
  EXPECT_EQ((*frames)[0][0].X, 1);
  EXPECT_EQ((*frames)[0][0].Y, -2);
  EXPECT_EQ((*frames)[0][0].Z, 3);
  EXPECT_EQ((*frames)[0][1].Y, 5);
  EXPECT_EQ((*frames)[1][0].Y, -8);
  EXPECT_EQ(log.Errors(), 0);
}

// Null means a refused file, so a valid file with a count of 0 must give a set of length 0
// instead.
TEST(FrameFileDecode, ZeroFramesIsAnEmptySet) {
  LogCapture log;
  auto frames = AnimationBinaryParser::Decode(FrameFileBytes({}), "empty.bytes");
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->Length(), 0);
  EXPECT_EQ(log.Errors(), 0);
}

// A file is exactly 4 + sum(5 + 12 M) bytes: trailing bytes are ignored, one byte less is refused.
TEST(FrameFileDecode, SizeFollowsTheLayout) {
  // Three points and one point make 4 + 41 + 17 = 62 bytes. The version with a tail has 65 and
  // still decodes.
  auto bytes = FrameFileBytes({{{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}, {{4, 4, 4}}});
  ASSERT_EQ(bytes.size(), 4u + (5 + 12 * 3) + (5 + 12 * 1));

  LogCapture log;
  auto withTail = bytes;
  withTail.insert(withTail.end(), {0xAA, 0xBB, 0xCC});
  auto frames = AnimationBinaryParser::Decode(withTail, "tail.bytes");
  ASSERT_NE(frames, nullptr);
  EXPECT_EQ(frames->Length(), 2);
  EXPECT_EQ(log.Errors(), 0);

  // With 61 bytes the last point lacks a byte, and the whole file is refused rather than cut to
  // its first frame. The same log spans both decodes, so this is its first error.
  bytes.pop_back();
  EXPECT_EQ(AnimationBinaryParser::Decode(bytes, "short.bytes"), nullptr);
  EXPECT_EQ(log.Errors(), 1);
}

struct DamagedCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* detail;  // part of the one error expected
};

// Builds files that break the layout in different places: a 4-byte frame count, then for each
// frame one byte, a 4-byte point count and 12 bytes per point.
std::vector<DamagedCase> DamagedFiles() {
  std::vector<DamagedCase> cases;
  cases.push_back({"no_count", {1, 0}, "frame count"});
  {
    std::vector<std::uint8_t> b;
    PutI32(b, -1);
    cases.push_back({"negative_frames", b, "negative frame count -1"});
  }
  {
    std::vector<std::uint8_t> b;
    // These 9 bytes hold one empty frame, while the count would need at least 5 bytes for each of
    // 2147483647 frames.
    PutI32(b, 0x7fffffff);
    b.push_back(0);
    PutI32(b, 0);
    cases.push_back({"huge_frames", b, "frame count 2147483647"});
  }
  {
    std::vector<std::uint8_t> b;
    PutI32(b, 1);
    b.push_back(0);
    PutI32(b, -3);
    cases.push_back({"negative_points", b, "negative point count -3"});
  }
  {
    std::vector<std::uint8_t> b;
    PutI32(b, 1);
    b.push_back(0);
    // 268435456 points * 12 bytes is 3221225472, more than a signed 32-bit integer holds, so a
    // size check done in that type would overflow.
    PutI32(b, 0x10000000);
    PutF32(b, 1);
    PutF32(b, 2);
    PutF32(b, 3);
    cases.push_back({"huge_points", b, "declares 268435456 points"});
  }
  {
    auto b = FrameFileBytes({{{1, 2, 3}}, {{4, 5, 6}}});
    // The full file is 4 + 17 + 17 = 38 bytes. The 21 left end exactly after frame 0, so the error
    // must name frame 1.
    b.resize(b.size() - 17);  // the second frame's header and point are cut
    cases.push_back({"second_frame_cut", b, "frame 1"});
  }
  return cases;
}

TEST(FrameFileDecode, DamagedFilesAreRefusedWithOneErrorNamingPathAndSizes) {
  for (const DamagedCase& c : DamagedFiles()) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    const std::string path = std::string("Animations/Data/") + c.name + ".bytes";
    EXPECT_EQ(AnimationBinaryParser::Decode(c.bytes, path), nullptr);
    ASSERT_EQ(log.Errors(), 1);
    const std::string text = log.Records().back().text;
    EXPECT_NE(text.find(path), std::string::npos) << text;
    EXPECT_NE(text.find(std::to_string(c.bytes.size()) + " bytes"), std::string::npos) << text;
    EXPECT_NE(text.find(c.detail), std::string::npos) << text;
  }
}

// The empty set is cached like a good one: the second call returns the same pointer and logs
// nothing more.
TEST(FrameFileParse, MissingOrDamagedFileGivesAnEmptySetReportedOnce) {
  TempContentRoot root;
  std::vector<std::uint8_t> negative;
  PutI32(negative, -5);
  root.WriteBytes("Animations/Data/bad.bytes", negative);
  AnimationBinaryParser parser;
  for (const char* name : {"Animations/Data/bad.bytes", "Animations/Data/missing.bytes"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    auto first = parser.ParseFile(name, true);
    auto again = parser.ParseFile(name, true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Length(), 0);
    EXPECT_EQ(first, again);
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_TRUE(log.Contains(name));
  }
}

TEST(FrameFileParse, CacheSharesDecodedSetsUntilCleared) {
  TempContentRoot root;
  root.WriteFrames("run.bytes", {{{1, 2, 3}}});
  AnimationBinaryParser parser;
  const std::string path = "Animations/Data/run.bytes";

  auto first = parser.ParseFile(path, true);
  auto second = parser.ParseFile(path, true);
  EXPECT_EQ(first, second);
  EXPECT_EQ(parser.CachedBinary().size(), 1u);

  // Reading with the cache off decodes the file again and leaves the cached entry as it was.
  auto uncached = parser.ParseFile(path, false);
  EXPECT_NE(uncached, first);
  EXPECT_EQ(uncached->Length(), 1);
  EXPECT_EQ(parser.CachedBinary().at(path), first);

  parser.ClearCachedBinary();
  EXPECT_TRUE(parser.CachedBinary().empty());
  // The variable first still holds the old set, so the new one can't land at its address and
  // compare equal by chance.
  auto afterClear = parser.ParseFile(path, true);
  EXPECT_NE(afterClear, first);
  EXPECT_EQ((*afterClear)[0][0].Y, -2);
}

}  // namespace
}  // namespace freerun
