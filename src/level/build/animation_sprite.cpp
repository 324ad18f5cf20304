/*
 * Looks up an atlas and shows its frames by writing the atlas and frame names into a sprite
 * renderer.
 */
#include "level/build/animation_sprite.h"

#include "engine/object.h"
#include "foundation/resources/sprite_atlas.h"

namespace freerun {

const SpriteAtlas* FindSpriteAtlas(SpriteAtlasCache* atlases, const std::string& path) {
  return atlases ? atlases->Find(path) : nullptr;
}

void AnimationSprite::Init(const SpriteAtlas* atlas, engine::SpriteRenderer* renderer) {
  renderer_ = renderer ? renderer : GetObject().GetComponent<engine::SpriteRenderer>();
  atlas_ = renderer_ ? atlas : nullptr;
  if (atlas_) renderer_->atlas.assign(atlas_->name);
  // renderer_ and atlas_ are set before this call, so a frame the base shows from its Init reaches
  // the new renderer.
  EffectSprite::Init(atlas_ ? std::string_view(atlas_->name) : std::string_view(),
                     atlas_ ? static_cast<int>(atlas_->frames.size()) : 0);
}

void AnimationSprite::SetSpriteFrame(int index) {
  EffectSprite::SetSpriteFrame(index);
  engine::SpriteRenderer* renderer = renderer_.Get();
  // With 4 frames, indexes 0 to 3 pass; another leaves the renderer's last frame name in place.
  if (renderer && atlas_ && index >= 0 && index < static_cast<int>(atlas_->frames.size())) {
    renderer->frame.assign(atlas_->frames[static_cast<std::size_t>(index)].name);
  }
}

}  // namespace freerun
