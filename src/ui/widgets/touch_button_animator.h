#pragma once
// Press animations of the interface's buttons and the toggle that cannot be clicked while it is on.
//
// - TweenAnimator: drives one tween sequence at a time; a new one stops the old one without completing it.
// - TouchButtonAnimator: on press the button grows to _pressedScale and its highlight fades in; on release it
//   goes back and raises onClick once the release animation has ended (_transitionTime after the release).
//   Every release of a press on the button raises it, wherever the finger was lifted. A disabled animator
//   plays nothing and raises onClick at once on release.
// - ToggleHandler: keeps the toggle beside it non-interactable while it is on.
// - ToggleGroup: one toggle of the group is on; switching one on switches the others off.

#include <vector>

#include "engine/component.h"
#include "engine/tween.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/canvas.h"
#include "ui/framework/controls.h"

namespace freerun::ui {

class TweenAnimator : public engine::Component {
 public:
  // Stops the current sequence without completing it, if there is one.
  virtual void Stop();
  void OnDestroy() override { Stop(); }

 protected:
  // Stop(), then a new empty sequence in _sequence (owned by this object).
  void InitSequence();
  engine::TweenSequence _sequence;
};

class TouchButtonAnimator : public TweenAnimator, public uikit::PressHandler {
 public:
  bool Disabled() const { return _disabled; }
  void SetDisabled(bool disabled) { _disabled = disabled; }

  void OnPointerDown(const uikit::PointerEvent& event) override;
  void OnPointerUp(const uikit::PointerEvent& event) override;

  uikit::RectTransform* _scaleTransform = nullptr;  ///< optional
  uikit::GroupFader* _alphaChangeImage = nullptr;   ///< optional: the highlight
  bool _disableImageOnNormal = true;
  float _normalAlpha = 0;
  float _pressedAlpha = 1;
  float _normalScale = 1;
  float _pressedScale = 1.2f;
  float _transitionTime = 0.2f;  ///< seconds of game time
  bool _disabled = false;

  Multicast<> onClick;

 private:
  engine::TweenHandle ScaleTo(float scale);
  engine::TweenHandle FadeTo(float alpha);
};

class ToggleHandler : public engine::Component {
 public:
  // Finds the toggle on the same object and follows its changes.
  void Awake() override;
  void OnDestroy() override;
  void OnToggle(bool isOn);

 private:
  uikit::Toggle* _toggle = nullptr;
  Callback<bool> handler_;
};

class ToggleGroup : public engine::Component {
 public:
  // Adds a toggle; from then on its switching on switches the group's other toggles off. The toggles must
  // outlive the group or leave it first.
  void Add(uikit::Toggle& toggle);

 private:
  void TurnedOn(uikit::Toggle& toggle);
  std::vector<uikit::Toggle*> toggles_;
};

}  // namespace freerun::ui
