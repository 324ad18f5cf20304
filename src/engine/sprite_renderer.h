#pragma once
// The drawable parts of an engine object, as data: the core sets them, the draw pass of the back end reads
// them (with the object's world transform and depth) and never changes them.
//
// A sprite renderer shows one frame of a sprite atlas (see foundation/resources/sprite_atlas.h) on its
// object. One pixel of the frame is one local unit, so the object's scale sizes it: a 50-pixel frame on an
// object of scale 4 covers 200 level units. The frame's pivot sits at the object's origin.

#include <string>

#include "engine/component.h"
#include "engine/devices/renderer.h"

namespace freerun::engine {

class SpriteRenderer : public Component {
 public:
  // The atlas resource name without extension ("LevelContent/Textures/roof"); empty draws nothing.
  std::string atlas;
  // The frame within the atlas; empty means its first frame (by name).
  std::string frame;
  // Mirrors about the object's local axes. The level's sprites are flipped vertically (the level is y-down).
  bool flipX = false;
  bool flipY = false;
  Rgba color;
  // Added to the depth-derived draw order, for ties between renderers at one depth.
  int sortOffset = 0;
};

}  // namespace freerun::engine
