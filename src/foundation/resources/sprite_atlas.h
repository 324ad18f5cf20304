#pragma once
// Sprite atlases: one PNG sheet and, beside it, a JSON index of the same stem naming its frames.
//
//   LevelContent/Animations/stopsign.json
//   {"image": "stopsign.png", "size": [256, 64],
//    "frames": [{"name": "stopsign_00", "rect": [0, 0, 64, 64], "pivot": [0.5, 0.5]}, ...]}
//
// - "image": the sheet's file name, in the index's own folder (a plain name: no folder part).
// - "size": the sheet's width and height in pixels.
// - "frames": at least one; "name" unique within the atlas; "rect" is x, y, width, height in pixels from the
//   sheet's top-left corner, inside the sheet, width and height above 0; "pivot" (optional, default centre) is
//   the frame's anchor as fractions of its width and height from its top-left corner.
// Every image the game draws has such an index, a single picture being an atlas of one frame, so the core
// knows each sprite's pixel size without decoding the picture. The frames are kept sorted by name (ordinal
// comparison): an animation plays them in that order, so zero-padded numbers play in number order.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace freerun {

struct SpriteFrame {
  std::string name;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  float pivotX = 0.5f;  ///< 0 left edge, 1 right edge
  float pivotY = 0.5f;  ///< 0 top edge, 1 bottom edge
};

struct SpriteAtlas {
  // Bounds on what one index may declare, so a hostile file cannot size memory.
  static constexpr std::size_t kMaxFrames = 4096;
  static constexpr int kMaxSheetSide = 16384;

  // The resource name of the index without extension ("LevelContent/Animations/stopsign").
  std::string name;
  // The resource name of the sheet ("LevelContent/Animations/stopsign.png").
  std::string image;
  int width = 0;
  int height = 0;
  // Sorted by name, ordinal comparison.
  std::vector<SpriteFrame> frames;

  // The frame of that name, or none.
  const SpriteFrame* Find(std::string_view frameName) const;
};

// Reads an index text; `name` is the index's resource name without extension, used for the sheet's path
// and in errors. Nothing, with one logged error naming the file and the fault, for a malformed index.
std::optional<SpriteAtlas> ParseSpriteAtlas(std::string_view json, std::string_view name);

// Atlases by resource name, each read once from the content root (ResourceManager); a missing or
// malformed index is remembered as missing, so it logs once.
class SpriteAtlasCache {
 public:
  // The atlas whose index is `name` (with or without ".json"), or none.
  const SpriteAtlas* Get(std::string_view name);
  // As Get, but an index that does not exist is no error here (its user says what it lacks); it is remembered
  // among the missing all the same.
  const SpriteAtlas* Find(std::string_view name);
  // The names looked up (without ".json") whose index does not exist or does not parse, in name order.
  std::vector<std::string> Missing() const;
  void Clear() { atlases_.clear(); }

 private:
  std::map<std::string, std::unique_ptr<SpriteAtlas>, std::less<>> atlases_;
};

}  // namespace freerun
