// Physics props: where a prop stands, its strike, tumble and end, being carried and reloaded, and, in a
// running level, a runner striking a plain prop but passing an animated one, whose move starts on the step
// after a trigger gives it.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "character/animation/animation_loader.h"
#include "character/animation/animation_reaction.h"
#include "character/animation/controller_animations.h"
#include "character/model/controller_physics.h"
#include "character/model/model_human.h"
#include "character/model/model_line.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/build/primitive_runner.h"
#include "level/play/location.h"
#include "play_test_support.h"
#include "visuals_test_support.h"

namespace freerun {
namespace {

Vector3d PivotOf(const PrimitiveRunner& prop) { return *prop.Model()->Position("NPivot", true); }

// The fixture's model "CRATE" is a 40-unit square whose pivot is its bottom-left corner.
class PropsTest : public testing::VisualsLevelTest {
 protected:
  // A level of one object at (100, 200) holding `content`, over a floor whose top is at y 300.
  Location& Build(const std::string& content) {
    return BuildLocation(
        Level(R"(<Object Factor="1" X="100" Y="200"><Content>)" + content +
              R"(<Platform ClassName="floor" X="-1000" Y="100" Width="3000" Height="50"/></Content></Object>)"));
  }
  PrimitiveRunner& Prop(std::size_t i = 0) { return *location_->Sets().Primitives.at(i); }

  engine::LogCapture log_;
};

TEST_F(PropsTest, APropStandsAtItsObjectPlusItsOffsetWithTheElementsSettings) {
  Build(R"(<Model ClassName="CRATE" X="10" Y="20"/>
           <Model ClassName="CRATE" Type="1" Impuls="45" Sounds="hit||crack"/>)");
  PrimitiveRunner& plain = Prop(0);
  ASSERT_NE(plain.Model(), nullptr);
  EXPECT_TRUE(plain.IsLoaded);
  EXPECT_EQ(PivotOf(plain), Vector3d(110, 220, 0));
  EXPECT_EQ(plain.Position().X, 110);
  EXPECT_EQ(plain.Position().Y, 220);
  // The body's nodes are level coordinates under an object that stays at its layer's origin.
  EXPECT_EQ(plain.EngineObject()->LocalPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(plain.Model()->Layer(), plain.EngineObject());
  EXPECT_EQ(plain.Model()->Type(), ModelType::Primitive);
  EXPECT_FLOAT_EQ(plain.Model()->Impulse, 30);
  EXPECT_TRUE(plain.Sounds.empty());
  EXPECT_TRUE(plain.Model()->IsVisible());
  EXPECT_TRUE(plain.Model()->IsEnabled());

  PrimitiveRunner& animated = Prop(1);
  EXPECT_NE(dynamic_cast<PrimitiveAnimatedRunner*>(&animated), nullptr);
  EXPECT_EQ(animated.Model()->Type(), ModelType::PrimitiveAnimated);
  EXPECT_FLOAT_EQ(animated.Model()->Impulse, 45);
  EXPECT_EQ(animated.Sounds, (std::vector<std::string>{"hit", "crack"}));
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(PropsTest, APropWhoseModelCannotBeReadHasNoBodyAndTheLevelStillPlays) {
  Location& location = Build(R"(<Model ClassName="NO_SUCH_MODEL"/>)");
  EXPECT_EQ(log_.Count(engine::LogLevel::Error, "Models/NO_SUCH_MODEL.xml"), 1);
  EXPECT_EQ(Prop().Model(), nullptr);
  EXPECT_FALSE(Prop().IsLoaded);
  EXPECT_FALSE(Prop().IsStrike());
  // The level lists the file it lacks, for the programs that refuse to play it.
  ASSERT_EQ(location.Sets().FileFaults().size(), 1u);
  EXPECT_EQ(location.Sets().FileFaults()[0].Text(),
            "\"Models/NO_SUCH_MODEL.xml\" is missing: the model of the prop \"NO_SUCH_MODEL\"");
  location.Render();
  location.Reload();
}

TEST_F(PropsTest, AStruckPropTumblesAndVanishesAfterItsStepsAndAReloadRestoresIt) {
  Location& location = Build(R"(<Model ClassName="CRATE" X="0" Y="50" Sounds="crate_hit"/>)");
  PrimitiveRunner& crate = Prop();
  const Vector3d start = PivotOf(crate);
  for (int i = 0; i < 30; ++i) location.Render();
  EXPECT_EQ(PivotOf(crate), start) << "a prop nobody struck stands still";
  EXPECT_FALSE(crate.Model()->IsPhysics());

  ModelLine& side = *crate.Model()->ModelObject()->GetEdge("ESide1");
  crate.Model()->Strike(side, Vector3d(120, 250, 0), Vector3d(0.2, -0.1, 0));
  EXPECT_TRUE(crate.IsStrike());
  EXPECT_EQ(step_.played, std::vector<std::string>{"crate_hit"});
  // The step of the strike, then 149 more.
  for (int i = 0; i < 150; ++i) location.Render();
  EXPECT_TRUE(crate.Model()->IsVisible());
  EXPECT_TRUE(crate.Model()->IsPhysics());
  // It fell the 50 units onto the floor (top y 300) and lies on it, pushed out to within a unit or two.
  double lowest = -1e9;
  for (const ModelNode* node : crate.Model()->ModelObject()->NodesAll()) lowest = std::max(lowest, node->Start->Y);
  EXPECT_NEAR(lowest, 300, 2);
  location.Render();
  EXPECT_FALSE(crate.Model()->IsVisible()) << "gone 150 steps after the strike";
  EXPECT_FALSE(crate.Model()->IsPhysics());

  location.Reload();
  EXPECT_FALSE(crate.IsStrike());
  EXPECT_TRUE(crate.Model()->IsVisible());
  EXPECT_FALSE(crate.Model()->IsPhysics());
  EXPECT_EQ(PivotOf(crate), start);
  EXPECT_EQ(*crate.Model()->Position("NCorner2", true), start + Vector3d(40, -40, 0)) << "in its file pose";
}

TEST_F(PropsTest, AStrikeIsMultipliedByTheImpulseAndPlaysOneOfTheSounds) {
  Build(R"(<Model ClassName="CRATE" Impuls="30" Sounds="crate_hit|crate_break"/>
           <Model ClassName="CRATE" Impuls="60"/>)");
  std::vector<Vector3d> moved;
  for (std::size_t i = 0; i < 2; ++i) {
    PrimitiveRunner& crate = Prop(i);
    ModelNode& corner = *crate.Model()->ModelObject()->GetNode("NCorner1");
    const Vector3d before = *corner.Start;
    ModelLine& side = *crate.Model()->ModelObject()->GetEdge("ESide2");
    // At the line's start, so the whole push goes to NCorner1.
    crate.Model()->Strike(side, *side.Start->Start, Vector3d(0.5, -0.25, 0));
    moved.push_back(*corner.Start - before);
  }
  // Weight 2: 0.5 x 30 / 2 and 0.5 x 60 / 2.
  EXPECT_NEAR(moved[0].X, 7.5, 1e-9);
  EXPECT_NEAR(moved[0].Y, -3.75, 1e-9);
  EXPECT_NEAR(moved[1].X, 15, 1e-9);
  ASSERT_EQ(step_.played.size(), 1u) << "a prop without sounds strikes silently";
  EXPECT_TRUE(step_.played[0] == "crate_hit" || step_.played[0] == "crate_break") << step_.played[0];
}

TEST_F(PropsTest, AMovingObjectCarriesThePropByEachStepsOffsetAndAResetPutsItBack) {
  Build(R"(<Model ClassName="CRATE" X="10" Y="20"/>)");
  PrimitiveRunner& crate = Prop();
  for (int i = 0; i < 3; ++i) crate.UpdatePosition({5, -2});
  EXPECT_EQ(PivotOf(crate), Vector3d(125, 214, 0));
  EXPECT_EQ(crate.Position().X, 125);
  EXPECT_EQ(crate.TweenPosition, Vector3d(5, -2, 0));
  EXPECT_EQ(crate.EngineObject()->LocalPosition(), (engine::Vec3{0, 0, 0}));
  crate.Reset();
  EXPECT_EQ(PivotOf(crate), Vector3d(110, 220, 0));
  EXPECT_EQ(crate.Position().X, 110);
  EXPECT_EQ(crate.TweenPosition, Vector3d::Zero());
}

// --- In a running level ---------------------------------------------------------------------------------

class PropsLevelTest : public play_testing::LevelTest {
 protected:
  std::string ContentFixture() const override { return "props"; }
};

TEST_F(PropsLevelTest, TheRunnerStrikesAPlainPropButPassesThroughAnAnimatedOne) {
  LevelMainController& level = StartLevel("PROPS_RUN.xml");
  ASSERT_TRUE(level.IsBuilt());
  ModelHuman& runner = *level.UserModel();
  auto* mannequin = dynamic_cast<PrimitiveAnimatedRunner*>(level.Location()->Sets().Primitives.at(0));
  PrimitiveRunner& crate = *level.Location()->Sets().Primitives.at(1);
  ASSERT_NE(mannequin, nullptr);
  const Vector3d mannequinAt = *mannequin->Model()->Position("NPivot", true);

  int strikeStep = -1;
  for (int step = 0; step < 600 && strikeStep < 0; ++step) {
    Tick();
    if (crate.IsStrike()) {
      strikeStep = step;
      break;
    }
    ASSERT_NE(runner.AnimationName(), "Climb") << "an animated prop offers no collision at step " << step;
    ASSERT_NE(runner.AnimationName(), "Slide") << "nothing struck yet at step " << step;
  }
  ASSERT_GE(strikeStep, 0) << "the runner never reached the crate";
  EXPECT_GT(runner.Position("COM", true)->X, 950);
  EXPECT_FALSE(mannequin->IsStrike());
  EXPECT_EQ(*mannequin->Model()->Position("NPivot", true), mannequinAt);
  // The crate's kind picked the runner's reaction to a struck prop, in the step of the strike.
  EXPECT_EQ(runner.AnimationName(), "Slide");
  ASSERT_FALSE(services_.soundsOnce.empty());
  const std::string sound = services_.soundsOnce.back();
  EXPECT_TRUE(sound == "crate_hit" || sound == "crate_break") << sound;

  for (int i = 0; i < 149; ++i) Tick();
  EXPECT_TRUE(crate.Model()->IsVisible());
  Tick();
  EXPECT_FALSE(crate.Model()->IsVisible());

  level.Reload();
  EXPECT_FALSE(crate.IsStrike());
  EXPECT_TRUE(crate.Model()->IsVisible());
  EXPECT_EQ(*crate.Model()->Position("NPivot", true), Vector3d(1000, 600, 0));
}

TEST_F(PropsLevelTest, AnAnimatedPropStartsItsMoveOnTheStepAfterItIsGiven) {
  LevelMainController& level = StartLevel("PROPS_RUN.xml");
  auto* mannequin = dynamic_cast<PrimitiveAnimatedRunner*>(level.Location()->Sets().Primitives.at(0));
  ASSERT_NE(mannequin, nullptr);
  const std::vector<std::string> parts{"JumpOff", "2"};
  const std::shared_ptr<const AnimationReaction> reaction = AnimationLoader::ParseReaction(parts);
  mannequin->PlayReaction(reaction);
  EXPECT_FALSE(mannequin->ControllerAnimation()->IsPlay());
  Tick();
  EXPECT_TRUE(mannequin->ControllerAnimation()->IsPlay());
  EXPECT_EQ(mannequin->ControllerAnimation()->Name(), "JumpOff");
  EXPECT_EQ(mannequin->WaitingReaction(), nullptr);
  Tick();
  EXPECT_EQ(mannequin->ControllerAnimation()->CurrentFrame(), 2);

  // A move given but not yet started does not survive a reload, nor does the one playing.
  mannequin->PlayReaction(reaction);
  level.Reload();
  EXPECT_EQ(mannequin->WaitingReaction(), nullptr);
  EXPECT_FALSE(mannequin->ControllerAnimation()->IsPlay());
  Tick();
  EXPECT_FALSE(mannequin->ControllerAnimation()->IsPlay());
}

}  // namespace
}  // namespace freerun
