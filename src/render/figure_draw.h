#pragma once
// The figures and props as silhouettes, read from their skeletons: every capsule of a model file is two discs
// of the capsule's radius joined by a band, spanning its line shortened at each end by its margin; the file's
// triangles form one coloured mesh drawn in front of the capsules. "Edge" and "Muscle" lines are not drawn.
// The skeleton's coordinates are those of its layer, so the layer's world transform places the drawing.
//
// Colours come from the palette: the side turned away (nodes "_2") darker than the near side and drawn first,
// a gear file's capsules in its own colour, a prop all in the prop colour.

#include <vector>

#include "engine/devices/renderer.h"
#include "engine/math_types.h"
#include "render/palette.h"

namespace freerun {
class ModelLine;
class ModelObject;
}  // namespace freerun

namespace freerun::render {

// Segments of each round end of a capsule.
inline constexpr int kCapsuleEndSegments = 8;

// The discs' centres of a capsule: its line's ends moved towards each other by the margins.
struct CapsuleSpan {
  engine::Vec2 begin;
  engine::Vec2 end;
};
CapsuleSpan SpanOf(const ModelLine& capsule);

// Appends the capsule outline (a convex polygon, triangle fan) around `span` with radius `radius`, mapped by
// `toWorld`, to `mesh` in `color`.
void AppendCapsule(const CapsuleSpan& span, float radius, const engine::Affine2& toWorld, engine::Rgba color,
                   engine::MeshDraw& mesh);

enum class FigureStyle { Figure, Prop };

// Draws a visible skeleton with its layer's transform; nothing for an invisible one or one without a layer.
void DrawSkeleton(const ModelObject& body, FigureStyle style, const Palette& palette, engine::Renderer& renderer);

}  // namespace freerun::render
