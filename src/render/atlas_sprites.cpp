/*
 * Translates atlas and frame names into a sheet file with a pixel rectangle and pivot, and frame
 * numbers into names. Both lookups go through the shared cache, and failures come back as empty
 * results.
 */
#include "render/atlas_sprites.h"

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"

namespace freerun::render {

std::optional<engine::SpriteSource> AtlasSprites::Resolve(std::string_view atlasName, std::string_view frameName) {
  const SpriteAtlas* atlas = cache_.Get(atlasName);
  if (!atlas) return std::nullopt;
  // An empty frame name means the first frame of the atlas.
  const SpriteFrame* frame = frameName.empty() ? &atlas->frames.front() : atlas->Find(frameName);
  if (!frame) {
    engine::Log::Error("Sprite atlas \"" + atlas->name + "\" has no frame \"" + std::string(frameName) + "\"");
    return std::nullopt;
  }
  // The resource lookup would settle for another file of the same stem (the index itself): only the sheet counts.
  const std::optional<std::filesystem::path> image = ResourceManager::FindResource(atlas->image, ResourceManager::Kind::Binary);
  // Only file names are compared, because the lookup returns a full path: a request for hero.png
  // answered with hero.xml is refused.
  if (!image || image->filename() != std::filesystem::path(atlas->image).filename()) {
    engine::Log::Error("Sprite atlas \"" + atlas->name + "\": its sheet \"" + atlas->image + "\" is missing");
    return std::nullopt;
  }
  return engine::SpriteSource{*image, frame->x, frame->y, frame->width, frame->height, frame->pivotX, frame->pivotY};
}

// The result points into the cached atlas's own data and must not outlive it. With three frames,
// indices 0 to 2 are valid; -1 and 3 give an empty name.
std::string_view AtlasSprites::FrameName(std::string_view atlasName, int index) {
  const SpriteAtlas* atlas = cache_.Get(atlasName);
  if (!atlas || index < 0 || static_cast<std::size_t>(index) >= atlas->frames.size()) return {};
  return atlas->frames[static_cast<std::size_t>(index)].name;
}

}  // namespace freerun::render
