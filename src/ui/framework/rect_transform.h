#pragma once
// The placement of an interface widget: a rectangle in reference units (the canvas is 1280 x 720 of them at
// 16:9, scaled to the window), laid out in its parent's rectangle by anchors, a pivot, an anchored position
// and a size delta. Y grows downwards: anchor (0, 0) is the parent's top-left corner, (1, 1) its bottom right.
//
// - The anchors are fractions of the parent's rectangle; with both anchors at one point the widget has the
//   fixed size `sizeDelta`, with anchors apart it stretches with the parent (sizeDelta then adds to the span).
// - The pivot is a fraction of the widget's own rectangle; scale and rotation (the object's local scale and
//   its rotation in degrees, counter-clockwise on screen) turn the widget about it.
// - `anchoredPosition` moves the pivot from the point between the anchors that the pivot names.

#include "engine/component.h"
#include "engine/math_types.h"

namespace freerun::uikit {

using engine::Affine2;
using engine::Vec2;

struct Rect {
  float x = 0;  ///< left edge
  float y = 0;  ///< top edge
  float width = 0;
  float height = 0;

  float Right() const { return x + width; }
  float Bottom() const { return y + height; }
  Vec2 Center() const { return {x + width / 2, y + height / 2}; }
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= Right() && p.y >= y && p.y <= Bottom(); }
  friend bool operator==(const Rect&, const Rect&) = default;
};

class RectTransform : public engine::Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;  ///< reference units
  Vec2 sizeDelta{100, 100};  ///< reference units

  // Fixed size `size` centred on the parent's point `anchor`, pivot at the centre, moved by `offset`.
  void Place(Vec2 anchor, Vec2 size, Vec2 offset = {});
  // Fills the parent, less `inset` on every side.
  void Stretch(float inset = 0);

  // The rectangle in the widget's own space, whose origin is the pivot.
  Rect LocalRect() const;
  // The size of the rectangle, from the parent's.
  Vec2 Size() const;
  // From the widget's own space (pivot at the origin) to canvas units.
  Affine2 ToCanvas() const;
  // The rectangle's corners in canvas units: top-left, top-right, bottom-right, bottom-left.
  void CanvasCorners(Vec2 (&corners)[4]) const;
  // Whether a canvas point lies inside the rectangle (rotation and scale included).
  bool ContainsCanvasPoint(Vec2 point) const;

  // The parent's rectangle in its own space: the canvas size for a widget right under the canvas, an empty
  // rectangle when the widget has no parent widget.
  Rect ParentRect() const;
  RectTransform* ParentTransform() const;
};

}  // namespace freerun::uikit
