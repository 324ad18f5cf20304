// The character effects as the window draws them: they follow their nodes, play their atlas frames in name
// order and are gone once their loops are played. Uses the game's body and its generated effect atlases.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "character/controllers/controller_model_effect.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "engine/headless/headless_renderer.h"
#include "foundation/util/random.h"
#include "render/atlas_sprites.h"
#include "render/object_draw_pass.h"
#include "render_test_support.h"

namespace freerun::render {
namespace {

// Runs the character effects on the game's body and reads back the sprites that a headless
// renderer receives. Make puts a controller for the body into a layer that is moved and halved, a
// test starts an effect, and Drawn records one frame, while Frame and Frames move time on. World
// maps a body node through the same layer to give the expected place. Where a test moves the body,
// it calls the controller's Render before it draws again.
class EffectDrawing : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    saved_ = ResourceManager::Root();
    // The root stays on the game's content until TearDown: the cache was built before this line,
    // so the atlases are read later, during the test.
    ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
    body_ = ModelObject::Load({"0.xml", "1.xml"});
    ASSERT_TRUE(body_);
    layer_ = &engine().CreateObject("[Visual Container]");
    layer_->SetLocalPosition({-300, 40, 10});
    layer_->SetLocalScale({0.5f, 0.5f});
  }
  void TearDown() override {
    // The controller goes first because its sprites are objects in the engine that the base class
    // takes down next.
    effects_.reset();
    EngineTest::TearDown();
    ResourceManager::SetRoot(saved_);
  }

  ControllerModelEffect& Make(bool isSelf) {
    effects_ = std::make_unique<ControllerModelEffect>(body_.get(), isSelf, random_);
    effects_->SetLayer(layer_);
    return *effects_;
  }
  std::vector<engine::SpriteDraw> Drawn() {
    renderer_.BeginFrame();
    DrawEngineObjects(engine(), renderer_, sprites_);
    renderer_.EndFrame();
    std::vector<engine::SpriteDraw> drawn;
    // std::get throws on any other kind of command, so a test fails if something besides sprites
    // is drawn.
    for (const auto& call : renderer_.LastFrame()) drawn.push_back(std::get<engine::SpriteDraw>(call.command));
    return drawn;
  }
  engine::Vec2 World(std::string_view node) const {
    const ModelNode* n = body_->GetNode(node);
    // The node's name must exist in the body, as the pointer is used unchecked. Depth is dropped:
    // the layer maps x and y alone.
    return layer_->LocalToWorld().Apply({static_cast<float>(n->Start->X), static_cast<float>(n->Start->Y)});
  }
  static void ExpectAt(const engine::SpriteDraw& sprite, engine::Vec2 world) {
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_TRUE(sprite.transform);
    EXPECT_NEAR(sprite.transform->tx, world.x, 1e-3);
    EXPECT_NEAR(sprite.transform->ty, world.y, 1e-3);
  }
  // Frame names seen while ticking, until nothing of `atlas` is drawn (at most `limit` ticks).
  std::vector<std::string> PlayOut(std::string_view atlas, int limit) {
    std::vector<std::string> frames;
    for (int tick = 0; tick < limit; ++tick) {
      bool any = false;
      for (const auto& sprite : Drawn()) {
        if (sprite.atlas != atlas) continue;
        any = true;
        // A frame that stays up for several ticks is listed once. Drawing comes before the tick,
        // so the list starts with the frame shown at time zero.
        if (frames.empty() || frames.back() != sprite.frame) frames.push_back(sprite.frame);
      }
      if (!any) break;
      Frame();
    }
    return frames;
  }

  std::filesystem::path saved_;
  // Declared before effects_, which is handed a raw pointer to it, so that the body is destroyed
  // after the controller.
  std::unique_ptr<ModelObject> body_;
  engine::Object* layer_ = nullptr;
  // A fixed seed gives the same random values in each run.
  Random random_{3};
  std::unique_ptr<ControllerModelEffect> effects_;
  SpriteAtlasCache cache_;
  AtlasSprites sprites_{cache_};
  engine::HeadlessRenderer renderer_;
};

TEST_F(EffectDrawing, TheExplosionPlaysItsFramesInOrderAtTheCentreOfMassThenVanishes) {
  ControllerModelEffect& effects = Make(false);
  EXPECT_TRUE(Drawn().empty()) << "nothing runs at first";
  effects.RunTaserExplosion();
  const std::vector<engine::SpriteDraw> first = Drawn();
  ASSERT_EQ(first.size(), 1u);
  ExpectAt(first[0], World("COM"));
  EXPECT_NEAR(first[0].transform->a, 0.5f * 2, 1e-4) << "twice its size in a layer of scale 0.5";

  // 16 frames at 100 a second: gone within 0.16 s, the 10th tick.
  const std::vector<std::string> frames = PlayOut(ModelEffectKinds::TaserExplosion.Atlas, 10);
  ASSERT_GE(frames.size(), 8u) << "at 100 frames a second over 60 ticks a second, most frames show";
  EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end())) << "in name order";
  EXPECT_EQ(frames.front(), "Explosive_00");
  // Comparing names as text works because the numbers have two digits.
  EXPECT_GE(frames.back(), "Explosive_13");
  EXPECT_TRUE(Drawn().empty()) << "gone after its one loop";
}

TEST_F(EffectDrawing, FistSparksFollowTheKnucklesWhileTheTaserCharges) {
  ControllerModelEffect& effects = Make(false);
  effects.RunTaserEffect();
  // The body moves after the effect has started, so sparks left at their starting place would miss
  // the knuckles.
  body_->Position(Vector3d(500, 200, 0), "NPivot");
  effects.Render();
  std::vector<engine::SpriteDraw> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 2u);
  ExpectAt(drawn[0], World("NKnuckles_1"));
  ExpectAt(drawn[1], World("NKnuckles_2"));
  EXPECT_EQ(drawn[0].atlas, ModelEffectKinds::TaserRight.Atlas);

  Frames(30);  // endless while charging
  effects.Render();
  EXPECT_EQ(Drawn().size(), 2u);
  effects.StopTaserEffect();
  // No tick passes in between: stopping has to hide the sparks at once.
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(EffectDrawing, SixParalysisSparksSitOnTheJointsTurnedAndHideAfterTwoLoops) {
  ControllerModelEffect& effects = Make(false);
  effects.RunParalyzeEffect();
  body_->Position(Vector3d(-200, 100, 0), "NPivot");
  effects.Render();
  const std::vector<engine::SpriteDraw> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 6u);
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    // Relies on the sprites being drawn in the order of ParalyzeNodes.
    ExpectAt(drawn[i], World(ModelEffectKinds::ParalyzeNodes[i]));
    // A turned frame: the matrix's first column leans away from the x axis (unless the angle drawn is 0).
    const float angle = std::atan2(drawn[i].transform->b, drawn[i].transform->a) * 180 / 3.14159265f;
    // The turn is read from the effect itself, so the test holds for whatever angle was drawn. The
    // layer is not rotated, so the local angle is also the world's.
    const float expected = effects.ParalyzeEffects()[i].second->GetObject().LocalRotation();
    // atan2 gives -180 to 180 degrees; adding 360 and taking the remainder brings it to 0 to 360,
    // so -90 becomes 270.
    EXPECT_NEAR(std::fmod(angle + 360, 360), std::fmod(expected, 360), 0.05);
  }
  // 10 frames at 100 a second, twice: 0.2 s, 12 ticks.
  Frames(11);
  EXPECT_EQ(Drawn().size(), 6u);
  Frames(2);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(EffectDrawing, ThePlayersFlashIsDrawnOverTheFigureAndRewindsEachTime) {
  ControllerModelEffect& effects = Make(true);
  effects.RunAntibotEffect();
  std::vector<engine::SpriteDraw> drawn = Drawn();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].frame, "antibot_v2_00");
  EXPECT_EQ(drawn[0].sortOrder, EffectOrder());
  Frames(4);
  EXPECT_NE(Drawn()[0].frame, "antibot_v2_00");
  // Started again with its first run already under way, the flash must go back to its first frame
  // instead of playing on.
  effects.RunAntibotEffect();
  EXPECT_EQ(Drawn()[0].frame, "antibot_v2_00");
}

}  // namespace
}  // namespace freerun::render
