/*
 * Turns a load fraction into mask padding; until Awake has found the mask, SetValue does nothing.
 */
#include "ui/widgets/progress_bar.h"

#include "engine/log.h"
#include "engine/object.h"
#include "ui/framework/canvas.h"

namespace freerun::ui {

void ProgressBar::Awake() {
  _mask = GetObject().GetComponent<uikit::RectMask>();
  if (!_mask) engine::Log::Error("ProgressBar: no clipping mask on \"" + GetObject().Name() + "\"");
}

void ProgressBar::SetValue(float value) {
  const uikit::RectTransform* transform = GetObject().GetComponent<uikit::RectTransform>();
  if (!_mask || !transform) return;
  // On a bar 400 wide, 0.25 leaves a padding of 300.
  _mask->paddingRight = (1 - value) * transform->sizeDelta.x;
}

}  // namespace freerun::ui
