/*
 * Draws a tree of interface objects and finds the graphic under a point. Both walks start at an
 * object and go down through its children, skipping inactive branches; drawing goes parent first,
 * hit testing in the reverse order, so the graphic drawn last is found first. Layout is in canvas
 * units, and ScaleFactor converts between these and window pixels for both walks.
 */
#include "ui/framework/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/object.h"

namespace freerun::uikit {

namespace {

// No outer clip means unlimited, so the inner one stands alone. Otherwise the overlap is kept: 0
// to 100 with 50 to 150 gives 50 to 100.
std::optional<engine::ClipRect> Intersect(const std::optional<engine::ClipRect>& outer, engine::ClipRect inner) {
  if (!outer) return inner;
  return engine::ClipRect{{std::max(outer->min.x, inner.min.x), std::max(outer->min.y, inner.min.y)},
                          {std::min(outer->max.x, inner.max.x), std::min(outer->max.y, inner.max.y)}};
}

// The context is taken by value, so a branch's fade and clip reach its descendants but not its
// siblings. Nested faders multiply: 0.5 inside 0.5 draws at 0.25.
void DrawTree(const engine::Object& object, DrawContext context) {
  if (!object.ActiveSelf()) return;
  if (const GroupFader* fader = object.GetComponent<GroupFader>()) context.alpha *= fader->alpha;
  if (const RectMask* mask = object.GetComponent<RectMask>()) {
    const Rect area = mask->CanvasArea();
    const float s = context.scaleFactor;
    // Mask areas are in canvas units and clips in pixels: at scale 2, an edge at 10 clips at 20.
    context.clip = Intersect(context.clip, {{area.x * s, area.y * s}, {area.Right() * s, area.Bottom() * s}});
  }
  for (const auto& component : object.Components()) {
    const auto* graphic = dynamic_cast<const Graphic*>(component.get());
    if (!graphic || graphic->IsDestroyed() || !graphic->Enabled()) continue;
    // Set for each graphic, because a branch drawn earlier may have left its own clip on the
    // renderer.
    context.renderer.SetClip(context.clip);
    graphic->Draw(context);
  }
  for (const auto& child : object.Children()) DrawTree(*child, context);
}

Graphic* HitTree(const engine::Object& object, Vec2 point) {
  if (!object.ActiveSelf()) return nullptr;
  // Shuts out the whole branch. Alpha is not looked at, so a fully faded group can still be hit
  // while it blocks raycasts.
  if (const GroupFader* fader = object.GetComponent<GroupFader>(); fader && !fader->blocksRaycasts) return nullptr;
  if (const RectMask* mask = object.GetComponent<RectMask>(); mask && !mask->CanvasArea().Contains(point)) {
    return nullptr;
  }
  const auto& children = object.Children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (Graphic* hit = HitTree(**it, point)) return hit;
  }
  Graphic* graphic = object.GetComponent<Graphic>();
  if (graphic && graphic->Enabled() && graphic->raycastTarget && graphic->Transform().ContainsCanvasPoint(point)) {
    return graphic;
  }
  return nullptr;
}

}  // namespace

Rect RectMask::CanvasArea() const {
  const RectTransform* transform = GetObject().GetComponent<RectTransform>();
  if (!transform) return {};
  Vec2 corners[4];
  transform->CanvasCorners(corners);
  float x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
  // Takes the box around all four corners, so a rotated mask clips to its upright bounds.
  for (const Vec2& c : corners) {
    x0 = std::min(x0, c.x);
    y0 = std::min(y0, c.y);
    x1 = std::max(x1, c.x);
    y1 = std::max(y1, c.y);
  }
  // Padding wider than the box gives size 0, not a negative one: width 100 with 60 on each side
  // gives 0.
  return {x0 + paddingLeft, y0 + paddingTop, std::max(0.0f, x1 - x0 - paddingLeft - paddingRight),
          std::max(0.0f, y1 - y0 - paddingTop - paddingBottom)};
}

float Canvas::ScaleFactor() const {
  // An empty viewport gets scale 1, which keeps zero out of the logarithms and out of the
  // divisions by the scale.
  if (viewport_.width <= 0 || viewport_.height <= 0) return 1;
  // Between the two matches the scale moves in log space, so halfway is the geometric mean.
  const float byWidth = std::log2(viewport_.width / kReferenceResolution.x);
  const float byHeight = std::log2(viewport_.height / kReferenceResolution.y);
  // With 4 times the reference width and 1 times its height the logs are 2 and 0; a match of 0
  // gives scale 4, 0.5 gives 2, and 1 gives 1.
  return std::exp2(byWidth + (byHeight - byWidth) * matchWidthOrHeight);
}

Vec2 Canvas::Size() const {
  const float s = ScaleFactor();
  return {viewport_.width / s, viewport_.height / s};
}

Vec2 Canvas::ToCanvas(Vec2 pixel) const {
  const float s = ScaleFactor();
  return {pixel.x / s, pixel.y / s};
}

void Canvas::Draw(engine::Renderer& renderer, int sortOrder) const {
  renderer.SetView(engine::ViewTransform::Pixels(renderer.Viewport()));
  // The walk starts with no clip and changes the renderer's, so the caller's is kept here and put
  // back at the end.
  const std::optional<engine::ClipRect> outer = renderer.Clip();
  DrawTree(GetObject(), DrawContext{renderer, ScaleFactor(), 1, std::nullopt, sortOrder});
  renderer.SetClip(outer);
}

Graphic* Canvas::Raycast(Vec2 pixel, const engine::Object* subtree) const {
  const engine::Object& root = subtree ? *subtree : GetObject();
  // HitTree checks only the root and what lies below it, so inactive ancestors of a subtree must
  // be ruled out here. Masks and faders above the subtree are not consulted.
  if (!root.ActiveInHierarchy()) return nullptr;
  return HitTree(root, ToCanvas(pixel));
}

}  // namespace freerun::uikit
