// The location's step as a figure bound to a moving platform sees it.

#include <gtest/gtest.h>

#include "character/animation/controller_animations.h"
#include "character/input/key_variables.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/play/location.h"
#include "level/runtime/platform_runner.h"
#include "play_test_support.h"

namespace freerun {
namespace {

using play_testing::LevelTest;

class CarryAlongTest : public LevelTest {
 protected:
  // The runner jumps, lands on the (sticky) roof and is bound to it; then one step of the location with the
  // roof moving by `roofMotion`. Returns how far the runner's centre of mass moved in that step.
  Vector3d StepOnTheRoof(const Vector3d& roofMotion, bool stopTheMove) {
    LevelMainController& level = StartLevel("PLAY_FLAT.xml");
    ModelHuman& runner = *level.UserModel();
    for (int i = 0; i < 100; ++i) {
      if (i == 30) level.KeysVariables(KeyVariables(Key::Up));
      Tick();
    }
    EXPECT_TRUE(runner.IsPlay());
    if (stopTheMove) runner.ControllerAnimations()->Stop();
    const Vector3d before = *runner.ModelObject()->CenterOfMassNode()->Start;
    level.Location()->Sets().Platforms.front()->TweenPosition = roofMotion;
    level.Location()->Render();
    const Vector3d moved = *runner.ModelObject()->CenterOfMassNode()->Start - before;
    level_.reset();
    return moved;
  }
};

// The carry-along follows the platform binding, not the move: a figure whose move has stopped while it stands
// bound to a moving roof rides along with the roof exactly as one still playing.
TEST_F(CarryAlongTest, ABoundFigureRidesWithItsPlatformWhetherOrNotAMovePlays) {
  const Vector3d roofMotion(0, -7, 0);
  for (const bool stopTheMove : {false, true}) {
    SCOPED_TRACE(stopTheMove ? "move stopped" : "move playing");
    const Vector3d still = StepOnTheRoof(Vector3d::Zero(), stopTheMove);
    const Vector3d carried = StepOnTheRoof(roofMotion, stopTheMove);
    EXPECT_NEAR(carried.X - still.X, roofMotion.X, 1e-9);
    EXPECT_NEAR(carried.Y - still.Y, roofMotion.Y, 1e-9);
  }
}

}  // namespace
}  // namespace freerun
