#pragma once
// The content's sprite atlases (foundation/resources/sprite_atlas.h) as the SDL renderer's source of sprite
// pixels, and the frame names the drawing needs where the core keeps a frame number (the character effects).

#include <optional>
#include <string>
#include <string_view>

#include "engine/sdl/sprite_source.h"
#include "foundation/resources/sprite_atlas.h"

namespace freerun::render {

class AtlasSprites final : public engine::SpriteSourceResolver {
 public:
  // Atlases are read through `cache` (not owned) from the content root.
  explicit AtlasSprites(SpriteAtlasCache& cache) : cache_(cache) {}

  // The frame's sheet file, rectangle and pivot; none for an unknown atlas, frame or sheet.
  std::optional<engine::SpriteSource> Resolve(std::string_view atlas, std::string_view frame) override;
  // The name of frame `index` in name order (the order animations play); empty when the atlas has none such.
  std::string_view FrameName(std::string_view atlas, int index);

 private:
  SpriteAtlasCache& cache_;
};

}  // namespace freerun::render
