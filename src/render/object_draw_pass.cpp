#include "render/object_draw_pass.h"

#include "character/controllers/model_effect_sprite.h"
#include "engine/engine.h"
#include "engine/sprite_renderer.h"
#include "render/atlas_sprites.h"
#include "render/draw_order.h"

namespace freerun::render {

namespace {

struct Walk {
  engine::Renderer& renderer;
  AtlasSprites& sprites;

  void Visit(const engine::Object& object, const engine::Affine2& parentWorld, float parentZ) {
    if (!object.ActiveSelf() || object.IsDestroyed()) return;
    const engine::Vec3 local = object.LocalPosition();
    const engine::Affine2 world =
        parentWorld * engine::Affine2::FromTRS({local.x, local.y}, object.LocalRotation(), object.LocalScale());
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
        draw.sortOrder = DepthOrder(z) + sprite->sortOffset;
        renderer.DrawSprite(std::move(draw));
      } else if (const auto* effect = dynamic_cast<const EffectSprite*>(component.get())) {
        if (effect->TotalFrames() <= 0) continue;
        engine::SpriteDraw draw;
        draw.atlas = effect->Atlas();
        draw.frame = std::string(sprites.FrameName(effect->Atlas(), effect->ShownFrame()));
        draw.transform = world;
        // Drawn as painted: the level's y grows downwards.
        draw.flipY = true;
        draw.sortOrder = EffectOrder();
        renderer.DrawSprite(std::move(draw));
      }
    }
    for (const auto& child : object.Children()) Visit(*child, world, z);
  }
};

}  // namespace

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
