/*
 * Turns a skeleton's capsules and triangles into two coloured triangle meshes and hands them to
 * the renderer. DrawSkeleton picks the colour and order of each shape, SpanOf finds a capsule's
 * disc centres, and the append functions add world-space vertices and indices to a mesh. Since
 * many shapes share one mesh, their order in the index list decides which covers which.
 */
#include "render/figure_draw.h"

#include <cmath>
#include <numbers>
#include <string_view>

#include "character/model/model_line.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "character/model/model_render.h"
#include "character/model/triangle.h"
#include "engine/object.h"
#include "render/draw_order.h"
#include "render/object_draw_pass.h"

namespace freerun::render {

namespace {

engine::Vec2 At(const ModelNode& node) { return {static_cast<float>(node.Start->X), static_cast<float>(node.Start->Y)}; }

// The side turned away from the viewer.
bool IsFar(const ModelNode* node) { return node && node->BothIndex() == 2; }

// "[Skins] GEAR_SCARF.xml" -> "GEAR_SCARF.xml".
std::string_view FileOf(const ModelRender& render) {
  std::string_view name = render.Name();
  constexpr std::string_view prefix = "[Skins] ";
  if (name.starts_with(prefix)) name.remove_prefix(prefix.size());
  return name;
}

void AppendTriangle(const Triangle& triangle, const engine::Affine2& toWorld, engine::Rgba color,
                    engine::MeshDraw& mesh) {
  // A triangle with an unresolved corner is left out whole, before any vertex is added.
  if (!triangle.Node0 || !triangle.Node1 || !triangle.Node2) return;
  // Indices count from the start of the whole mesh, so each shape offsets its own by the number of
  // vertices already there.
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  for (const ModelNode* node : {triangle.Node0, triangle.Node1, triangle.Node2}) {
    mesh.vertices.push_back({toWorld.Apply(At(*node)), color});
  }
  mesh.indices.insert(mesh.indices.end(), {first, first + 1, first + 2});
}

}  // namespace

// The margins are fractions of the line's length, not distances. For a line from (0, 0) to (100,
// 0) with Margin1 0.1 and Margin2 0.2, the centres are (10, 0) and (80, 0).
CapsuleSpan SpanOf(const ModelLine& capsule) {
  const engine::Vec2 s = At(*capsule.Start);
  const engine::Vec2 e = At(*capsule.End);
  const auto m1 = static_cast<float>(capsule.Margin1);
  const auto m2 = static_cast<float>(capsule.Margin2);
  return {{s.x - (s.x - e.x) * m1, s.y - (s.y - e.y) * m1}, {e.x + (s.x - e.x) * m2, e.y + (s.y - e.y) * m2}};
}

void AppendCapsule(const CapsuleSpan& span, float radius, const engine::Affine2& toWorld, engine::Rgba color,
                   engine::MeshDraw& mesh) {
  // Written as a negation so that a NaN radius is refused together with zero and negative ones.
  if (!(radius > 0.0f)) return;
  float ux = span.end.x - span.begin.x;
  float uy = span.end.y - span.begin.y;
  const float length = std::sqrt(ux * ux + uy * uy);
  if (length > 0.0f) {
    ux /= length;
    uy /= length;
  } else {
    // When both centres coincide there is no direction to normalise; any unit axis will do, as the
    // two half turns then form a plain disc.
    ux = 1.0f;
    uy = 0.0f;
  }
  // The normal is the axis turned by a quarter, so axis and normal form the frame in which the end
  // arcs are measured: an axis of (1, 0) gives (0, 1).
  const float nx = -uy;
  const float ny = ux;
  const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
  // Half a turn round the end disc, then half a turn round the begin disc: a convex outline.
  constexpr float kStep = std::numbers::pi_v<float> / kCapsuleEndSegments;
  for (int half = 0; half < 2; ++half) {
    const engine::Vec2 centre = half == 0 ? span.end : span.begin;
    for (int i = 0; i <= kCapsuleEndSegments; ++i) {
      // Angles are measured from the capsule's axis. The end disc runs from -90 to 90 degrees and
      // the begin disc from 90 to 270, so the jump from one arc to the next draws a straight side
      // of the band.
      const float angle = -std::numbers::pi_v<float> / 2 + kStep * static_cast<float>(i) +
                          (half == 0 ? 0.0f : std::numbers::pi_v<float>);
      const float c = std::cos(angle) * radius;
      const float s = std::sin(angle) * radius;
      // The transform is applied to the finished outline, so a scaled layer scales the radius
      // along with the length.
      mesh.vertices.push_back({toWorld.Apply({centre.x + ux * c + nx * s, centre.y + uy * c + ny * s}), color});
    }
  }
  const auto count = static_cast<std::uint32_t>(mesh.vertices.size()) - first;
  // A fan from the first vertex covers the outline only because it is convex. With 8 segments each
  // half gives 9 points, so 18 vertices make 16 triangles and 48 indices.
  for (std::uint32_t i = 1; i + 1 < count; ++i) mesh.indices.insert(mesh.indices.end(), {first, first + i, first + i + 1});
}

void DrawSkeleton(const ModelObject& body, FigureStyle style, const Palette& palette, engine::Renderer& renderer) {
  const engine::Object* layer = body.Layer();
  if (!body.IsVisible() || !layer) return;
  const engine::Affine2 toWorld = layer->LocalToWorld();
  const FigurePalette& colors = palette.figure;
  // The prop colour wins over everything, then a colour listed for the file, which is the same on
  // both sides; only the remaining shapes are split into far and near.
  const auto colorOf = [&](const ModelRender& render, bool far) {
    if (style == FigureStyle::Prop) return palette.prop;
    if (const auto file = colors.files.find(FileOf(render)); file != colors.files.end()) return file->second;
    return far ? colors.far : colors.near;
  };

  engine::MeshDraw capsules;
  capsules.sortOrder = DepthOrder(kFigureDepth);
  engine::MeshDraw triangles;
  // Nearer depths are more negative, so one unit less raises the sort order by 10000 and puts the
  // triangles over the capsules.
  triangles.sortOrder = DepthOrder(kFigureDepth - 1.0f);
  // Two passes over the capsules: the far side first, so the near side covers it.
  for (const bool farPass : {true, false}) {
    for (const auto& render : body.Renders()) {
      if (!render->IsEnabled) continue;
      for (const ModelLine* capsule : render->Capsules()) {
        // One far end is enough to put the whole capsule on the far side, so each capsule is
        // appended in exactly one of the two passes.
        const bool far = IsFar(capsule->Start) || IsFar(capsule->End);
        if (far != farPass) continue;
        AppendCapsule(SpanOf(*capsule), static_cast<float>(capsule->Stroke), toWorld, colorOf(*render, far), capsules);
      }
    }
  }
  // Triangles take a single pass in file order: the far side changes their colour but not their
  // place in the mesh.
  for (const auto& render : body.Renders()) {
    if (!render->IsEnabled) continue;
    for (const Triangle* triangle : render->Triangles()) {
      const bool far = IsFar(triangle->Node0) || IsFar(triangle->Node1) || IsFar(triangle->Node2);
      AppendTriangle(*triangle, toWorld, colorOf(*render, far), triangles);
    }
  }
  // A mesh that received no shapes is not submitted; the others are moved, as they are not used
  // again.
  if (!capsules.indices.empty()) renderer.FillMesh(std::move(capsules));
  if (!triangles.indices.empty()) renderer.FillMesh(std::move(triangles));
}

}  // namespace freerun::render
