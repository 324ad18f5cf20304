/*
 * Computes widget rectangles and canvas transforms on demand by walking up the parent chain. Size
 * asks for the parent's rectangle, which asks for the parent's size, until a Canvas supplies its
 * own; ToCanvas climbs the same way, multiplying transforms. Nothing is cached, so a changed
 * anchor or parent shows in the next call.
 */
#include "ui/framework/rect_transform.h"

#include "engine/object.h"
#include "ui/framework/canvas.h"

namespace freerun::uikit {

void RectTransform::Place(Vec2 anchor, Vec2 size, Vec2 offset) {
  anchorMin = anchor;
  anchorMax = anchor;
  pivot = {0.5f, 0.5f};
  sizeDelta = size;
  anchoredPosition = offset;
}

void RectTransform::Stretch(float inset) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  pivot = {0.5f, 0.5f};
  // The anchors already span the parent, so the delta is negative: an inset of 10 in a parent 200
  // wide gives 200 - 20 = 180.
  sizeDelta = {-2 * inset, -2 * inset};
  anchoredPosition = {};
}

// Looks at the direct parent only; a parent object without a RectTransform ends the chain there.
RectTransform* RectTransform::ParentTransform() const {
  const engine::Object* parent = GetObject().Parent();
  return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
  const RectTransform* parent = ParentTransform();
  return parent ? parent->LocalRect() : Rect{};
}

Vec2 RectTransform::Size() const {
  if (const Canvas* canvas = GetObject().GetComponent<Canvas>()) return canvas->Size();
  const Rect parent = ParentRect();
  return {(anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x,
          (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
  // The canvas has its origin at the top-left corner, not at a pivot, which matches the identity
  // ToCanvas returns for it.
  if (const Canvas* canvas = GetObject().GetComponent<Canvas>()) return {0, 0, canvas->Size().x, canvas->Size().y};
  const Vec2 size = Size();
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Affine2 RectTransform::ToCanvas() const {
  if (GetObject().GetComponent<Canvas>()) return {};
  const RectTransform* parent = ParentTransform();
  const Rect parentRect = parent ? parent->LocalRect() : Rect{};
  // Where the pivot lands in the parent's space. In a parent 400 wide with a centred pivot (x =
  // -200), both anchors at 1 and an anchored x of -50 give -200 + 400 - 50 = 150.
  const Vec2 at{parentRect.x + (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x) * parentRect.width +
                    anchoredPosition.x,
                parentRect.y + (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y) * parentRect.height +
                    anchoredPosition.y};
  // Y grows downwards, so a turn counter-clockwise on screen is a negative angle in these units.
  const Affine2 local = Affine2::FromTRS(at, -GetObject().LocalRotation(), GetObject().LocalScale());
  return parent ? parent->ToCanvas() * local : local;
}

void RectTransform::CanvasCorners(Vec2 (&corners)[4]) const {
  const Rect r = LocalRect();
  const Affine2 m = ToCanvas();
  corners[0] = m.Apply({r.x, r.y});
  corners[1] = m.Apply({r.Right(), r.y});
  corners[2] = m.Apply({r.Right(), r.Bottom()});
  corners[3] = m.Apply({r.x, r.Bottom()});
}

bool RectTransform::ContainsCanvasPoint(Vec2 point) const {
  // Takes the point into the widget's own space, where the rectangle is upright; its edges count
  // as inside.
  return LocalRect().Contains(ToCanvas().Inverse().Apply(point));
}

}  // namespace freerun::uikit
