#pragma once
// Lays out the active children of a carousel's content left to right: each child keeps its own width and is
// placed with its left edge at the sum of the widths and spacings before it, centred vertically. The content
// is stretched across its parent (the scroll view's viewport), so its size delta in x is what it is wider
// than the viewport: the scroll view's scrollable width. Inactive children take no room.

#include "engine/component.h"

namespace freerun::ui {

class HorizontalLayoutGroup : public engine::Component {
 public:
  float spacing = 0;  ///< reference units between two children

  // Places the children and sizes the content; run after the children change.
  void Layout();
};

}  // namespace freerun::ui
