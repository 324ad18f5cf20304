/*
 * Drives a figure's effects controller through its calls and reads back the sprites it owns:
 * sparks at the fists, an explosion, a flash and paralysis sparks. Each test makes a controller
 * over a skeleton loaded from content, moves joints by hand, then starts an effect. From there two
 * clocks matter: Render carries joint positions over to the sprites, while engine frames advance
 * their animations until they hide. The later tests deal with ownership, since sprites can hang
 * under a layer that is destroyed before or after the controller.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "../engine/engine_fixture.h"
#include "character/controllers/controller_model_effect.h"
#include "character/model/model_node.h"
#include "engine/log.h"
#include "foundation/util/random.h"
#include "model_test_support.h"

namespace freerun {
namespace {

class ModelEffectTest : public engine::testing::EngineTest {
 protected:
  // EXPECT rather than ASSERT, because GoogleTest's fatal assertions return from the function and
  // so cannot be used in a constructor.
  ModelEffectTest() : body(testing::LoadContentModel({"0"})) { EXPECT_NE(body, nullptr); }

  // The controller gets a raw pointer to the body, so it must not outlive the fixture; a local in
  // the test body meets this. The flag picks the set of sprites: true gives the flash, false the
  // fist sparks.
  std::unique_ptr<ControllerModelEffect> Make(bool isSelf) {
    return std::make_unique<ControllerModelEffect>(body.get(), isSelf, random);
  }
  ModelNode& Node(std::string_view name) { return *body->GetNode(name); }
  void Place(std::string_view name, double x, double y) { Node(name).PositionStart(x, y, 0); }
  static engine::Vec3 Local(const EffectSprite& sprite) { return sprite.GetObject().LocalPosition(); }
  // A null sprite counts as not shown, so a test that expects a hidden sprite checks separately
  // that it exists.
  static bool Shown(const EffectSprite* sprite) { return sprite && sprite->GetObject().ActiveSelf(); }

  std::unique_ptr<ModelObject> body;
  // The fixed seed makes runs repeatable, and a copy of the generator can foretell the angles the
  // controller will draw.
  Random random{7};
};

TEST_F(ModelEffectTest, ABotHasFistSparksAndNoFlash) {
  auto effects = Make(false);
  ASSERT_EQ(effects->TaserEffects().size(), 2u);
  // The order of the pairs is part of what is checked: index 0 belongs to NKnuckles_1 and index 1
  // to NKnuckles_2. The bindings refer into the controller's own list.
  const auto& [rightNode, right] = effects->TaserEffects()[0];
  const auto& [leftNode, left] = effects->TaserEffects()[1];
  EXPECT_EQ(right->GetObject().Name(), "Taser 1");
  EXPECT_EQ(rightNode, &Node("NKnuckles_1"));
  EXPECT_EQ(left->GetObject().Name(), "Taser 2");
  EXPECT_EQ(leftNode, &Node("NKnuckles_2"));
  EXPECT_EQ(right->Atlas(), "LevelContent/TextureAtlas/Hands");
  EXPECT_FALSE(Shown(right.Get()));
  EXPECT_EQ(effects->AntibotEffect(), nullptr);

  engine::LogCapture logs;
  effects->RunAntibotEffect();
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Run antibot but effect null"), 1);
}

TEST_F(ModelEffectTest, ThePlayerHasTheFlashAndNoFistSparks) {
  auto effects = Make(true);
  EXPECT_TRUE(effects->TaserEffects().empty());
  ASSERT_NE(effects->AntibotEffect(), nullptr);
  EXPECT_EQ(effects->AntibotEffect()->GetObject().Name(), "AntibotEffect");
  EXPECT_EQ(effects->AntibotEffect()->Atlas(), "LevelContent/TextureAtlas/antibot_v2");
  EXPECT_FALSE(Shown(effects->AntibotEffect()));
}

TEST_F(ModelEffectTest, EveryoneHasAHiddenDoubleSizeExplosion) {
  for (bool isSelf : {false, true}) {
    auto effects = Make(isSelf);
    EffectSprite* explosion = effects->TaserExplosionEffect();
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->GetObject().Name(), "Taser Explosion");
    EXPECT_EQ(explosion->Atlas(), "LevelContent/TextureAtlas/Explosive");
    EXPECT_EQ(explosion->GetObject().LocalScale(), (engine::Vec2{2, 2}));
    EXPECT_FALSE(Shown(explosion));
  }
}

TEST_F(ModelEffectTest, FistSparksFollowTheKnucklesWhileChargingAndVanishWhenItStops) {
  auto effects = Make(false);
  EffectSprite& right = *effects->TaserEffects()[0].second.Get();
  // A depth of its own, unlike the joint's 0, shows that following a joint changes x and y and
  // leaves z at -4.
  right.GetObject().SetLocalPosition({0, 0, -4});
  effects->RunTaserEffect();
  EXPECT_TRUE(effects->IsTaserEffectActive());
  EXPECT_TRUE(Shown(&right));
  EXPECT_TRUE(right.IsWork());

  Place("NKnuckles_1", 12.5, -30.25);
  effects->Render();
  EXPECT_EQ(Local(right), (engine::Vec3{12.5f, -30.25f, -4}));

  // They keep animating while charging although every step marks them running.
  for (int i = 0; i < 20; ++i) {
    effects->Render();
    Frame();
  }
  // If Render restarted a running animation, the twenty rounds above would keep pulling it back to
  // its first frame.
  EXPECT_GT(right.ShownFrame(), 0);

  effects->StopTaserEffect();
  EXPECT_FALSE(effects->IsTaserEffectActive());
  EXPECT_FALSE(Shown(&right));
  // The joint moves after the stop, so the unchanged position below proves that Render no longer
  // carries stopped sparks along.
  Place("NKnuckles_1", 99, 99);
  effects->Render();
  EXPECT_EQ(Local(right), (engine::Vec3{12.5f, -30.25f, -4}));
}

TEST_F(ModelEffectTest, TheExplosionBurstsAtTheCentreOfMassAndHidesAfterOneLoop) {
  auto effects = Make(false);
  EffectSprite& explosion = *effects->TaserExplosionEffect();
  explosion.GetObject().SetLocalPosition({0, 0, -2});
  Place("COM", 40, 60);
  effects->RunTaserExplosion();
  EXPECT_TRUE(Shown(&explosion));
  // The place is taken from the COM node when the explosion starts, with no Render needed, and the
  // sprite's depth of -2 is kept.
  EXPECT_EQ(Local(explosion), (engine::Vec3{40, 60, -2}));
  Frames(5);
  EXPECT_TRUE(Shown(&explosion));
  Frames(10);  // 16 frames at 100 per second take under a quarter of a second
  EXPECT_FALSE(Shown(&explosion));
}

TEST_F(ModelEffectTest, TheFlashRewindsEachTimeItRuns) {
  auto effects = Make(true);
  EffectSprite& flash = *effects->AntibotEffect();
  effects->RunAntibotEffect();
  Frames(3);
  // The flash has to be past its first frame here, or the check for 0 after the second run would
  // prove nothing.
  ASSERT_GT(flash.ShownFrame(), 0);
  effects->RunAntibotEffect();
  EXPECT_EQ(flash.ShownFrame(), 0);
  EXPECT_TRUE(Shown(&flash));
  Frames(30);
  EXPECT_FALSE(Shown(&flash));
}

TEST_F(ModelEffectTest, SixParalysisSparksAtRandomAnglesFollowTheJointsAndHideAfterTwoLoops) {
  engine::Object& layer = engine().CreateObject("[Visual Container]");
  auto effects = Make(false);
  effects->SetLayer(&layer);
  Place("NKnee_2", -7, 18);
  // Copied after the controller is made and before the sparks are, so both generators start from
  // the same state. The angles match only if the run draws one number from 0 to 360 per spark, in
  // the order of the joints; an extra draw would shift those after it.
  Random expected = random;
  effects->RunParalyzeEffect();

  const auto& sparks = effects->ParalyzeEffects();
  ASSERT_EQ(sparks.size(), 6u);
  const std::string_view joints[] = {"NNeck", "NPivot", "NKnee_1", "NKnee_2", "NElbow_1", "NElbow_2"};
  for (size_t i = 0; i < sparks.size(); ++i) {
    const auto& [node, sprite] = sparks[i];
    EXPECT_EQ(node, &Node(joints[i]));
    EXPECT_EQ(sprite->GetObject().Name(), "Taser Paralyze " + std::string(joints[i]));
    EXPECT_EQ(sprite->GetObject().Parent(), &layer);
    EXPECT_EQ(sprite->Atlas(), "LevelContent/TextureAtlas/Paralyze");
    EXPECT_FLOAT_EQ(sprite->GetObject().LocalRotation(), expected.NextFloat(0, 360));
    EXPECT_TRUE(Shown(sprite.Get()));
  }
  // Index 3 is NKnee_2, placed at (-7, 18) before the run: sparks start on their joints without
  // waiting for a Render.
  EXPECT_EQ(Local(*sparks[3].second.Get()), (engine::Vec3{-7, 18, 0}));

  Place("NKnee_2", 3, 4);
  effects->Render();
  EXPECT_EQ(Local(*sparks[3].second.Get()), (engine::Vec3{3, 4, 0}));

  Frames(8);  // one loop of 10 frames at 100 per second is done, the second is not
  EXPECT_TRUE(Shown(sparks[0].second.Get()));
  // Two loops of 10 images at 100 per second last 0.2 seconds, which these sixteen frames in total
  // exceed.
  Frames(8);
  for (const auto& [node, sprite] : sparks) EXPECT_FALSE(Shown(sprite.Get()));
}

TEST_F(ModelEffectTest, ASecondCatchBeforeAResetLeavesTheEarlierSparksToTheLayer) {
  engine::Object& layer = engine().CreateObject("[Visual Container]");
  auto effects = Make(false);
  effects->SetLayer(&layer);
  effects->RunParalyzeEffect();
  // The engine reference turns false once its sprite is destroyed, so it can be tested later where
  // a raw pointer would dangle.
  engine::Ref<EffectSprite> first = effects->ParalyzeEffects()[0].second;
  effects->RunParalyzeEffect();
  EXPECT_EQ(effects->ParalyzeEffects().size(), 6u);
  EXPECT_NE(effects->ParalyzeEffects()[0].second.Get(), first.Get());
  EXPECT_TRUE(first);

  // Reset destroys the six sparks now in the list; the first six were dropped from it by the
  // second run and live on as children of the layer.
  effects->Reset();
  EXPECT_TRUE(effects->ParalyzeEffects().empty());
  EXPECT_TRUE(first);  // not the controller's any more
  layer.DestroyImmediate();
  EXPECT_FALSE(first);
}

TEST_F(ModelEffectTest, SettingTheLayerKeepsWorldPositions) {
  engine::Object& layer = engine().CreateObject("[Visual Container]");
  layer.SetLocalPosition({100, 50, 0});
  auto effects = Make(false);
  EffectSprite& explosion = *effects->TaserExplosionEffect();
  explosion.GetObject().SetLocalPosition({10, 20, 0});
  effects->SetLayer(&layer);
  EXPECT_EQ(effects->Layer(), &layer);
  EXPECT_EQ(explosion.GetObject().Parent(), &layer);
  EXPECT_EQ(effects->TaserEffects()[1].second->GetObject().Parent(), &layer);
  EXPECT_EQ(explosion.GetObject().Position(), (engine::Vec3{10, 20, 0}));
  // The layer stands at (100, 50), so keeping the world position (10, 20) takes a local one of 10
  // - 100 = -90 and 20 - 50 = -30.
  EXPECT_EQ(explosion.GetObject().LocalPosition(), (engine::Vec3{-90, -30, 0}));
}

TEST_F(ModelEffectTest, ResetHidesEverythingAndDestroysTheParalysisSparks) {
  auto effects = Make(false);
  effects->RunTaserEffect();
  effects->RunTaserExplosion();
  effects->RunParalyzeEffect();
  // Taken before Reset, which empties the list and with it the way to reach the spark.
  engine::Ref<EffectSprite> spark = effects->ParalyzeEffects()[0].second;

  effects->Reset();
  EXPECT_FALSE(effects->IsTaserEffectActive());
  EXPECT_FALSE(Shown(effects->TaserEffects()[0].second.Get()));
  EXPECT_FALSE(Shown(effects->TaserExplosionEffect()));
  EXPECT_TRUE(effects->ParalyzeEffects().empty());
  EXPECT_FALSE(spark);
}

TEST_F(ModelEffectTest, TheEffectsGoWithTheControllerAndOutliveNoLayer) {
  engine::Object& layer = engine().CreateObject("[Visual Container]");
  auto effects = Make(false);
  effects->SetLayer(&layer);
  engine::Ref<EffectSprite> explosion = effects->TaserExplosionEffect();
  effects.reset();
  EXPECT_FALSE(explosion);
  // No child is left at all, so the fist sparks went with the controller as well as the explosion.
  EXPECT_EQ(layer.ChildCount(), 0u);

  // The level may destroy its layers first; the controller then finds its effects gone.
  auto second = Make(false);
  second->SetLayer(&layer);
  // Destroying the layer takes its child sprites along while the controller still lists them.
  layer.DestroyImmediate();
  EXPECT_EQ(second->TaserExplosionEffect(), nullptr);
  engine::LogCapture logs;
  second->RunTaserEffect();
  second->Render();
  second->RunTaserExplosion();
  second->Reset();
  // Each call above must cope with sprites that are gone; starting the explosion is the one that
  // reports it, with a single error.
  EXPECT_EQ(logs.Count(engine::LogLevel::Error, "Run TaserExplosion but effect null"), 1);
}

TEST_F(ModelEffectTest, WithoutASkeletonNoEffectIsMade) {
  // With a null body there are no joints to attach to, so the lists stay empty and a paralysis run
  // adds nothing.
  ControllerModelEffect effects(nullptr, false, random);
  EXPECT_TRUE(effects.TaserEffects().empty());
  EXPECT_EQ(effects.TaserExplosionEffect(), nullptr);
  effects.RunParalyzeEffect();
  EXPECT_TRUE(effects.ParalyzeEffects().empty());
}

}  // namespace
}  // namespace freerun
