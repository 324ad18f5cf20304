#pragma once
// Where the pixels of a sprite frame come from. The SDL renderer is handed a resolver from above (the game
// wires in the content's sprite atlases), so the engine layer knows nothing of the atlas index format.

#include <filesystem>
#include <optional>
#include <string_view>

namespace freerun::engine {

// One frame of an image file.
struct SpriteSource {
  std::filesystem::path image;  ///< the image file to load (PNG)
  int x = 0;                    ///< the frame's rectangle in the image, pixels from its top-left corner
  int y = 0;
  int width = 0;
  int height = 0;
  float pivotX = 0.5f;  ///< the frame's anchor: 0 left edge, 1 right edge
  float pivotY = 0.5f;  ///< 0 top edge, 1 bottom edge
};

class SpriteSourceResolver {
 public:
  virtual ~SpriteSourceResolver() = default;
  // The frame `frame` of the atlas `atlas` (its first frame for an empty name), or none when either is
  // unknown. The renderer asks once per atlas and frame and keeps the answer.
  virtual std::optional<SpriteSource> Resolve(std::string_view atlas, std::string_view frame) = 0;
};

}  // namespace freerun::engine
