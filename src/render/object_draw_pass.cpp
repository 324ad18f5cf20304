/*
 * Walks the object trees of the loaded scenes and then of the persistent scene, turning components
 * into sprite and text submissions. Walk carries the parent's transform and summed depth down the
 * recursion, so each object needs only its local values. A sprite's order comes from that depth,
 * while character effects share one fixed order and item texts add the text object's own z.
 * Submission follows tree order, parents before children, which matters for draws of equal order.
 */
#include "render/object_draw_pass.h"

#include <cmath>

#include "character/controllers/model_effect_sprite.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "level/build/animation_sprite.h"
#include "level/runtime/item_view.h"
#include "render/atlas_sprites.h"
#include "render/draw_order.h"

namespace freerun::render {

namespace {

// The "+N" of a picked-up item: its height in the item's own units, its font and colour.
constexpr float kItemTextHeight = 56.0f;
constexpr const char* kItemTextFont = "DejaVuSans-Bold";
constexpr engine::Rgba kItemTextColor{1.0f, 0.88f, 0.54f, 1.0f};

// Holds the references the recursion needs and no results, so one Walk serves every root of a
// pass.
struct Walk {
  engine::Renderer& renderer;
  AtlasSprites& sprites;

  void Visit(const engine::Object& object, const engine::Affine2& parentWorld, float parentZ) {
    // Returning here also skips the children, so an inactive or destroyed object hides its whole
    // subtree.
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    const engine::Vec3 local = object.LocalPosition();
    const engine::Affine2 world =
        parentWorld * engine::Affine2::FromTRS({local.x, local.y}, object.LocalRotation(), object.LocalScale());
    // Depth is a plain sum of local z values: a child at -2 under a parent at -10 is at -12.
    // Rotation and scale do not affect it.
    const float z = parentZ + local.z;
    for (const auto& component : object.Components()) {
      if (!component->Enabled() || component->IsDestroyed()) continue;
      if (const auto* sprite = dynamic_cast<const engine::SpriteRenderer*>(component.get())) {
        if (sprite->atlas.empty()) continue;
        engine::SpriteDraw draw;
        draw.atlas = sprite->atlas;
        draw.frame = sprite->frame;
        draw.transform = world;
        draw.flipX = sprite->flipX;
        draw.flipY = sprite->flipY;
        draw.tint = sprite->color;
        // The component's offset shifts it relative to others at the same depth without moving the
        // object.
        draw.sortOrder = DepthOrder(z) + sprite->sortOffset;
        renderer.DrawSprite(std::move(draw));
      } else if (dynamic_cast<const AnimationSprite*>(component.get())) {
        // The level's frame players show their frame through the sprite renderer beside them, which draws
        // at the object's depth.
        continue;
      } else if (const auto* effect = dynamic_cast<const EffectSprite*>(component.get())) {
        // An AnimationSprite does not get here, because the branch above takes it first; swapping
        // the two tests could draw such a component twice. An effect without frames has nothing to
        // name or show.
        if (effect->TotalFrames() <= 0) continue;
        engine::SpriteDraw draw;
        draw.atlas = effect->Atlas();
        draw.frame = std::string(sprites.FrameName(effect->Atlas(), effect->ShownFrame()));
        draw.transform = world;
        // Drawn as painted: the level's y grows downwards.
        draw.flipY = true;
        draw.sortOrder = EffectOrder();
        renderer.DrawSprite(std::move(draw));
      } else if (const auto* item = dynamic_cast<const ItemGO*>(component.get())) {
        DrawItemText(*item, world, z);
      }
    }
    // Children come after the object's own components, and they inherit its world transform and
    // depth.
    for (const auto& child : object.Children()) Visit(*child, world, z);
  }

  // The item view's text, centred on its object, upright whatever the view's y direction.
  void DrawItemText(const ItemGO& item, const engine::Affine2& itemWorld, float itemZ) {
    const engine::Object* text = item.TextObject();
    // The text is drawn from its item and not when the walk reaches the text object, so the active
    // and destroyed state of that object has to be checked here.
    if (!text || !text->ActiveSelf() || text->IsDestroyed() || item.Text().empty()) return;
    const engine::Vec3 local = text->LocalPosition();
    // Only one local transform is applied, so the text object is treated as a direct child of the
    // item's object.
    const engine::Affine2 world =
        itemWorld * engine::Affine2::FromTRS({local.x, local.y}, text->LocalRotation(), text->LocalScale());
    const engine::ViewTransform& view = renderer.View();
    // The length of (c, d) serves as the vertical scale. At 0.5 the 56 units become 28, and at 1.5
    // pixels per unit that is 42 pixels.
    const float unitsTall = kItemTextHeight * std::hypot(world.c, world.d);
    const float pixels = std::round(unitsTall * view.pixelsPerUnit);
    // Written as a negation so that NaN is rejected too. It also stops a zero view scale before
    // the division by it below.
    if (!(pixels >= 1.0f)) return;
    const engine::Vec2 centre = world.Apply({0.0f, 0.0f});
    engine::TextDraw draw;
    draw.text = item.Text();
    draw.font = kItemTextFont;
    draw.size = pixels;
    draw.color = kItemTextColor;
    // The anchor is the top of the line: half its height above the centre.
    const float half = pixels / view.pixelsPerUnit / 2.0f;
    draw.position = {centre.x, centre.y + (view.yUp ? half : -half)};
    draw.align = engine::TextAlign::Center;
    // The text's own z is added to the item's, so it can be placed in front of or behind the
    // item's sprite.
    draw.sortOrder = DepthOrder(itemZ + local.z);
    renderer.DrawText(std::move(draw));
  }
};

}  // namespace

// The depth used is -15 - 1 = -16, one unit nearer than the figures. The extra 1 places effects
// one order above a sprite at that depth whose offset is zero.
int EffectOrder() { return DepthOrder(kFigureDepth - 1.0f) + 1; }

void DrawEngineObjects(engine::Engine& engine, engine::Renderer& renderer, AtlasSprites& sprites) {
  Walk walk{renderer, sprites};
  const engine::Affine2 identity;
  for (const auto& scene : engine.Scenes().LoadedScenes()) {
    for (const auto& root : scene->RootObjects()) walk.Visit(*root, identity, 0.0f);
  }
  for (const auto& root : engine.Scenes().PersistentScene().RootObjects()) walk.Visit(*root, identity, 0.0f);
}

}  // namespace freerun::render
