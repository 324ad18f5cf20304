#pragma once
// The engine-object draw pass: walks every active object of the engine's scenes in tree order and submits a
// sprite for each enabled sprite renderer (engine/sprite_renderer.h) with the object's world transform, and
// for each character effect (character/controllers/model_effect_sprite.h) the frame it shows, and
// the "+N" text of each item view (level/runtime/item_view.h) while it shows, in the renderer's text at the
// text object's place and depth, sized with the item.
//
// Order: a sprite renderer draws at its object's depth (world z, nearer is more negative) plus its sort
// offset; objects at one depth draw in tree order. The character effects have no depth of their own worth
// keeping (they are made at the layer's z): they draw over the figures, which is where they belong. The
// level's own frame players (images, Animation and Particle elements, coins, trick areas) share the effects'
// frame stepping but show their frame through a sprite renderer, so they draw once, at their depth.

#include "engine/devices/renderer.h"

namespace freerun::engine {
class Engine;
}

namespace freerun::render {

class AtlasSprites;

// The depth the figures are drawn at, and the order just in front of them where the effects go.
inline constexpr float kFigureDepth = -15.0f;
int EffectOrder();

// Submits the sprites under the renderer's current view; `sprites` names the effects' frames.
void DrawEngineObjects(engine::Engine& engine, engine::Renderer& renderer, AtlasSprites& sprites);

}  // namespace freerun::render
