#pragma once
// The one full-screen blocker: while shown (an advertisement plays) it covers the interface, takes every
// touch and turns its spinner by 30 degrees clockwise every tenth of a second of game time.
//
// The ad handlers switch it through the two static calls, which need nothing but this header:
//   UIBlocker::Block();     // show it
//   UIBlocker::UnBlock();   // hide it
// Without a blocker (before the interface exists) each logs an error and does nothing else.

#include "engine/component.h"
#include "engine/ref.h"

namespace freerun::uikit {
class RectTransform;
}

namespace freerun::ui {

class UiRoot;

class UIBlocker : public engine::Component {
 public:
  static constexpr double kTurnSeconds = 0.1;
  static constexpr float kTurnDegrees = -30;

  explicit UIBlocker(uikit::RectTransform* rotator) : _rotator(rotator) {}

  // Makes the blocker (a dimming cover and its spinner) in the root's overlay, hidden.
  static UIBlocker& Create(UiRoot& root);
  static UIBlocker* current();
  static void Block();
  static void UnBlock();
  bool IsBlocking() const;

  // Becomes the current blocker and hides itself.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  uikit::RectTransform* _rotator;
  double _time = 0;
};

}  // namespace freerun::ui
