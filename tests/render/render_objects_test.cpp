// The engine-object draw pass: which objects it draws, in which order, with which transform and frame.

#include <gtest/gtest.h>

#include "character/controllers/model_effect_sprite.h"
#include "engine/headless/headless_renderer.h"
#include "engine/log.h"
#include "engine/sprite_renderer.h"
#include "level/build/animation_sprite.h"
#include "level/runtime/item_view.h"
#include "render/atlas_sprites.h"
#include "render/draw_order.h"
#include "render/object_draw_pass.h"
#include "render_test_support.h"

namespace freerun::render {
namespace {

// Runs the object draw pass into a renderer that records its commands, then checks the record.
// Sprite() builds the scene, Frame() draws it once and returns the commands. Drawing doesn't
// advance the engine or its animations: a test that needs time to pass calls RunFrame() or a
// component's Step() itself.
class ObjectPass : public engine::testing::EngineTest {
 protected:
  // Uses one name for both the object and its atlas, so a test can tell by atlas which object a
  // draw came from. The position is local to the parent, and a null parent makes a root object.
  // The caller gets the component and reaches the object through GetObject().
  engine::SpriteRenderer& Sprite(const std::string& name, engine::Object* parent, engine::Vec3 position) {
    engine::Object& object = engine().CreateObject(name, parent);
    object.SetLocalPosition(position);
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.atlas = name;
    return sprite;
  }

  // The sprites of one frame, in presentation order.
  std::vector<engine::SpriteDraw> Frame() {
    // Works only for scenes made of sprites: std::get throws on any other kind of command. The
    // test with a picked-up item therefore collects its draws itself with std::get_if.
    renderer_.BeginFrame();
    DrawEngineObjects(engine(), renderer_, sprites_);
    renderer_.EndFrame();
    std::vector<engine::SpriteDraw> drawn;
    for (const engine::DrawCall& call : renderer_.LastFrame()) drawn.push_back(std::get<engine::SpriteDraw>(call.command));
    return drawn;
  }
  static std::vector<std::string> Atlases(const std::vector<engine::SpriteDraw>& drawn) {
    std::vector<std::string> names;
    for (const auto& d : drawn) names.push_back(d.atlas);
    return names;
  }

  // Member order matters. The scratch content comes first, so the resource root already points at
  // it when the cache is built, and its folder is removed only after the members below are gone.
  // The sprites hold on to the cache and so follow it.
  testing::ScratchContent content_;
  SpriteAtlasCache cache_;
  AtlasSprites sprites_{cache_};
  engine::HeadlessRenderer renderer_;
};

TEST_F(ObjectPass, NearerObjectsDrawLaterAndOneDepthKeepsTreeOrder) {
  engine::Object& layer = engine().CreateObject("layer");
  // Local depths add to the layer's 10: "near" ends at 8, "first", "second" and "lifted" at 9,
  // "far" at 15. The two root objects stay at 30 and -15. Drawing from the largest depth to the
  // smallest gives the expected list.
  layer.SetLocalPosition({0, 0, 10});
  Sprite("near", &layer, {0, 0, -2});
  Sprite("first", &layer, {0, 0, -1});
  Sprite("far", &layer, {0, 0, 5});
  Sprite("second", &layer, {0, 0, -1});
  engine::SpriteRenderer& lifted = Sprite("lifted", &layer, {0, 0, -1});
  // The offset puts this sprite after its equals at depth 9 but not past "near" at 8, so one step
  // of sort order weighs less than a whole unit of depth.
  lifted.sortOffset = 1;
  Sprite("back layer", nullptr, {0, 0, 30});
  Sprite("figure depth", nullptr, {0, 0, -15});

  const std::vector<engine::SpriteDraw> drawn = Frame();
  EXPECT_EQ(Atlases(drawn), (std::vector<std::string>{"back layer", "far", "first", "second", "lifted", "near",
                                                     "figure depth"}));
  EXPECT_EQ(drawn[2].sortOrder, DepthOrder(9));
  EXPECT_EQ(drawn[4].sortOrder, DepthOrder(9) + 1);
  // Two depths this close must still give different orders. If they fell together, tree order
  // would decide instead of depth.
  EXPECT_LT(DepthOrder(9.0f), DepthOrder(9.0f - 0.0001f)) << "neighbouring elements of a level stay apart";
}

TEST_F(ObjectPass, EachSpriteTakesItsObjectsWorldTransformFlipsAndColour) {
  engine::Object& layer = engine().CreateObject("layer");
  layer.SetLocalPosition({-40, 25, 10});
  layer.SetLocalScale({0.5f, 0.5f});
  engine::Object& group = engine().CreateObject("group", &layer);
  group.SetLocalPosition({100, 200, 0});
  // The turn gives the matrix off-diagonal terms and the leaf's scale below is uneven, so a pass
  // that carried over only position and scale would fail the comparison.
  group.SetLocalRotation(30);
  engine::SpriteRenderer& sprite = Sprite("leaf", &group, {10, -5, -1});
  sprite.GetObject().SetLocalScale({4, 2});
  sprite.frame = "leaf_02";
  sprite.flipY = true;
  sprite.color = {1, 0.5f, 0.25f, 0.5f};

  const std::vector<engine::SpriteDraw> drawn = Frame();
  ASSERT_EQ(drawn.size(), 1u);
  // The transform is optional and is dereferenced below, so the test has to stop here when it is
  // missing.
  ASSERT_TRUE(drawn[0].transform);
  const engine::Affine2 expected = sprite.GetObject().LocalToWorld();
  const engine::Affine2& got = *drawn[0].transform;
  for (const auto& [a, b] : {std::pair{got.a, expected.a}, {got.b, expected.b}, {got.c, expected.c},
                             {got.d, expected.d}, {got.tx, expected.tx}, {got.ty, expected.ty}}) {
    EXPECT_NEAR(a, b, 1e-4f);
  }
  EXPECT_EQ(drawn[0].frame, "leaf_02");
  EXPECT_TRUE(drawn[0].flipY);
  EXPECT_FALSE(drawn[0].flipX);
  EXPECT_EQ(drawn[0].tint, (engine::Rgba{1, 0.5f, 0.25f, 0.5f}));
  EXPECT_EQ(drawn[0].sortOrder, DepthOrder(sprite.GetObject().Position().z));
}

TEST_F(ObjectPass, InactiveDisabledDestroyedAndEmptySpritesAreLeftOut) {
  engine::Object& hidden = engine().CreateObject("hidden");
  Sprite("under hidden", &hidden, {});
  // The child stays active itself; it must vanish because its parent is hidden.
  hidden.SetActive(false);
  Sprite("disabled", nullptr, {}).SetEnabled(false);
  Sprite("", nullptr, {});
  Sprite("gone", nullptr, {}).GetObject().Destroy();
  Sprite("shown", nullptr, {});
  engine().RunFrame();  // "gone" goes at the frame's end

  EXPECT_EQ(Atlases(Frame()), (std::vector<std::string>{"shown"}));
}

TEST_F(ObjectPass, EffectsShowTheirFrameByNameOrderInFrontOfTheFigures) {
  // Listed out of order in the index: frame numbers count in name order.
  content_.WriteText("fx.json", R"({"image": "fx.png", "size": [12, 4], "frames": [
      {"name": "fx_02", "rect": [8, 0, 4, 4]}, {"name": "fx_00", "rect": [0, 0, 4, 4]},
      {"name": "fx_01", "rect": [4, 0, 4, 4]}]})");
  engine::Object& object = engine().CreateObject("spark");
  object.SetLocalPosition({7, 8, 0});
  auto& effect = object.AddComponent<EffectSprite>();
  effect.Init("fx", 3);
  // At 60 frames a second each Step(1.0 / 60) below is worth one animation frame.
  effect.FPS = 60;
  effect.SetIsWork(true);
  // One unit nearer than the figures, so by depth it would cover them. The effect must still come
  // after it, because its order is EffectOrder() and not one worked out from its own z.
  Sprite("figure depth", nullptr, {0, 0, kFigureDepth - 1});

  std::vector<std::string> frames;
  for (int tick = 0; tick < 4; ++tick) {
    const std::vector<engine::SpriteDraw> drawn = Frame();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].atlas, "fx") << "effects draw over everything at the figures' depth";
    EXPECT_EQ(drawn[1].sortOrder, EffectOrder());
    EXPECT_TRUE(drawn[1].flipY);
    EXPECT_FLOAT_EQ(drawn[1].transform->tx, 7);
    // The frame is noted before the step, so the first entry is the state before any time has
    // passed. The first step still leaves fx_00 showing and the following two move on, which gives
    // fx_00, fx_00, fx_01, fx_02.
    frames.push_back(drawn[1].frame);
    effect.Step(1.0 / 60);
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"fx_00", "fx_00", "fx_01", "fx_02"}));

  object.SetActive(false);
  EXPECT_EQ(Frame().size(), 1u);
}

TEST_F(ObjectPass, ALevelFramePlayerDrawsOnceThroughItsSpriteRendererAtItsDepth) {
  // What an animated image, an Animation or Particle element, a coin or a trick area puts on its object.
  content_.WriteText("fx.json", R"({"image": "fx.png", "size": [8, 4], "frames": [
      {"name": "fx_00", "rect": [0, 0, 4, 4]}, {"name": "fx_01", "rect": [4, 0, 4, 4]}]})");
  engine::Object& layer = engine().CreateObject("layer");
  layer.SetLocalPosition({0, 0, 10});
  engine::SpriteRenderer& renderer = Sprite("image", &layer, {0, 0, -1});
  // Sprite() filled in an atlas name. Clearing it means that whatever is drawn below was supplied
  // by the player, as a sprite with an empty atlas name is left out.
  renderer.atlas.clear();
  auto& player = renderer.GetObject().AddComponent<AnimationSprite>();
  player.Init(cache_.Get("fx"), &renderer);
  player.FPS = 60;
  player.SetIsWork(true);

  std::vector<std::string> frames;
  for (int tick = 0; tick < 3; ++tick) {
    const std::vector<engine::SpriteDraw> drawn = Frame();
    // The object carries two components, the player and the sprite renderer, but must give a
    // single draw.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].sortOrder, DepthOrder(9)) << "behind the figures, at its own depth";
    frames.push_back(drawn[0].frame);
    player.Step(1.0 / 60);
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"fx_00", "fx_00", "fx_01"}));
}

TEST_F(ObjectPass, APickedUpItemShowsItsPlusTextCentredOverItInFrontOfItsSprite) {
  engine::Object& layer = engine().CreateObject("layer");
  layer.SetLocalPosition({0, 0, 10});
  layer.SetLocalScale({0.5f, 0.5f});
  engine::Object& coin = engine().CreateObject("coin", &layer);
  coin.SetLocalPosition({100, 200, -1});
  const engine::LogCapture log;  // the scratch content has no coin atlases
  ItemGO& view = coin.AddComponent<ItemGO>(ItemGO::kCoinItem, &cache_);
  view.Init();
  // Read before anything moves, so the expected positions below follow from where the item itself
  // places its text.
  const engine::Vec3 textAt = view.TextObject()->LocalPosition();
  // Draws a frame of its own because it needs a view of two pixels to a unit and has to pass over
  // commands that aren't text.
  const auto texts = [&] {
    renderer_.BeginFrame();
    renderer_.SetView({{0, 0}, 2.0f, false});
    DrawEngineObjects(engine(), renderer_, sprites_);
    renderer_.EndFrame();
    std::vector<engine::TextDraw> drawn;
    for (const engine::DrawCall& call : renderer_.LastFrame()) {
      if (const auto* text = std::get_if<engine::TextDraw>(&call.command)) drawn.push_back(*text);
    }
    return drawn;
  };
  EXPECT_TRUE(texts().empty()) << "no text before a pickup";

  view.PlayEnd(25);
  const std::vector<engine::TextDraw> shown = texts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "+25");
  EXPECT_EQ(shown[0].align, engine::TextAlign::Center);
  // 56 units tall in the item's units, halved by the layer, two pixels to a unit.
  EXPECT_FLOAT_EQ(shown[0].size, 56);
  // The layer sits at the origin and halves everything, so the text's centre is half the sum of
  // the coin's and the text's local positions. This is in world units, while the size above is in
  // pixels: 56 halved is 28 units tall, which makes the 14 taken off below half the height.
  const engine::Vec2 centre{0.5f * (100 + textAt.x), 0.5f * (200 + textAt.y)};
  EXPECT_FLOAT_EQ(shown[0].position.x, centre.x);
  EXPECT_FLOAT_EQ(shown[0].position.y, centre.y - 14) << "the line's top half its height above the centre";
  EXPECT_EQ(shown[0].sortOrder, DepthOrder(10 - 1 + textAt.z)) << "just in front of the item's sprite";

  // Up is towards smaller y. The 100 local units become 50 after the layer's scale of a half.
  view.TextObject()->SetLocalPosition({textAt.x, textAt.y - 100, textAt.z});
  ASSERT_EQ(texts().size(), 1u);
  EXPECT_FLOAT_EQ(texts()[0].position.y, centre.y - 50 - 14) << "the text rises with its object";
  view.Reset();
  EXPECT_TRUE(texts().empty()) << "hidden again";
}

}  // namespace
}  // namespace freerun::render
