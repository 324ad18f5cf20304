// Moving quads: corners and box follow a move, a reset restores the placed corners, and the transformation
// events fire on the first start and the last end only.

#include <gtest/gtest.h>

#include <memory>

#include "level/runtime/platform_runner.h"
#include "level/runtime/trapezoid_runner.h"

namespace freerun {
namespace {

// Places platforms and a trapezoid with InitRunner, then moves them and compares corners, edges,
// box and position, which have to stay in step. Moves go in through Move or UpdatePosition;
// SetTempPoint then turns the last step into the velocity and can measure the shape again. The
// event tests count listener calls while starts and ends nest, so they depend on the active count
// that Reset also clears.
TEST(QuadsMovement, MoveShiftsCornersEdgesAndBox) {
  PlatformRunner platform("p", 10, 5, 100, 50, false);
  platform.InitRunner({100, 200});
  ASSERT_EQ(platform.Point1, Vector3d(110, 205));
  EXPECT_EQ(platform.Position(), Vector3f(110, 205, 0));

  platform.Move({5, -5});
  EXPECT_EQ(platform.Point1, Vector3d(115, 200));
  EXPECT_EQ(platform.Point3, Vector3d(215, 250));
  // The edge reads its end through a pointer and must show the moved corner: 115 + 100 = 215.
  EXPECT_EQ(*platform.Edges[1].Point1, Vector3d(215, 200));
  EXPECT_EQ(platform.rectangle, Rectangle(115, 200, 100, 50));
  EXPECT_EQ(platform.Position(), Vector3f(115, 200, 0));
  EXPECT_TRUE(platform.Hit(214, 249, false));
  // x = 112 lay inside the box before the move (110 to 210) but is left of the new edge at 115, so
  // a hit here would mean a stale box.
  EXPECT_FALSE(platform.Hit(112, 249, false));
}

TEST(QuadsMovement, ResetPositionRestoresThePlacedCorners) {
  TrapezoidRunner trapezoid("t", 1, 0, 0, 100, 50, 20, false);
  trapezoid.InitRunner({10, 10});
  trapezoid.UpdatePosition({3, 4});
  trapezoid.UpdatePosition({3, 4});
  trapezoid.SetTempPoint(0);
  // Two steps of (3, 4) carry the placed corner (110, 40) to (116, 48), so the reset below has
  // something to undo.
  ASSERT_EQ(trapezoid.Point2, Vector3d(116, 48));

  trapezoid.ResetPosition();
  EXPECT_EQ(trapezoid.Point1, Vector3d(10, 10));
  EXPECT_EQ(trapezoid.Point2, Vector3d(110, 40));
  EXPECT_EQ(trapezoid.Point3, Vector3d(110, 60));
  EXPECT_EQ(trapezoid.Point4, Vector3d(10, 60));
  EXPECT_EQ(trapezoid.rectangle, Rectangle(10, 10, 100, 50));
  EXPECT_EQ(trapezoid.Position(), Vector3f(10, 10, 0));
  EXPECT_EQ(trapezoid.TweenPosition, Vector3d::Zero());
  EXPECT_EQ(*trapezoid.Edges[0].Point2, Vector3d(110, 40));
}

TEST(QuadsMovement, SetTempPointTakesTheStepMovementAndRefreshesOnRequest) {
  PlatformRunner platform("p", 0, 0, 100, 50, false);
  platform.InitRunner({0, 0});
  platform.UpdatePosition({2.5f, -1});
  platform.SetTempPoint(0);
  EXPECT_EQ(platform.Velocity, Vector3f(2.5f, -1, 0));

  platform.Point3.X += 10;  // a corner moved outside Move
  platform.Point2.X += 10;
  platform.SetTempPoint(0);
  // With 0 the width measured earlier stays, although the right corners have moved; with 3 it is
  // measured again as 100 + 10.
  EXPECT_EQ(platform.WidthQuad, 100);
  platform.SetTempPoint(3);
  EXPECT_EQ(platform.WidthQuad, 110);
}

TEST(QuadsTransformationEvents, FirstStartAndLastEndOnly) {
  PlatformRunner platform("p", 0, 0, 100, 50, false);
  platform.InitRunner({0, 0});
  int starts = 0, ends = 0, secondListener = 0;
  platform.OnTransformationStart.push_back([&](QuadRunner& q) {
    EXPECT_EQ(&q, &platform);
    EXPECT_EQ(q.ActiveTransformation, 0);  // raised before the count goes up
    ++starts;
  });
  platform.OnTransformationStart.push_back([&](QuadRunner&) { ++secondListener; });
  platform.OnTransformationEnd.push_back([&](QuadRunner& q) {
    EXPECT_EQ(q.ActiveTransformation, 0);
    ++ends;
  });

  platform.TransformationStart();
  platform.TransformationStart();
  // The count drops from 2 to 1, so one transformation still runs and no end may be raised.
  platform.TransformationEnd();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(secondListener, 1);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(platform.ActiveTransformation, 1);
  platform.TransformationEnd();
  EXPECT_EQ(ends, 1);

  // A reset zeroes the count silently; the next start is a first start again.
  platform.TransformationStart();
  platform.Reset();
  EXPECT_EQ(platform.ActiveTransformation, 0);
  EXPECT_EQ(ends, 1);
  platform.TransformationStart();
  // The three first starts are the one at the top, the one after the count fell to 0, and this one
  // after the reset.
  EXPECT_EQ(starts, 3);
}

TEST(QuadsTransformationEvents, NoListenersIsFine) {
  PlatformRunner platform("p", 0, 0, 1, 1, false);
  platform.TransformationStart();
  platform.TransformationEnd();
  EXPECT_EQ(platform.ActiveTransformation, 0);
  EXPECT_TRUE(platform.Render());
}

}  // namespace
}  // namespace freerun
