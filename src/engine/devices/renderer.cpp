#include "engine/devices/renderer.h"

#include <algorithm>

namespace freerun::engine {

ViewTransform ViewTransform::Pixels(ViewportSize viewport) {
  ViewTransform view;
  view.center = {viewport.width / 2.0f, viewport.height / 2.0f};
  view.pixelsPerUnit = 1.0f;
  view.yUp = false;
  return view;
}

Vec2 ViewTransform::ToPixels(Vec2 point, ViewportSize viewport) const {
  const float dx = (point.x - center.x) * pixelsPerUnit;
  const float dy = (point.y - center.y) * pixelsPerUnit;
  return {viewport.width / 2.0f + dx, viewport.height / 2.0f + (yUp ? -dy : dy)};
}

Vec2 ViewTransform::FromPixels(Vec2 pixel, ViewportSize viewport) const {
  const float dx = pixel.x - viewport.width / 2.0f;
  const float dy = pixel.y - viewport.height / 2.0f;
  return {center.x + dx / pixelsPerUnit, center.y + (yUp ? -dy : dy) / pixelsPerUnit};
}

int SortOrderOf(const DrawCommand& command) {
  return std::visit([](const auto& c) { return c.sortOrder; }, command);
}

void SortForPresentation(std::vector<DrawCall>& calls) {
  std::stable_sort(calls.begin(), calls.end(), [](const DrawCall& a, const DrawCall& b) {
    return SortOrderOf(a.command) < SortOrderOf(b.command);
  });
}

MeshDraw ConvexPolygonMesh(const std::vector<Vec2>& outline, Rgba color, int sortOrder) {
  MeshDraw mesh;
  mesh.sortOrder = sortOrder;
  if (outline.size() < 3) return mesh;
  for (const Vec2& p : outline) mesh.vertices.push_back({p, color});
  for (std::uint32_t i = 1; i + 1 < outline.size(); ++i) {
    mesh.indices.insert(mesh.indices.end(), {0u, i, i + 1});
  }
  return mesh;
}

}  // namespace freerun::engine
