// A figure's collision pass against platforms: a limp body pushed out and resting, and the detectors' memory
// of overlapping platforms with their on and off events.

#include <gtest/gtest.h>

#include "animation_test_support.h"
#include "character/animation/controller_animations.h"
#include "character/controllers/controller_collisions.h"
#include "character/controllers/controller_platforms.h"
#include "character/model/controller_physics.h"
#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "character/model/node_names.h"
#include "collisions_test_support.h"
#include "model_human_test_support.h"
#include "player_test_support.h"

namespace freerun::model_testing {
namespace {

class CollisionsRagDollTest : public ContentFigureTest {};

TEST_F(CollisionsRagDollTest, LimpBodyDroppedOnAPlatformComesToRestOnItWithoutPassingThrough) {
  auto platform = MakePlatform(-300, 0, 600, 100, "floor");
  AddQuad(*platform);
  auto figure = MakeFigure(RunnerData());
  // Dropped from 150 above the floor.
  SpawnPoint spawn{Vector3d(0, -kPivotHeight - 150, 0), nullptr};
  figure->Start(&spawn);
  figure->StartPhysics();
  const auto& nodes = figure->ModelObject()->CollisibleNodes();
  ASSERT_FALSE(nodes.empty());
  Vector3d settled;
  for (int step = 1; step <= 900; ++step) {
    Step(*figure);
    for (const ModelNode* node : nodes) {
      ASSERT_LE(node->Start->Y, 1e-6) << node->Name() << " below the floor at step " << step;
    }
    if (step == 300) settled = *figure->Position(NodeName::Pivot, true);
  }
  // At rest for the last 600 steps: the pivot has settled on the floor and keeps still.
  const Vector3d& pivot = *figure->Position(NodeName::Pivot, true);
  EXPECT_NEAR(pivot.X, settled.X, 2.0);
  EXPECT_NEAR(pivot.Y, settled.Y, 2.0);
  EXPECT_LE(pivot.Y, 0);
  EXPECT_GT(pivot.Y, -60) << "lying on the floor, not standing";
  // A limp body raises no detector contacts and no fatal collision.
  EXPECT_TRUE(figure->ControllerCollisions()->ControllerPlatforms()->Belongs().empty());
  EXPECT_EQ(figure->ModelObject()->DetectorHorizontalLine()->Platform(), nullptr);
  EXPECT_TRUE(level_.deaths.empty());
}

// The small body of the player tests, playing a probe move whose detector events start moves that count them.
class CollisionsDetectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LoadProbeContent(root_, library_);
    if (HasFatalFailure()) return;
    figure_ = std::make_unique<ModelHuman>(ProbeUser(library_), level_, &level_);
    ASSERT_NE(figure_->ModelObject(), nullptr);
    figure_->PlayAnimation("Probe", false, 0);
    ASSERT_TRUE(figure_->IsPlay());
    detector_ = figure_->ModelObject()->DetectorVerticalLine();
    platforms_ = figure_->ControllerCollisions()->ControllerPlatforms();
    MoveDetector(-50);
    MoveDetector(-50);
  }

  // One step of the vertical detector: placed at (x, 50), its segments rebuilt, then offered `quads`.
  void MoveDetector(double x) {
    detector_->Node->Start->Set(x, 50, 0);
    detector_->Node->End->Set(x, 50, 0);
    detector_->Update();
  }
  void Offer(std::initializer_list<QuadRunner*> quads) {
    for (QuadRunner* quad : quads) platforms_->Render(*quad, *detector_);
  }
  int OnEvents() const { return figure_->controllerStatistics().Jumps(); }
  int OffEvents() const { return figure_->controllerStatistics().Slides(); }

  testing_support::TempContentRoot root_;
  AnimationLibrary library_;
  FakeRunningLevel level_;
  std::unique_ptr<ModelHuman> figure_;
  DetectorLine* detector_ = nullptr;
  ControllerPlatforms* platforms_ = nullptr;
};

TEST_F(CollisionsDetectorTest, StandingOnOnePlatformRaisesOneOnEventAndNothingWhileItStays) {
  auto a = MakePlatform(0, 0, 100, 100, "a");
  Offer({a.get()});
  EXPECT_EQ(OnEvents(), 0);
  MoveDetector(30);
  Offer({a.get()});
  EXPECT_EQ(OnEvents(), 1);
  EXPECT_EQ(figure_->AnimationName(), "ProbeOn");
  EXPECT_EQ(detector_->Platform(), a.get());
  for (double x : {40.0, 50.0, 60.0}) {
    MoveDetector(x);
    Offer({a.get()});
  }
  EXPECT_EQ(OnEvents(), 1);
  EXPECT_EQ(OffEvents(), 0);
  EXPECT_EQ(platforms_->Vertical(), std::vector<QuadRunner*>{a.get()});
}

TEST_F(CollisionsDetectorTest, OverlappingPlatformsKeepTheNewestAndRaiseOneOffEventAfterTheLast) {
  auto a = MakePlatform(0, 0, 100, 100, "a");
  auto b = MakePlatform(50, 0, 100, 100, "b");
  MoveDetector(25);
  Offer({a.get(), b.get()});
  EXPECT_EQ(OnEvents(), 1);
  EXPECT_EQ(detector_->Platform(), a.get());

  MoveDetector(75);
  Offer({a.get(), b.get()});
  EXPECT_EQ(OnEvents(), 2) << "one on event per platform entered";
  EXPECT_EQ(detector_->Platform(), b.get());
  EXPECT_EQ(platforms_->Vertical(), (std::vector<QuadRunner*>{a.get(), b.get()}));
  EXPECT_EQ(platforms_->Belongs().size(), 2u);

  // Back across b's left edge in one step, wholly clear of b: it left b, and stands on a again.
  MoveDetector(25);
  Offer({a.get(), b.get()});
  EXPECT_EQ(OffEvents(), 0);
  EXPECT_EQ(detector_->Platform(), a.get());
  EXPECT_EQ(platforms_->Belongs().size(), 1u);

  MoveDetector(-50);
  Offer({a.get(), b.get()});
  EXPECT_EQ(OffEvents(), 1);
  EXPECT_EQ(figure_->AnimationName(), "ProbeOff");
  EXPECT_EQ(detector_->Platform(), nullptr);
  EXPECT_TRUE(platforms_->Vertical().empty());
  EXPECT_TRUE(platforms_->Belongs().empty());
}

TEST_F(CollisionsDetectorTest, LeavingTheFirstOfTwoKeepsTheSecondWithoutAnOffEvent) {
  auto a = MakePlatform(0, 0, 100, 100, "a");
  auto b = MakePlatform(50, 0, 100, 100, "b");
  MoveDetector(25);
  Offer({a.get(), b.get()});
  MoveDetector(75);
  Offer({a.get(), b.get()});
  MoveDetector(125);
  Offer({a.get(), b.get()});
  EXPECT_EQ(OffEvents(), 0);
  EXPECT_EQ(detector_->Platform(), b.get());
  MoveDetector(200);
  Offer({a.get(), b.get()});
  EXPECT_EQ(OnEvents(), 2);
  EXPECT_EQ(OffEvents(), 1);
}

// A platform that moves away leaves the detector with no contact at all: that is a leaving too.
TEST_F(CollisionsDetectorTest, APlatformMovingAwayLeavesWithAnOffEvent) {
  auto a = MakePlatform(0, 0, 100, 100, "a");
  MoveDetector(30);
  Offer({a.get()});
  ASSERT_EQ(OnEvents(), 1);
  a->Move({0, 1000});
  MoveDetector(30);
  Offer({a.get()});
  EXPECT_EQ(OffEvents(), 1);
  EXPECT_EQ(detector_->Platform(), nullptr);
  EXPECT_TRUE(platforms_->Vertical().empty());
  EXPECT_TRUE(platforms_->Belongs().empty());
}

TEST_F(CollisionsDetectorTest, ResetForgetsThePlatformsButKeepsTheBelongList) {
  auto a = MakePlatform(0, 0, 100, 100, "a");
  MoveDetector(30);
  Offer({a.get()});
  platforms_->Reset();
  EXPECT_EQ(detector_->Platform(), nullptr);
  EXPECT_TRUE(platforms_->Vertical().empty());
  EXPECT_EQ(platforms_->Belongs().size(), 1u);
}

}  // namespace
}  // namespace freerun::model_testing
