#pragma once
// The root of an interface tree: its size in reference units, the scale from those to window pixels, the
// drawing of every active widget in tree order (a later sibling over an earlier one) and the hit test that
// finds the topmost raycast target under a point.
//
// The reference resolution is 1280 x 720. The canvas matches the window's height (the reference height fills
// the window, the width follows the aspect) or its width; UiRoot chooses once by the window's aspect.

#include <optional>

#include "engine/component.h"
#include "engine/devices/renderer.h"
#include "ui/framework/graphic.h"
#include "ui/framework/rect_transform.h"

namespace freerun::engine {
class Object;
}

namespace freerun::uikit {

// Multiplies the alpha of every graphic below it; without `blocksRaycasts` nothing below it is hit.
class GroupFader : public engine::Component {
 public:
  float alpha = 1;
  bool blocksRaycasts = true;
};

// Clips drawing and hits of everything below it to its rectangle less the padding (reference units). The
// rectangle is taken upright (the mask's own rotation is not followed).
class RectMask : public engine::Component {
 public:
  float paddingLeft = 0;
  float paddingTop = 0;
  float paddingRight = 0;
  float paddingBottom = 0;

  // The clipping rectangle in canvas units.
  Rect CanvasArea() const;
};

class Canvas : public engine::Component {
 public:
  static constexpr Vec2 kReferenceResolution{1280, 720};

  // 1: the reference height fills the window; 0: the reference width does.
  float matchWidthOrHeight = 1;

  void SetViewport(engine::ViewportSize viewport) { viewport_ = viewport; }
  engine::ViewportSize Viewport() const { return viewport_; }
  // Window pixels per reference unit.
  float ScaleFactor() const;
  // The canvas in reference units.
  Vec2 Size() const;
  Vec2 ToCanvas(Vec2 pixel) const;

  // Draws every active widget of the tree, all at `sortOrder` (tree order decides within it).
  void Draw(engine::Renderer& renderer, int sortOrder) const;
  // The topmost raycast target under a window pixel within `subtree` (the whole canvas when null), or null.
  Graphic* Raycast(Vec2 pixel, const engine::Object* subtree = nullptr) const;

 private:
  engine::ViewportSize viewport_{1280, 720};
};

}  // namespace freerun::uikit
