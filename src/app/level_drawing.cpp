/*
 * Draws a frame as a fixed sequence on one renderer: begin, level, overlay, end, with the sprite
 * resolver and fonts set once beforehand.
 */
#include "app/level_drawing.h"

#include "app/level_session.h"

namespace freerun {

LevelDrawing::LevelDrawing(engine::SdlRenderer& target, const std::filesystem::path& content)
    : target_(target), view_(sprites_, render::Palette::Load()) {
  target_.SetSpriteResolver(&sprites_);
  target_.SetFontFolders({content / "Fonts", "/usr/share/fonts/truetype/dejavu"});
}

// The resolver is a member that dies with this object, so the renderer, which lives longer, must
// not keep its address.
LevelDrawing::~LevelDrawing() { target_.SetSpriteResolver(nullptr); }

void LevelDrawing::DrawFrame(LevelSession& session, const std::function<void(engine::Renderer&)>& overlay) {
  target_.BeginFrame();
  view_.Draw(target_, session.Engine(), session.Level());
  if (overlay) overlay(target_);
  target_.EndFrame();
}

void LevelDrawing::DrawFrame(engine::Engine& engine, const LevelMainController* level,
                             const std::function<void(engine::Renderer&)>& overlay) {
  target_.BeginFrame();
  if (level) view_.Draw(target_, engine, level);
  if (overlay) overlay(target_);
  target_.EndFrame();
}

}  // namespace freerun
