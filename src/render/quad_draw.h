#pragma once
// The level's platforms and trapezoids as filled shapes, so a level is readable before (and under) its
// pictures: each quad is a wall, lighter near its top and darker below, capped along its top edge by a roof
// band with a thin rim of sunset light. A quad draws at its layer's own depth, behind every image of that layer.

#include "engine/devices/renderer.h"
#include "render/palette.h"

namespace freerun {
class QuadRunner;
class Sets;
}  // namespace freerun

namespace freerun::engine {
class Object;
}

namespace freerun::render {

// Level units.
inline constexpr float kRoofBand = 10.0f;
inline constexpr float kRimBand = 2.5f;
// The wall's shading from its top: steps of this many units.
inline constexpr float kWallStep = 24.0f;
inline constexpr int kWallSteps = 8;

// One quad in its layer (the quad's own layer, else `fallbackLayer`); nothing without either or when it is
// disabled.
void DrawQuad(const QuadRunner& quad, const engine::Object* fallbackLayer, const BuildingPalette& palette,
              engine::Renderer& renderer);
// Every platform and trapezoid of the level, in list order.
void DrawQuads(const Sets& sets, const BuildingPalette& palette, engine::Renderer& renderer);

}  // namespace freerun::render
