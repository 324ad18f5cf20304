/*
 * Does the arithmetic of drawing that needs no graphics library: converting between view units and
 * pixels, layering calls, cutting polygons into triangles and estimating text sizes. MeasureBlock
 * works through the virtual MeasureLine and LineSkip, so a back end that overrides those two gets
 * matching block sizes.
 */
#include "engine/devices/renderer.h"

#include <algorithm>
#include <cmath>

namespace freerun::engine {

ViewTransform ViewTransform::Pixels(ViewportSize viewport) {
  ViewTransform view;
  view.center = {viewport.width / 2.0f, viewport.height / 2.0f};
  view.pixelsPerUnit = 1.0f;
  view.yUp = false;
  return view;
}

// With an 800 x 600 viewport, center (0, 0), 100 pixels per unit and yUp, the point (1, 2) lands
// on pixel (500, 100). FromPixels undoes this by dividing, hence the rule that pixelsPerUnit is
// above 0.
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
  // Compiles only while each alternative of DrawCommand has a sortOrder member.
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
  // Five points give the triangles (0,1,2), (0,2,3) and (0,3,4), which cover the shape only if it
  // is convex.
  for (std::uint32_t i = 1; i + 1 < outline.size(); ++i) {
    mesh.indices.insert(mesh.indices.end(), {0u, i, i + 1});
  }
  return mesh;
}

namespace {

// A bold sans's average advance and line height, as fractions of its size.
constexpr float kEstimatedAdvance = 0.6f;
constexpr float kEstimatedLineHeight = 1.17f;

}  // namespace

TextExtent Renderer::MeasureLine(const std::string&, int pixelSize, std::string_view line) {
  // UTF-8: every byte that does not continue a character starts one.
  const auto characters = std::count_if(line.begin(), line.end(), [](char c) { return (c & 0xC0) != 0x80; });
  // The qualified call keeps to the base estimate even when LineSkip is overridden. At size 20,
  // "abc" is 36 wide and 24 tall.
  return {kEstimatedAdvance * pixelSize * characters, Renderer::LineSkip({}, pixelSize)};
}

float Renderer::LineSkip(const std::string&, int pixelSize) { return std::ceil(kEstimatedLineHeight * pixelSize); }

TextExtent Renderer::MeasureBlock(const std::string& font, int pixelSize, std::string_view text) {
  TextExtent block;
  int lines = 0;
  // The test is <= so that empty text counts as one line and "a\n" as two, the second one empty.
  for (std::size_t start = 0; start <= text.size(); ++lines) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const TextExtent line = MeasureLine(font, pixelSize, text.substr(start, end - start));
    block.width = std::max(block.width, line.width);
    block.height = std::max(block.height, line.height);
    start = end + 1;
  }
  const float skip = LineSkip(font, pixelSize);
  block.height = std::max(block.height, skip) + skip * static_cast<float>(lines - 1);
  return block;
}

}  // namespace freerun::engine
