#include "render/quad_draw.h"

#include "engine/object.h"
#include "level/build/sets.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/trapezoid_runner.h"
#include "render/draw_order.h"

namespace freerun::render {

namespace {

engine::Vec2 At(const Vector3d& p) { return {static_cast<float>(p.X), static_cast<float>(p.Y)}; }

// A band hanging `depth` below the edge a-b (the level is y-down), clipped to the quad's height.
void AppendBand(engine::Vec2 a, engine::Vec2 b, float depth, engine::Rgba color, const engine::Affine2& toWorld,
                engine::MeshDraw& mesh) {
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (const engine::Vec2 p : {a, b, engine::Vec2{b.x, b.y + depth}, engine::Vec2{a.x, a.y + depth}}) {
    mesh.vertices.push_back({toWorld.Apply(p), color});
  }
  mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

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
  mesh.sortOrder = DepthOrder(layer->Position().z);
  mesh.vertices = {{toWorld.Apply(p1), palette.wall},
                   {toWorld.Apply(p2), palette.wall},
                   {toWorld.Apply(p3), palette.base},
                   {toWorld.Apply(p4), palette.base}};
  mesh.indices = {0, 1, 2, 0, 2, 3};
  const float height = std::min(p4.y - p1.y, p3.y - p2.y);
  if (height > 0.0f) {
    AppendBand(p1, p2, std::min(kRoofBand, height), palette.roof, toWorld, mesh);
    AppendBand(p1, p2, std::min(kRimBand, height), palette.rim, toWorld, mesh);
  }
  renderer.FillMesh(std::move(mesh));
}

void DrawQuads(const Sets& sets, const BuildingPalette& palette, engine::Renderer& renderer) {
  const engine::Object* street = FactorOneLayer(sets);
  for (const PlatformRunner* platform : sets.Platforms) DrawQuad(*platform, street, palette, renderer);
  for (const TrapezoidRunner* trapezoid : sets.Trapezoids) DrawQuad(*trapezoid, street, palette, renderer);
}

}  // namespace freerun::render
