// The game's own model files: the body binds every node the game needs, its lines are at rest in the
// file pose, skin and gear add to it as intended, and it falls as a rag doll without breaking.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "character/model/controller_physics.h"
#include "character/model/controller_strike.h"
#include "character/model/model_object.h"
#include "engine/log.h"
#include "model_test_support.h"

namespace freerun {
namespace {

using testing::LoadContentModel;

TEST(ModelContentBody, LoadsCleanlyWithEveryNodeTheGameBinds) {
  engine::LogCapture log;
  auto model = LoadContentModel({"0", "1.xml"});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(log.Errors(), 0);
  EXPECT_EQ(log.Warnings(), 0);

  for (const char* name : {"NPivot", "COM", "Camera", "DetectorH", "DetectorV", "NNeck", "NToe_1", "NToe_2",
                           "NHeel_1", "NHeel_2", "NKnee_1", "NKnee_2", "NElbow_1", "NElbow_2", "NKnuckles_1",
                           "NKnuckles_2"}) {
    EXPECT_NE(model->GetNode(name), nullptr) << name;
  }
  EXPECT_NE(model->DetectorHorizontalLine(), nullptr);
  EXPECT_NE(model->DetectorVerticalLine(), nullptr);
  EXPECT_NE(model->CameraNode().Node, nullptr);
  EXPECT_EQ(model->CenterOfMassNode()->Type, "CenterOfMass");
  EXPECT_NE(model->Renders()[0]->GetCapsule("EChest"), nullptr);
  EXPECT_EQ(model->BothNodeList().size(), 10u);
  for (const auto& pair : model->BothNodeList()) {
    EXPECT_EQ(model->GetNode(pair[0])->BothName(), model->GetNode(pair[1])->BothName());
  }
}

TEST(ModelContentBody, EveryLineIsAtRestInTheFilePose) {
  auto model = LoadContentModel({"0", "GEAR_SCARF"});
  ASSERT_NE(model, nullptr);
  ASSERT_FALSE(model->EdgesAll().empty());
  for (const ModelLine* line : model->EdgesAll()) {
    EXPECT_NEAR(line->Length, line->RealLength(), 1e-6) << line->Name();
    EXPECT_GT(line->Start->Weight + line->End->Weight, 0) << line->Name();
  }
}

TEST(ModelContentBody, StandsAboutOneHundredEightyTallOnTheOrigin) {
  auto model = LoadContentModel({"0", "1"});
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->GetNode("NHeel_1")->Start->Y, 0);
  EXPECT_EQ(model->GetNode("NHeel_2")->Start->Y, 0);
  // The top of the head is the crown plus its capsule's radius (y-down, so the smallest y).
  const ModelLine* skull = nullptr;
  for (const auto& render : model->Renders()) {
    if (!skull) skull = render->GetCapsule("ESkull");
  }
  ASSERT_NE(skull, nullptr);
  const double top = -(skull->End->Start->Y - skull->Stroke);
  EXPECT_NEAR(top, 180, 3);
  EXPECT_NEAR(model->PivotNode()->Start->X, 0, 1e-9);
}

TEST(ModelContentBody, SkinAndGearAddOnlyWhatTheyShould) {
  auto body = LoadContentModel({"0"});
  auto skinned = LoadContentModel({"0", "1.xml"});
  auto geared = LoadContentModel({"0", "1.xml", "GEAR_SCARF.xml"});
  ASSERT_NE(body, nullptr);
  ASSERT_NE(skinned, nullptr);
  ASSERT_NE(geared, nullptr);
  // The skin draws: no new nodes or lines.
  EXPECT_EQ(skinned->NodesAll().size(), body->NodesAll().size());
  EXPECT_EQ(skinned->EdgesAll().size(), body->EdgesAll().size());
  EXPECT_GT(skinned->Capsules().size(), body->Capsules().size());
  // The body itself has no cloth; the scarf brings cloth nodes and their lines to the body.
  EXPECT_TRUE(body->EdgesPhysic().empty());
  ASSERT_GT(geared->NodesAll().size(), body->NodesAll().size());
  for (std::size_t i = body->NodesAll().size(); i < geared->NodesAll().size(); ++i) {
    const ModelNode& n = *geared->NodesAll()[i];
    EXPECT_TRUE(n.IsPhysics) << n.Name();
    EXPECT_GT(n.Attenuation, 0) << n.Name();
  }
  EXPECT_FALSE(geared->EdgesPhysic().empty());
  EXPECT_EQ(geared->EdgesPhysic().size(), geared->EdgesAll().size() - body->EdgesAll().size());
}

TEST(ModelContentProp, TheBoxIsFourCornersBracedByDiagonals) {
  auto box = LoadContentModel({"PROP_BOX.xml"});
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->NodesAll().size(), 4u);
  EXPECT_EQ(box->EdgesAll().size(), 6u);
  EXPECT_NE(box->PivotNode(), nullptr);
  for (const ModelLine* line : box->EdgesAll()) EXPECT_NEAR(line->Length, line->RealLength(), 1e-6);

  // A struck box tumbles and keeps its shape.
  ControllerPhysics physics(*box);
  ControllerStrike strike(*box);
  physics.Start();
  const ModelLine& side = *box->EdgesAll()[0];
  strike.Striking(side, side.Center(), Vector3d(30, -20, 0), 1);
  for (int step = 0; step < 150; ++step) physics.Render(1);
  for (const ModelLine* line : box->EdgesAll()) EXPECT_NEAR(line->RealLength(), line->Length, 2) << line->Name();
}

TEST(ModelContentBody, ARagDollFallsForTenThousandStepsWithoutBreaking) {
  auto model = LoadContentModel({"0", "1"});
  ASSERT_NE(model, nullptr);
  ControllerPhysics physics(*model);
  ControllerStrike strike(*model);
  physics.Start();
  // A kick to the chest sets it tumbling.
  const ModelLine& chest = *model->GetEdge("EChest");
  strike.Striking(chest, chest.Center(), Vector3d(60, -40, 0), 1);

  const double startY = model->PivotNode()->Start->Y;
  double worstStretch = 0;
  for (int step = 1; step <= 10000; ++step) {
    physics.Render(1);
    for (const ModelNode* n : model->NodesAll()) {
      ASSERT_TRUE(std::isfinite(n->Start->X) && std::isfinite(n->Start->Y) && std::isfinite(n->End->Y))
          << n->Name() << " at step " << step;
    }
    // The kick jolts the body for its first second; after that one sweep per step holds every line.
    if (step < 60) continue;
    for (const ModelLine* line : model->EdgesAll()) {
      worstStretch = std::max(worstStretch, std::abs(line->RealLength() - line->Length) / line->Length);
    }
  }
  EXPECT_LT(worstStretch, 0.25);
  EXPECT_GT(model->PivotNode()->Start->Y, startY + 1e6);
}

}  // namespace
}  // namespace freerun
