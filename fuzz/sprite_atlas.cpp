// Arbitrary bytes as a sprite atlas index. It reads or is refused with one logged error; what reads holds
// between one and kMaxFrames frames, sorted by name, each inside its sheet, and finds every frame by its name.
// A crash, a sanitizer report or a broken promise of the reader is a fault.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "engine/log.h"
#include "foundation/resources/sprite_atlas.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (freerun::engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  const std::optional<freerun::SpriteAtlas> atlas = freerun::ParseSpriteAtlas(
      std::string_view(reinterpret_cast<const char*>(data), size), "LevelContent/Textures/fuzz");
  if (!atlas) return 0;
  if (atlas->frames.empty() || atlas->frames.size() > freerun::SpriteAtlas::kMaxFrames) std::abort();
  if (atlas->width <= 0 || atlas->height <= 0) std::abort();
  if (atlas->width > freerun::SpriteAtlas::kMaxSheetSide || atlas->height > freerun::SpriteAtlas::kMaxSheetSide) std::abort();
  for (std::size_t i = 0; i < atlas->frames.size(); ++i) {
    const freerun::SpriteFrame& frame = atlas->frames[i];
    if (i > 0 && !(atlas->frames[i - 1].name < frame.name)) std::abort();
    if (frame.width <= 0 || frame.height <= 0 || frame.x < 0 || frame.y < 0) std::abort();
    if (frame.x > atlas->width - frame.width || frame.y > atlas->height - frame.height) std::abort();
    if (atlas->Find(frame.name) != &frame) std::abort();
  }
  return 0;
}
