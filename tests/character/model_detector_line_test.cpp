// The detector segments a skeleton keeps up to date each step.

#include <gtest/gtest.h>

#include "character/model/detector_line.h"
#include "character/model/model_node.h"

namespace freerun {
namespace {

TEST(DetectorLine, UpdateCentresTheSegmentOnTheNodeAndKeepsLastStepsSegment) {
  ModelNode node(Vector3d(10, 20, 3));
  DetectorLine vertical(node, DetectorLine::DetectorType::Vertical);
  vertical.Delta(5);
  EXPECT_EQ(vertical.DeltaValue, Vector3d(0, 5, 0));

  vertical.Update();
  EXPECT_EQ(*vertical.Start.Start, Vector3d(10, 15, 0));
  EXPECT_EQ(*vertical.Start.End, Vector3d(10, 25, 0));
  EXPECT_EQ(*vertical.End.Start, Vector3d(10, 20, 3));  // the collapsed segment it was made with

  // Moving right by 4: the feet of the new ends on the previous segment's line keep their height.
  node.PositionStart(14, 20, 0);
  vertical.Update();
  EXPECT_EQ(*vertical.End.Start, Vector3d(10, 15, 0));
  EXPECT_EQ(*vertical.End.End, Vector3d(10, 25, 0));
  EXPECT_EQ(*vertical.Start.Start, Vector3d(14, 15, 0));
  EXPECT_EQ(*vertical.Perpendicular.Start, Vector3d(10, 15, 0));
  EXPECT_EQ(*vertical.Perpendicular.End, Vector3d(10, 25, 0));

  vertical.Reset();
  EXPECT_EQ(*vertical.Start.Start, *node.Start);
  EXPECT_EQ(*vertical.End.End, *node.Start);
  EXPECT_EQ(*vertical.Perpendicular.End, *node.Start);
}

TEST(DetectorLine, AHorizontalDetectorSpreadsAlongXAndMovesWithoutVelocity) {
  ModelNode node(Vector3d(0, 0, 0));
  DetectorLine horizontal(node, DetectorLine::DetectorType::Horizontal);
  EXPECT_STREQ(DetectorLine::GetStringType(horizontal.Type), "H");
  horizontal.Delta(2);
  horizontal.Update();
  EXPECT_EQ(*horizontal.Start.Start, Vector3d(-2, 0, 0));
  EXPECT_EQ(*horizontal.Start.End, Vector3d(2, 0, 0));

  horizontal.DeltaPosition(Vector3d(3, -1, 0));
  EXPECT_EQ(horizontal.Position(), Vector3d(3, -1, 0));
  EXPECT_EQ(horizontal.Subtract(), Vector3d(0, 0, 0));
  EXPECT_EQ(horizontal.Platform(), nullptr);
}

}  // namespace
}  // namespace freerun
