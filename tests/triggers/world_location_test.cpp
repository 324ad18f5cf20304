// The trigger world of a running level: figures found by name with their nodes, keys, camera flag and
// move, and functions read through it.

#include <gtest/gtest.h>

#include "../level/play_test_support.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "foundation/util/name_hash.h"
#include "level/play/location.h"
#include "trigger_test_support.h"
#include "triggers/world/location_trigger_world.h"

namespace freerun {
namespace {

// Starts a level, wraps its location in a trigger world and checks a figure's answers against the
// model behind it, first by direct calls and then through "?getModel[...]" variables. The model is
// ticked and changed between checks, so the figure has to report current state.
class LocationWorldTest : public play_testing::LevelTest {};

TEST_F(LocationWorldTest, TheLevelsTriggerWorldAnswersForItsFigures) {
  LevelMainController& level = StartLevel("PLAY_FLAT.xml");
  ASSERT_TRUE(level.IsBuilt());
  ModelHuman* runner = level.Location()->GetModelByName("Runner");
  ASSERT_NE(runner, nullptr);
  const ModelNode* followed = nullptr;
  // The lambda captures the pointer by reference, so assigning it later changes what the world
  // sees as followed without building a new world.
  LocationTriggerWorld world(*level.Location(), level.GetRandom(), [&followed] { return followed; });

  EXPECT_EQ(world.FindFigure("Nobody"), nullptr);
  TriggerFigure* figure = world.FindFigure("Runner");
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure, &world.FigureOf(*runner));  // one figure per character, kept
  EXPECT_EQ(figure->Name(), "Runner");
  EXPECT_EQ(figure->AI(), runner->AI());
  EXPECT_FALSE(figure->IsPhysics());

  for (int i = 0; i < 30; ++i) Tick();
  const ModelNode* com = runner->GetNode("COM");
  ASSERT_NE(com, nullptr);
  const auto node = figure->Node("COM");
  ASSERT_TRUE(node);
  EXPECT_EQ(node->X, com->Start->X);
  EXPECT_EQ(node->Y, com->Start->Y);
  // The previous position is compared with the node's End, the current one with its Start.
  EXPECT_EQ(node->PreviousX, com->End->X);
  EXPECT_FALSE(figure->Node("NoSuchNode"));

  ASSERT_NE(runner->Animation(), nullptr);
  EXPECT_EQ(figure->MoveName(), runner->AnimationName());
  EXPECT_EQ(figure->MoveFrame(), runner->CurrentFrame());

  EXPECT_TRUE(figure->IsControlled());
  runner->ControllerKeys().SetEnable(false);
  EXPECT_FALSE(figure->IsControlled());

  // The followed node is still null here, so the runner does not count as followed.
  EXPECT_FALSE(figure->IsCameraFollow());
  followed = runner->ModelObject()->CameraNode().Node;
  ASSERT_NE(followed, nullptr);
  EXPECT_TRUE(figure->IsCameraFollow());
  EXPECT_FALSE(world.FindFigure("Hunter")->IsCameraFollow());

  // Functions read the level through it.
  trigger_testing::FakeScope scope(&world);
  // The name is read as an integer, hence the comparison with its hash.
  EXPECT_EQ(ReadInt(*Variable::createVariable("?getModel[Runner].animationName", "", &scope)),
            NameHash(runner->AnimationName()));
  // The cast drops the fraction: 412.7 would be expected as 412.
  EXPECT_EQ(ReadInt(*Variable::createVariable("?getModel[Runner].worldPositionX", "", &scope)),
            static_cast<int>(com->Start->X));
  EXPECT_EQ(ReadInt(*Variable::createVariable("?getModel[Runner].isCameraFollow", "", &scope)), 1);
}

}  // namespace
}  // namespace freerun
