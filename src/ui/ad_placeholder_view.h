#pragma once
// The local ad stand-in's "video" in the window: while the board holds a placeholder, a panel over the whole
// window (above the interface and the level) names the kind of ad and its placement, with a bar that fills
// as its time runs.

#include "engine/devices/renderer.h"
#include "shell/ads/ad_placeholder.h"

namespace freerun::ui {

// Above everything the game and the interface draw.
inline constexpr int kAdPlaceholderSortOrder = (1 << 30) + 16;

// Draws the placeholder showing on `board`, if any; whether one was drawn.
bool DrawAdPlaceholder(engine::Renderer& renderer, const AdPlaceholderBoard& board);
void DrawAdPlaceholder(engine::Renderer& renderer, const AdPlaceholderBoard::Showing& showing);

}  // namespace freerun::ui
