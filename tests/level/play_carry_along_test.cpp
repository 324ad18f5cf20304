// The location's step as a figure on a moving platform sees it: carried along while bound to it, left to its
// own moves while not.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "character/animation/controller_animations.h"
#include "character/input/key_variables.h"
#include "character/model/detector_line.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/build/object_runner.h"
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

// A roof that its object's transformation moves under the runner (PLAY_ROOF_MOVES.xml), against the same run
// on the roof at rest. Only a landing binds the runner to the roof (the detector reaction that starts the
// landing): a runner that started on the roof and never landed on it is not carried, so a rising roof comes up
// through its feet (it stands on that roof, whose collisions its run spares) and a sinking one leaves it to its
// moves, which fall when its feet leave the roof while it runs, and play on when that happens during the start
// move, which has no reaction to it. A runner that landed on the roof rides with it, both ways.
class MovingRoofTest : public LevelTest {
 protected:
  enum class Outcome { RunsOnAsOnTheRoofAtRest, Falls, RidesWithTheRoof };
  struct Case {
    const char* name;
    bool landFirst;      // jump at step 30 and land on the roof
    int roofStartsAt;    // the step after which the roof's transformation starts
    const char* motion;  // the transformation
    int steps;           // steps watched once the roof starts
    Outcome outcome;
  };
  struct Run {
    std::string moveWhenTheRoofStarts;
    std::vector<Vector3d> centreOfMass;
    std::vector<double> roofOffset;  // how far the roof has moved down
    std::vector<std::string> move;
    bool died = false;
    bool standsOnTheRoof = false;  // at the end, the horizontal detector's platform
  };

  Run Play(const Case& c, bool moveTheRoof) {
    LevelMainController& level = StartLevel("PLAY_ROOF_MOVES.xml");
    EXPECT_TRUE(level.IsBuilt());
    ModelHuman& runner = *level.UserModel();
    for (int step = 1; step <= c.roofStartsAt; ++step) {
      if (c.landFirst && step == 30) level.KeysVariables(KeyVariables(Key::Up));
      Tick();
    }
    Run run;
    PlatformRunner& roof = *level.Location()->Sets().Platforms.front();
    const double roofTop = roof.Position().Y;
    run.moveWhenTheRoofStarts = runner.AnimationName();
    if (moveTheRoof) {
      EXPECT_GT(level.Location()->Sets().Objects.front()->RunTranformation(c.motion), 0);
    }
    for (int step = 1; step <= c.steps; ++step) {
      Tick();
      run.centreOfMass.push_back(*runner.ModelObject()->CenterOfMassNode()->Start);
      run.roofOffset.push_back(roof.Position().Y - roofTop);
      run.move.push_back(runner.AnimationName());
    }
    run.died = level.IsDeath();
    run.standsOnTheRoof = runner.ModelObject()->DetectorHorizontalLine()->Platform() == &roof;
    level_.reset();
    return run;
  }
};

TEST_F(MovingRoofTest, ARunnerIsCarriedByTheRoofItLandedOnAndByNoOther) {
  const Case cases[] = {
      {"started on it, the roof sinks during the start move", false, 1, "Sink", 600, Outcome::RunsOnAsOnTheRoofAtRest},
      {"started on it, the roof sinks while it runs", false, 100, "Sink", 20, Outcome::Falls},
      {"started on it, the roof rises while it runs", false, 100, "Rise", 101, Outcome::RunsOnAsOnTheRoofAtRest},
      {"landed on it, the roof sinks", true, 100, "Sink", 600, Outcome::RidesWithTheRoof},
      {"landed on it, the roof rises", true, 100, "Rise", 101, Outcome::RidesWithTheRoof},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Run still = Play(c, false);
    const Run moved = Play(c, true);
    ASSERT_EQ(moved.centreOfMass.size(), still.centreOfMass.size());
    EXPECT_EQ(moved.moveWhenTheRoofStarts, c.roofStartsAt == 1 ? "JumpOff" : "Run");
    EXPECT_NE(moved.roofOffset.back(), 0);
    switch (c.outcome) {
      case Outcome::RunsOnAsOnTheRoofAtRest:
        EXPECT_EQ(moved.centreOfMass, still.centreOfMass);
        EXPECT_FALSE(moved.died);
        // Its feet left the sinking roof; the rising one it stands on still.
        EXPECT_EQ(moved.standsOnTheRoof, moved.roofOffset.back() < 0);
        break;
      case Outcome::Falls:
        EXPECT_EQ(moved.move.front(), "Fall");
        EXPECT_FALSE(moved.standsOnTheRoof);
        EXPECT_GT(moved.centreOfMass.back().Y, still.centreOfMass.back().Y + 20);
        break;
      case Outcome::RidesWithTheRoof: {
        // The run at rest shifted by the roof's motion, step for step.
        std::size_t departs = 0;
        while (departs < still.centreOfMass.size() &&
               std::abs(moved.centreOfMass[departs].X - still.centreOfMass[departs].X) < 1e-6 &&
               std::abs(moved.centreOfMass[departs].Y - still.centreOfMass[departs].Y - moved.roofOffset[departs]) <
                   1e-6) {
          ++departs;
        }
        EXPECT_EQ(departs, still.centreOfMass.size()) << "the runner leaves the roof's motion at step " << departs + 1;
        EXPECT_FALSE(moved.died);
        EXPECT_TRUE(moved.standsOnTheRoof);
        break;
      }
    }
  }
}

}  // namespace
}  // namespace freerun
