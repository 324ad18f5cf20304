// The pooled pose containers of the animation player.

#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "character/animation/animation_binary_parser.h"
#include "character/animation/buffer_frames.h"
#include "character/animation/key_frames.h"

namespace freerun {
namespace {

using engine::LogCapture;
using testing_support::FrameFileBytes;
using testing_support::NumberedFrames;

// Goes through the real decoder, so the Y values put in come out negated.
std::shared_ptr<const Provider> Frames(const std::vector<testing_support::FrameSpec>& frames) {
  return AnimationBinaryParser::Decode(FrameFileBytes(frames), "test");
}

// GetFrame counts from the start and stops at Size, while GetActiveFrame counts from the active
// frame and stops at the end of the pool. That is why a fresh pool answers the second but gives
// null for the first.
TEST(KeyFramesPool, StartsWithTwoHumanFramesAndBoundsOnlyGetFrameBySize) {
  KeyFrames pool;
  EXPECT_EQ(pool.PoolLength(), 2);
  ASSERT_NE(pool.GetActiveFrame(1), nullptr);
  EXPECT_EQ(pool.GetActiveFrame(1)->size(), 46u);
  EXPECT_EQ(pool.GetFrame(0), nullptr);  // Size is 0
  EXPECT_EQ(pool.GetActiveFrame(2), nullptr);  // beyond the pool

  // Takes the two starting frames into use, so Size goes from 0 to 2. After one NextActiveFrame, 2
  // - 1 = 1 frame is left, and offset 0 from the active frame is frame 1.
  pool.InterruptFramesSeted();
  EXPECT_EQ(pool.Size(), 2);
  EXPECT_NE(pool.GetFrame(1), nullptr);
  EXPECT_EQ(pool.GetFrame(pool.Size()), nullptr);
  pool.NextActiveFrame();
  EXPECT_EQ(pool.SizeMinusActiveFrame(), 1);
  EXPECT_EQ(pool.GetActiveFrame(0), pool.GetFrame(1));

  pool.Reset();
  EXPECT_EQ(pool.Size(), 0);
  EXPECT_EQ(pool.ActiveFrame(), 0);
  EXPECT_EQ(pool.PoolLength(), 2);
}

// File frames 1 to 3, both ends included, go behind the two interrupt frames: 2 + 3 = 5. So pool
// frame 2 holds file frame 1 and pool frame 4 holds file frame 3.
TEST(KeyFramesPool, SetFramesResizesToTheFileAndReusesPooledPoints) {
  auto frames = Frames(NumberedFrames(4, 3));
  KeyFrames pool;
  pool.InterruptFramesSeted();
  pool.SetFrames(1, 3, *frames);
  EXPECT_EQ(pool.Size(), 5);
  EXPECT_EQ(pool.PoolLength(), 5);
  for (int f = 0; f < pool.PoolLength(); ++f) EXPECT_EQ(pool.GetActiveFrame(f)->size(), 3u);
  const KeyFrames::Frame& third = *pool.GetFrame(2);
  EXPECT_EQ(third[2].X, 1);
  EXPECT_EQ(third[2].Y, -2);
  EXPECT_EQ((*pool.GetFrame(4))[0].X, 3);

  // A second move reuses the same point objects.
  const Vector3d* before = &(*pool.GetFrame(2))[0];
  pool.Reset();
  pool.InterruptFramesSeted();
  pool.SetFrames(0, 0, *frames);
  EXPECT_EQ(&(*pool.GetFrame(2))[0], before);
  EXPECT_EQ((*pool.GetFrame(2))[0].X, 0);
}

// The pool is sized to the two points of the first file frame, so the one-point second frame
// doesn't fit. It still counts towards Size.
TEST(KeyFramesPool, MismatchedFrameLogsAndKeepsItsOldValues) {
  auto mixed = Frames({{{1, 1, 1}, {2, 2, 2}}, {{9, 9, 9}}});
  KeyFrames pool;
  LogCapture log;
  pool.SetFrames(0, 1, *mixed);
  EXPECT_EQ(pool.Size(), 2);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Input and data size don't match"), 1);
  EXPECT_EQ((*pool.GetFrame(1))[0].X, 0);  // the pooled point was left alone
}

TEST(KeyFramesPool, SetFramesOutsideTheSetCopiesNothing) {
  auto frames = Frames(NumberedFrames(2, 3));
  KeyFrames pool;
  pool.SetFrames(5, 9, *frames);
  EXPECT_EQ(pool.Size(), 0);
  pool.SetFrames(1, 9, *frames);  // the end is clamped to the last frame
  EXPECT_EQ(pool.Size(), 1);
}

TEST(BufferFramesPool, InitBufferGrowsThePoolAndResetKeepsIt) {
  BufferFrames buffer;
  buffer.InitBuffer(11);
  EXPECT_EQ(buffer.PoolLength(), 11);
  EXPECT_EQ(buffer.Size(), 11);
  EXPECT_EQ(buffer.SizeMinusActiveFrame(), 11);
  EXPECT_FALSE(buffer.IsBufferEmpty());
  EXPECT_EQ(buffer.GetFrame(10)->size(), 46u);

  // Reset empties the buffer but leaves the active frame at 1; the next InitBuffer sets it back to
  // 0.
  buffer.NextActiveFrame();
  buffer.Reset();
  EXPECT_TRUE(buffer.IsBufferEmpty());
  EXPECT_EQ(buffer.ActiveFrame(), 1);
  EXPECT_EQ(buffer.PoolLength(), 11);

  buffer.InitBuffer(3);
  EXPECT_EQ(buffer.PoolLength(), 11);
  EXPECT_EQ(buffer.Size(), 3);
  EXPECT_EQ(buffer.ActiveFrame(), 0);
}

// Frame 0 lies before the active frame, so it keeps its place. Index 45 is the last of the 46
// points, which shows that the shift reaches the end of the pose.
TEST(BufferFramesPool, VelocityBufferMovesOnlyPosesStillToDraw) {
  BufferFrames buffer;
  buffer.InitBuffer(3);
  buffer.NextActiveFrame();
  buffer.VelocityBuffer(Vector3d(1, -2, 0));
  EXPECT_EQ((*buffer.GetFrame(0))[0].X, 0);
  EXPECT_EQ((*buffer.GetFrame(1))[45].X, 1);
  EXPECT_EQ((*buffer.GetFrame(2))[0].Y, -2);
}

}  // namespace
}  // namespace freerun
