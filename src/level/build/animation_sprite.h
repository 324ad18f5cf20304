#pragma once
// The frame player of the level's sprites: the effects' frame player showing each frame through a sprite
// renderer, the frames being an atlas's in name order (so zero-padded numbers play in number order).

#include <string>
#include <string_view>

#include "character/controllers/model_effect_sprite.h"
#include "engine/ref.h"
#include "engine/sprite_renderer.h"

namespace freerun {

class SpriteAtlasCache;
struct SpriteAtlas;

// The atlas whose index is `path`, or none. A pack without that index gives none quietly, so the caller logs
// the one error that names its element; a malformed index still logs its fault.
const SpriteAtlas* FindSpriteAtlas(SpriteAtlasCache* atlases, const std::string& path);

class AnimationSprite : public EffectSprite {
 public:
  // Plays the frames of `atlas` on `renderer` (the renderer of its own object when null) and shows frame 0.
  // Without an atlas (or a renderer) it logs "Error create animation" and never plays. The atlas must
  // outlive the sprite (the level's atlas cache does); switching atlases allocates nothing once the
  // renderer's names have grown to them.
  void Init(const SpriteAtlas* atlas, engine::SpriteRenderer* renderer);

  // Also hands the frame to the renderer.
  void SetSpriteFrame(int index) override;

  engine::SpriteRenderer* Renderer() const { return renderer_.Get(); }
  // The atlas playing, or none.
  const SpriteAtlas* Sheet() const { return atlas_; }

 private:
  const SpriteAtlas* atlas_ = nullptr;
  engine::Ref<engine::SpriteRenderer> renderer_;
};

}  // namespace freerun
