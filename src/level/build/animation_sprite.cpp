#include "level/build/animation_sprite.h"

#include "engine/object.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/resources/sprite_atlas.h"

namespace freerun {

const SpriteAtlas* FindSpriteAtlas(SpriteAtlasCache* atlases, const std::string& path) {
  if (!atlases || !ResourceManager::FindResource(path + ".json", ResourceManager::Kind::Text)) return nullptr;
  return atlases->Get(path);
}

void AnimationSprite::Init(const SpriteAtlas* atlas, engine::SpriteRenderer* renderer) {
  renderer_ = renderer ? renderer : GetObject().GetComponent<engine::SpriteRenderer>();
  frames_.clear();
  if (atlas && renderer_) {
    for (const SpriteFrame& frame : atlas->frames) frames_.push_back(frame.name);
    renderer_->atlas = atlas->name;
  }
  EffectSprite::Init(atlas ? atlas->name : std::string(), static_cast<int>(frames_.size()));
}

void AnimationSprite::SetSpriteFrame(int index) {
  EffectSprite::SetSpriteFrame(index);
  engine::SpriteRenderer* renderer = renderer_.Get();
  if (renderer && index >= 0 && index < static_cast<int>(frames_.size())) {
    renderer->frame = frames_[static_cast<std::size_t>(index)];
  }
}

}  // namespace freerun
