/*
 * Walks the children once with a running x, then derives the content's size from where x ended.
 */
#include "ui/widgets/horizontal_layout.h"

#include "engine/object.h"
#include "ui/framework/rect_transform.h"

namespace freerun::ui {

void HorizontalLayoutGroup::Layout() {
  uikit::RectTransform* content = GetObject().GetComponent<uikit::RectTransform>();
  if (!content) return;
  float x = 0;
  bool first = true;
  for (const auto& child : GetObject().Children()) {
    if (!child->ActiveSelf() || child->IsDestroyPending()) continue;
    uikit::RectTransform* rect = child->GetComponent<uikit::RectTransform>();
    if (!rect) continue;
    // Added before each placed child but the first, so no spacing trails the row.
    if (!first) x += spacing;
    first = false;
    rect->anchorMin = rect->anchorMax = {0, 0.5f};
    rect->pivot = {0, 0.5f};
    rect->anchoredPosition = {x, 0};
    x += rect->sizeDelta.x;
  }
  content->anchorMin.x = 0;
  content->anchorMax.x = 1;
  content->pivot.x = 0;
  // A row of 940 in a viewport of 600 gives 340; a row narrower than the viewport gives a negative
  // value.
  content->sizeDelta.x = x - content->ParentRect().width;
}

}  // namespace freerun::ui
