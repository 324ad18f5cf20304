#pragma once
// The start-up load bar, uncovered from the left by the clipping mask on its own object.

#include "engine/component.h"

namespace freerun::uikit {
class RectMask;
}

namespace freerun::ui {

class ProgressBar : public engine::Component {
 public:
  // Finds the mask on its object.
  void Awake() override;
  // Shows the fraction `value` of the bar: the mask's right padding becomes (1 - value) times the bar's width
  // (its size delta); the other paddings stay.
  void SetValue(float value);

 private:
  uikit::RectMask* _mask = nullptr;
};

}  // namespace freerun::ui
