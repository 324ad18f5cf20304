/*
 * Turns each platform and trapezoid into one coloured mesh in world space. DrawQuad picks the
 * layer, stacks shaded bands down the wall, fills what they leave, and lays the roof and the rim
 * over the top. The whole quad has a single sort order, so overlaps inside it depend on the order
 * in which triangles are appended. DrawQuads looks up the factor 1 layer once and passes it as the
 * fallback for quads without a layer of their own.
 */
#include "render/quad_draw.h"

#include "engine/object.h"
#include "level/build/sets.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/trapezoid_runner.h"
#include "render/draw_order.h"

namespace freerun::render {

namespace {

// Drops Z and narrows to float; a quad's depth comes from its layer and not from its points.
engine::Vec2 At(const Vector3d& p) { return {static_cast<float>(p.X), static_cast<float>(p.Y)}; }

// A band hanging `depth` below the edge a-b (the level is y-down), clipped to the quad's height.
void AppendBand(engine::Vec2 a, engine::Vec2 b, float depth, engine::Rgba color, const engine::Affine2& toWorld,
                engine::MeshDraw& mesh) {
  // Indices count from the start of the shared mesh, so each band has to offset its own by the
  // vertices already there.
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (const engine::Vec2 p : {a, b, engine::Vec2{b.x, b.y + depth}, engine::Vec2{a.x, a.y + depth}}) {
    mesh.vertices.push_back({toWorld.Apply(p), color});
  }
  mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

// The layer whose factor is exactly 1, or null when the level has none. In that case quads without
// a layer are not drawn.
const engine::Object* FactorOneLayer(const Sets& sets) {
  const auto it = sets.Containers().find(1.0f);
  return it == sets.Containers().end() ? nullptr : it->second->Object();
}

}  // namespace

void DrawQuad(const QuadRunner& quad, const engine::Object* fallbackLayer, const BuildingPalette& palette,
              engine::Renderer& renderer) {
  const engine::Object* layer = quad.Layer() ? quad.Layer() : fallbackLayer;
  if (!layer || !quad.IsEnabled()) return;
  const engine::Affine2 toWorld = layer->LocalToWorld();
  const engine::Vec2 p1 = At(quad.Point1);
  const engine::Vec2 p2 = At(quad.Point2);
  const engine::Vec2 p3 = At(quad.Point3);
  const engine::Vec2 p4 = At(quad.Point4);

  engine::MeshDraw mesh;
  // The layer's world z is used, so quads of one layer share an order and the later one submitted
  // follows the earlier.
  mesh.sortOrder = DepthOrder(layer->Position().z);
  // Solid shades, no blend across the wall: a renderer without a GPU fills solid triangles far faster.
  const float height = std::min(p4.y - p1.y, p3.y - p2.y);
  // The height is that of the shorter side, with Point4 below Point1 and Point3 below Point2. A
  // flat or inverted quad, or a NaN height, draws nothing.
  if (!(height > 0.0f)) return;
  // The wall darkens from its top in kWallSteps steps of kWallStep units, then stays at the base colour.
  float top = 0.0f;
  for (int step = 0; step < kWallSteps && top < height; ++step) {
    // t runs from 0 to 7/8, so the bands approach the base colour without reaching it. Only the
    // remainder below them uses it in full.
    const float t = static_cast<float>(step) / kWallSteps;
    const engine::Rgba shade{palette.wall.r + (palette.base.r - palette.wall.r) * t,
                             palette.wall.g + (palette.base.g - palette.wall.g) * t,
                             palette.wall.b + (palette.base.b - palette.wall.b) * t, palette.wall.a};
    // The last band is cut to fit: a height of 60 gives bands of 24, 24 and 12.
    const float depth = std::min(kWallStep, height - top);
    AppendBand({p1.x, p1.y + top}, {p2.x, p2.y + top}, depth, shade, toWorld, mesh);
    top += depth;
  }
  // Fills what the bands leave. A wall 200 high has 8 x 24 = 192 covered and 8 left. With sides of
  // 60 and 100, the bands stop at 60 and this piece, reduced to a triangle, runs down to the
  // longer side's corner.
  if (top < height || p3.y - p2.y != p4.y - p1.y) {
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const engine::Vec2 p : {engine::Vec2{p1.x, p1.y + top}, engine::Vec2{p2.x, p2.y + top}, p3, p4}) {
      mesh.vertices.push_back({toWorld.Apply(p), palette.base});
    }
    mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
  }
  // The roof and then the rim go last, because they cover the upper wall bands and the rim covers
  // the top of the roof. Both follow the slope of the edge from Point1 to Point2.
  AppendBand(p1, p2, std::min(kRoofBand, height), palette.roof, toWorld, mesh);
  AppendBand(p1, p2, std::min(kRimBand, height), palette.rim, toWorld, mesh);
  renderer.FillMesh(std::move(mesh));
}

void DrawQuads(const Sets& sets, const BuildingPalette& palette, engine::Renderer& renderer) {
  const engine::Object* street = FactorOneLayer(sets);
  for (const PlatformRunner* platform : sets.Platforms) DrawQuad(*platform, street, palette, renderer);
  for (const TrapezoidRunner* trapezoid : sets.Trapezoids) DrawQuad(*trapezoid, street, palette, renderer);
}

}  // namespace freerun::render
