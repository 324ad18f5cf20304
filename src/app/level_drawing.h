#pragma once
// The level's drawing set up on an SDL renderer, as the game's window and freerun-shot use it: the content's
// sprite atlases as the renderer's sprites, the content's fonts (then Debian's DejaVu), and the palette.

#include <filesystem>
#include <functional>

#include "engine/sdl/sdl_renderer.h"
#include "foundation/resources/sprite_atlas.h"
#include "render/atlas_sprites.h"
#include "render/level_view.h"

namespace freerun {

class LevelMainController;
class LevelSession;

class LevelDrawing {
 public:
  // `target` must outlive this; the palette is read from the content root of the running session.
  LevelDrawing(engine::SdlRenderer& target, const std::filesystem::path& content);
  // Leaves the renderer without sprites.
  ~LevelDrawing();
  LevelDrawing(const LevelDrawing&) = delete;
  LevelDrawing& operator=(const LevelDrawing&) = delete;

  // One whole frame of the session's level; `overlay` (may be empty) draws over it before it is presented.
  void DrawFrame(LevelSession& session, const std::function<void(engine::Renderer&)>& overlay = {});
  // The same for a level of `engine` (none: only `overlay` over the clear colour).
  void DrawFrame(engine::Engine& engine, const LevelMainController* level,
                 const std::function<void(engine::Renderer&)>& overlay = {});

 private:
  engine::SdlRenderer& target_;
  SpriteAtlasCache atlases_;
  render::AtlasSprites sprites_{atlases_};
  render::LevelView view_;
};

}  // namespace freerun
