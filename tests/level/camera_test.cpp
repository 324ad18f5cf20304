// The location camera: the spring that follows a target, its limits, stopping and resetting, and the
// parallax layers it places and zooms (hand-computed values for layers of factor 0, 0.5 and 1).

#include <gtest/gtest.h>

#include <memory>

#include "build_test_support.h"
#include "character/model/model_node.h"
#include "level/runtime/location_camera.h"

namespace freerun {
namespace {

// A target node standing at `position` (or moving from `previous` to `position`).
std::unique_ptr<ModelNode> Target(const Vector3d& position, const Vector3d& previous) {
  auto node = std::make_unique<ModelNode>(position);
  node->PositionEnd(previous);
  return node;
}
std::unique_ptr<ModelNode> Target(const Vector3d& position) { return Target(position, position); }

TEST(LocationCameraSpring, AStillTargetPullsWithAVelocityChangeOfAtMostTheFluency) {
  LocationCamera camera;
  camera.StartPosition(0, 0);
  const auto target = Target({100, 0, 0});
  camera.SetNode(CameraNode(target.get()));
  // 0.15 of the distance would be 15, 12.4, 9.5, 6.3 and 2.8 minus the velocity: limited to 2 each time
  // (speed 2, 4, 6, 8, 10), until the sixth step needs only -1.
  const double expected[] = {2, 6, 12, 20, 30, 39};
  for (double x : expected) {
    camera.UpdatePosition();
    EXPECT_NEAR(camera.Point().Start->X, x, 1e-5);
    EXPECT_EQ(camera.Point().Start->Y, 0);
  }
  EXPECT_NEAR(camera.Point().Start->X - camera.Point().End->X, 9, 1e-5);
}

TEST(LocationCameraSpring, NeverMovesMoreThanFiftyInOneStep) {
  LocationCamera camera;
  camera.SetFluencyCurrent(1000);
  camera.StartPosition(0, 0);
  const auto target = Target({600, 800, 0});
  camera.SetNode(CameraNode(target.get()));
  camera.UpdatePosition();  // 0.15 of the distance is 150 along (0.6, 0.8)
  EXPECT_NEAR(camera.X(), 30, 1e-4);
  EXPECT_NEAR(camera.Y(), 40, 1e-4);
  for (int i = 0; i < 5; ++i) {
    const Vector3d before = *camera.Point().Start;
    camera.UpdatePosition();
    EXPECT_LE(Vector3d::Distance(*camera.Point().Start, before), 50 + 1e-9);
  }
}

TEST(LocationCameraSpring, FollowsOnlyInThePlaneAndHoldsStillOnItsStartPoint) {
  LocationCamera camera;
  camera.StartPosition(150, 450);
  for (int i = 0; i < 10; ++i) camera.UpdatePosition();
  EXPECT_EQ(*camera.Point().Start, Vector3d(150, 450, 0));
  EXPECT_EQ(camera.Position(), Vector3d(150, 450, 0));
  // A target's depth is flattened in place.
  const auto target = Target({150, 450, 7}, {150, 450, 3});
  camera.SetNode(CameraNode(target.get()));
  camera.UpdatePosition();
  EXPECT_EQ(target->Start->Z, 0);
  EXPECT_EQ(target->End->Z, 0);
  EXPECT_EQ(*camera.Point().Start, Vector3d(150, 450, 0));
}

TEST(LocationCameraSpring, StopRestsTwentyStepsAheadOfAMovingTarget) {
  LocationCamera camera;
  camera.StartPosition(100, 0);
  const auto target = Target({100, 0, 0}, {97, 0, 0});  // 3 a step to the right
  camera.SetNode(CameraNode(target.get()));
  EXPECT_FALSE(camera.IsStopped());
  camera.Stop();
  EXPECT_TRUE(camera.IsStopped());
  EXPECT_EQ(camera.Position(), Vector3d(160, 0, 0));
  camera.Stop();  // stopping again on the resting point keeps it
  EXPECT_EQ(camera.Position(), Vector3d(160, 0, 0));
  for (int i = 0; i < 300; ++i) camera.UpdatePosition();
  EXPECT_NEAR(camera.X(), 160, 0.01);
  EXPECT_NEAR(camera.Point().Start->X - camera.Point().End->X, 0, 0.01);
  camera.SetNode(CameraNode(target.get()));
  EXPECT_FALSE(camera.IsStopped());
}

TEST(LocationCameraStatic, TheCurrentCameraIsTheLiveOne) {
  {
    LocationCamera first;
    EXPECT_EQ(LocationCamera::Current(), &first);
    LocationCamera::ClearCurrent();
    EXPECT_EQ(LocationCamera::Current(), nullptr);
    first.Init();
    EXPECT_EQ(LocationCamera::Current(), &first);
  }
  EXPECT_EQ(LocationCamera::Current(), nullptr);
}

// --- Layers -------------------------------------------------------------------------------------------------

class CameraLayersTest : public testing::LevelBuildTest {
 protected:
  // Three layers of factor 0, 0.5 and 1, and a camera on them at (200, 100).
  void SetUp() override {
    sets_ = BuildText(Level("<Far Factor=\"0\"/><Middle Factor=\"0.5\"/><Street Factor=\"1\"/>"));
    ASSERT_TRUE(sets_);
    camera_ = std::make_unique<LocationCamera>();
    camera_->Init();
    camera_->Layers(*sets_);
    ASSERT_EQ(camera_->Containers().size(), 3u);
    camera_->StartPosition(200, 100);
  }
  engine::Object& Layer(std::size_t i) { return *camera_->Containers()[i].Layer(); }

  std::unique_ptr<Sets> sets_;
  std::unique_ptr<LocationCamera> camera_;
};

TEST_F(CameraLayersTest, EachLayerZoomsByItsFactorAndSitsOppositeTheCamera) {
  camera_->Zooming(0.5f, true);
  camera_->Update();
  const struct {
    float factor, scale, x, y;
  } expected[] = {
      {0, 1, 0, 0},             // never zooms, never moves
      {0.5f, 0.7f, -70, -35},   // 1 / 1.5 = 0.667, to one decimal; -(200 * 0.5 * 0.7)
      {1, 0.5f, -100, -50},     // the camera zoom itself
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const ZoomContainer& container = camera_->Containers()[i];
    EXPECT_EQ(container.Factor, expected[i].factor);
    EXPECT_FLOAT_EQ(container.ZoomValue, expected[i].scale);
    EXPECT_FLOAT_EQ(Layer(i).LocalScale().x, expected[i].scale);
    EXPECT_FLOAT_EQ(Layer(i).LocalScale().y, expected[i].scale);
    EXPECT_FLOAT_EQ(Layer(i).Position().x, expected[i].x);
    EXPECT_FLOAT_EQ(Layer(i).Position().y, expected[i].y);
  }
  // Each keeps the depth the level gave it: the farthest layer deepest.
  EXPECT_FLOAT_EQ(Layer(0).LocalPosition().z, 30);
  EXPECT_FLOAT_EQ(Layer(1).LocalPosition().z, 20);
  EXPECT_FLOAT_EQ(Layer(2).LocalPosition().z, 10);
}

TEST_F(CameraLayersTest, ANewZoomEasesInOverThirtySteps) {
  camera_->Zooming(0.5f, false);
  engine::Object& street = Layer(2);
  for (int step = 1; step <= 30; ++step) {
    camera_->Update();
    if (step == 15) {
      EXPECT_FLOAT_EQ(street.LocalScale().x, 0.75f);
    }
  }
  EXPECT_FLOAT_EQ(street.LocalScale().x, 0.5f);
  EXPECT_FALSE(camera_->Containers()[2].IsZoom);
  EXPECT_FLOAT_EQ(street.Position().x, -100);
  // A new zoom starts from the last target, not from the scale on screen.
  camera_->Zooming(1.0f, false);
  camera_->Update();
  EXPECT_FLOAT_EQ(camera_->Containers()[2].Scale, 0.5f);
}

TEST_F(CameraLayersTest, ZoomIsClampedAndTheSameZoomDoesNothing) {
  camera_->Zooming(0.05f, true);
  EXPECT_FLOAT_EQ(camera_->Zoom(), 0.1f);
  EXPECT_FLOAT_EQ(Layer(2).LocalScale().x, 0.1f);
  camera_->Zooming(7, true);
  EXPECT_FLOAT_EQ(camera_->Zoom(), 1.3f);
  EXPECT_FLOAT_EQ(Layer(2).LocalScale().x, 1.3f);
  // The value already current does nothing, even at once.
  Layer(2).SetLocalScale({0.9f, 0.9f});
  camera_->Zooming(1.3f, true);
  EXPECT_FLOAT_EQ(Layer(2).LocalScale().x, 0.9f);
}

TEST_F(CameraLayersTest, WithoutARangeOnlyTheZoomChanges) {
  LocationCamera flat(LocationCameraSettings{1, 1, 0.5f});
  flat.Layers(*sets_);
  flat.Zooming(0.5f, true);
  EXPECT_FLOAT_EQ(flat.Zoom(), 1);
  EXPECT_FLOAT_EQ(flat.Containers()[2].ZoomValue, 1);
}

TEST_F(CameraLayersTest, ResetReturnsToTheOriginWithoutTargetAndTheDefaultFluency) {
  camera_->Zooming(0.5f, true);
  camera_->SetFluencyCurrent(9);
  const auto target = Target({500, 500, 0});
  camera_->SetNode(CameraNode(target.get()));
  for (int i = 0; i < 10; ++i) camera_->UpdatePosition();
  camera_->Reset();
  EXPECT_EQ(*camera_->Point().Start, Vector3d(0, 0, 0));
  EXPECT_EQ(*camera_->Point().End, Vector3d(0, 0, 0));
  EXPECT_EQ(camera_->Node().Node, nullptr);
  EXPECT_EQ(camera_->FluencyCurrent(), LocationCamera::kDefaultFluency);
  EXPECT_FLOAT_EQ(Layer(2).Position().x, 0);
  EXPECT_FLOAT_EQ(Layer(2).Position().y, 0);
}

}  // namespace
}  // namespace freerun
