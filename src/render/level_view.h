#pragma once
// Draws a running level: the sky behind everything, the quads, the engine objects' sprites and effects, the
// figures and the props, all read from the state the core computes (drawing changes nothing in it).
//
// The view: the layers carry the camera (the camera places them so that its point lands at the world origin),
// so the view is fixed: the origin at the middle of the viewport, y growing downwards like the level's, and
// kViewHeight world units over the viewport's height (the window's logical size draws one unit per pixel).

#include "engine/devices/renderer.h"
#include "render/palette.h"

namespace freerun {
class LevelMainController;
}  // namespace freerun

namespace freerun::engine {
class Engine;
}

namespace freerun::render {

class AtlasSprites;

class LevelView {
 public:
  static constexpr float kViewHeight = 720.0f;
  // The sky's bands, pixels.
  static constexpr int kSkyBand = 4;

  // `sprites` (not owned) must outlive the view.
  LevelView(AtlasSprites& sprites, Palette palette);

  static engine::ViewTransform ViewFor(engine::ViewportSize viewport);

  // Submits the level's drawing into the frame being built (between BeginFrame and EndFrame); the renderer's
  // view is left at the level view. Without a level, or once it was left (its layers are gone), only the sky.
  void Draw(engine::Renderer& renderer, engine::Engine& engine, const LevelMainController* level) const;

  const Palette& palette() const { return palette_; }

 private:
  void DrawSky(engine::Renderer& renderer) const;

  AtlasSprites& sprites_;
  Palette palette_;
};

}  // namespace freerun::render
