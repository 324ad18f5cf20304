// One physics step of a skeleton: gravity, the relaxation sweep, cloth, fixed nodes and rag-doll pinning.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "character/model/controller_physics.h"
#include "character/model/model_object.h"
#include "engine/log.h"
#include "model_test_support.h"

namespace freerun {
namespace {

using testing::LoadFixtureModel;

struct Snapshot {
  std::vector<Vector3d> start;
  std::vector<Vector3d> end;
};

Snapshot Take(const ModelObject& model) {
  Snapshot s;
  for (const ModelNode* n : model.NodesAll()) {
    s.start.push_back(*n->Start);
    s.end.push_back(*n->End);
  }
  return s;
}

TEST(ControllerPhysicsGravity, IsTheWidenedFloatDividedBySlowMotion) {
  EXPECT_EQ(ControllerPhysics::Gravity(1), 0.4000000059604645);
  EXPECT_EQ(ControllerPhysics::Gravity(10), 0.4000000059604645 / 10);
}

TEST(ControllerPhysicsTimeStep, ARagDollsFreeNodesAtRestFallByGravity) {
  for (const float slowModeFrames : {1.0f, 10.0f}) {
    auto model = LoadFixtureModel({"physics"});
    ASSERT_NE(model, nullptr);
    ControllerPhysics physics(*model);
    physics.Start();
    const Snapshot before = Take(*model);
    physics.TimeStep(slowModeFrames);
    for (std::size_t i = 0; i < before.start.size(); ++i) {
      const ModelNode& n = *model->NodesAll()[i];
      const double fall = n.IsFixed ? 0 : 0.4000000059604645 / slowModeFrames;
      EXPECT_EQ(n.Start->X, before.start[i].X) << n.Name();
      EXPECT_EQ(n.Start->Y, before.start[i].Y + fall) << n.Name() << " slow " << slowModeFrames;
      EXPECT_EQ(*n.End, before.start[i]) << n.Name();
    }
  }
}

TEST(ControllerPhysicsTimeStep, KeepsVelocityAndAddsGravity) {
  auto model = LoadFixtureModel({"physics"});
  ASSERT_NE(model, nullptr);
  ControllerPhysics physics(*model);
  physics.Start();
  ModelNode& light = *model->GetNode("NLight");
  light.PositionEnd(-3, 2, 0);  // velocity (3, -2) from the start (0, 0)
  physics.TimeStep(1);
  EXPECT_EQ(*light.Start, Vector3d(3, -2 + 0.4000000059604645, 0));
  EXPECT_EQ(*light.End, Vector3d(0, 0, 0));
}

TEST(ControllerPhysicsIterative, OneSweepRelaxesAboutTheMassWeightedCentre) {
  auto model = LoadFixtureModel({"physics"});
  ASSERT_NE(model, nullptr);
  ControllerPhysics physics(*model);
  physics.Start();
  ModelNode& light = *model->GetNode("NLight");  // x 0, weight 1
  ModelNode& heavy = *model->GetNode("NHeavy");  // x 120, weight 3
  const ModelLine& line = *model->GetEdge("EStretched");

  physics.Iterative();
  // The light end moves about the centre 90 to 15, then the heavy one about the new centre 93.75.
  EXPECT_DOUBLE_EQ(light.Start->X, 15);
  EXPECT_DOUBLE_EQ(heavy.Start->X, 118.75);
  EXPECT_DOUBLE_EQ(line.RealLength(), 103.75);
  // Previous positions are left for the next Verlet step to see the correction as velocity.
  EXPECT_EQ(*light.End, Vector3d(0, 0, 0));

  // The untouched lines of the fixture are at rest and stay so.
  EXPECT_DOUBLE_EQ(model->GetEdge("EFree")->RealLength(), 100);
  EXPECT_DOUBLE_EQ(model->GetEdge("EHalfPinned")->RealLength(), 100);

  double previous = line.RealLength() - 100;
  for (int sweep = 0; sweep < 30; ++sweep) {
    physics.Iterative();
    const double error = line.RealLength() - 100;
    EXPECT_LE(std::abs(error), std::abs(previous));
    previous = error;
  }
  EXPECT_NEAR(line.RealLength(), 100, 1e-6);
}

TEST(ControllerPhysicsIterative, FixedEndsNeverMove) {
  auto model = LoadFixtureModel({"physics"});
  ASSERT_NE(model, nullptr);
  ControllerPhysics physics(*model);
  physics.Start();
  ModelNode& pinned = *model->GetNode("NPinned");
  ModelNode& loose = *model->GetNode("NLoose");
  loose.PositionStart(*loose.Start + Vector3d(50, 0, 0));
  loose.EndAssignStart();
  const Vector3d pinnedAt = *pinned.Start;
  for (int step = 0; step < 200; ++step) physics.Render(1);
  EXPECT_EQ(*pinned.Start, pinnedAt);
  EXPECT_EQ(*model->GetNode("NBoltA")->Start, model->GetNode("NBoltA")->DefaultPosition());
  EXPECT_EQ(*model->GetNode("NBoltB")->Start, model->GetNode("NBoltB")->DefaultPosition());
  // The loose end swings under the pin, its rope stretched a little: the pin's weight takes a third of
  // each correction although the pin never moves.
  EXPECT_NEAR(model->GetEdge("EHalfPinned")->RealLength(), 100, 3.0);
  EXPECT_GT(loose.Start->Y, pinnedAt.Y);
}

TEST(ControllerPhysicsRender, AnAnimatedBodyWithoutClothMovesNothing) {
  auto model = LoadFixtureModel({"body"});
  ASSERT_NE(model, nullptr);
  ControllerPhysics physics(*model);
  // Stretch a line and give a node velocity: neither may be acted on while the animation drives.
  ModelNode& toe = *model->GetNode("NToe_1");
  toe.PositionStart(40, 3, 0);
  const Snapshot before = Take(*model);
  for (int step = 0; step < 5; ++step) physics.Render(1);
  const Snapshot after = Take(*model);
  EXPECT_EQ(after.start, before.start);
  EXPECT_EQ(after.end, before.end);
}

TEST(ControllerPhysicsRender, AnAnimatedBodyMovesOnlyItsCloth) {
  auto model = LoadFixtureModel({"body", "addon"});
  ASSERT_NE(model, nullptr);
  ControllerPhysics physics(*model);
  const Snapshot before = Take(*model);
  ModelNode& scarf = *model->GetNode("NScarf");
  for (int step = 0; step < 300; ++step) physics.Render(1);
  for (std::size_t i = 0; i < before.start.size(); ++i) {
    const ModelNode& n = *model->NodesAll()[i];
    if (&n == &scarf || n.MacroNode) continue;
    EXPECT_EQ(*n.Start, before.start[i]) << n.Name();
  }
  // The scarf started above the pivot and now hangs below it, held near its rest length.
  const ModelNode& pivot = *model->PivotNode();
  EXPECT_GT(scarf.Start->Y, pivot.Start->Y);
  EXPECT_NEAR(model->GetEdge("EScarf")->RealLength(), model->GetEdge("EScarf")->Length, 0.5);
}

TEST(ControllerPhysicsRender, ClothWithFullAttenuationOnlyFallsByGravity) {
  auto model = LoadFixtureModel({"physics"});
  ASSERT_NE(model, nullptr);
  ControllerPhysics physics(*model);
  ModelNode& flag = *model->GetNode("NFlag");
  flag.PositionEnd(*flag.Start - Vector3d(7, -5, 0));
  for (int step = 1; step <= 3; ++step) {
    const Vector3d at = *flag.Start;
    physics.Render(1);
    EXPECT_EQ(flag.Start->X, at.X) << "step " << step;
    EXPECT_EQ(flag.Start->Y, at.Y + 0.4000000059604645) << "step " << step;
  }
  // Nothing else of the fixture is cloth, so nothing else moved.
  EXPECT_EQ(*model->GetNode("NLight")->Start, model->GetNode("NLight")->DefaultPosition());
}

TEST(ControllerPhysicsRender, ARagDollPinsCameraDetectorsAndCentreOfMassToThePivot) {
  auto model = LoadFixtureModel({"body"});
  ASSERT_NE(model, nullptr);
  ControllerPhysics physics(*model);
  physics.Start();
  ASSERT_TRUE(physics.IsPhysics());
  physics.Render(1);
  const ModelNode& pivot = *model->PivotNode();
  for (const char* name : {"DetectorH", "DetectorV", "Camera", "COM"}) {
    const ModelNode& n = *model->GetNode(name);
    EXPECT_EQ(*n.Start, *pivot.Start + Vector3d(-1, -1, 0)) << name;
    EXPECT_EQ(*n.End, *pivot.End + Vector3d(-1, -1, 0)) << name;
  }
  physics.Stop();
  EXPECT_FALSE(physics.IsPhysics());
}

TEST(ControllerPhysicsRender, LinesWithoutMassOrLengthStayFinite) {
  engine::LogCapture log;
  auto model = LoadFixtureModel({"degenerate"});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(log.Warnings(), 2);
  EXPECT_TRUE(log.Contains("EGhost"));
  EXPECT_TRUE(log.Contains("EPoint"));

  const ModelLine& ghost = *model->GetEdge("EGhost");
  EXPECT_TRUE(std::isfinite(ghost.Mass));
  const ModelLine& point = *model->GetEdge("EPoint");
  const Vector3d p(3, 4, 0);
  EXPECT_EQ(point.Iterative(p), p);

  ControllerPhysics physics(*model);
  physics.Start();
  for (int step = 0; step < 100; ++step) physics.Render(1);
  for (const ModelNode* n : model->NodesAll()) {
    EXPECT_TRUE(std::isfinite(n->Start->X) && std::isfinite(n->Start->Y)) << n->Name();
  }
  // The weightless pair relaxes about its midpoint to its rest length.
  EXPECT_NEAR(ghost.RealLength(), 10, 1e-9);
}

}  // namespace
}  // namespace freerun
