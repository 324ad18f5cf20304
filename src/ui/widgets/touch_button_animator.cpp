/*
 * Plays press and release transitions on a button and keeps toggles consistent with each other.
 * Each press or release replaces the running sequence, and the click is the last step of the
 * release sequence rather than a direct reaction to the pointer. The toggle classes work through
 * onValueChanged alone.
 */
#include "ui/widgets/touch_button_animator.h"

#include "engine/engine.h"
#include "engine/object.h"

namespace freerun::ui {

void TweenAnimator::Stop() {
  if (_sequence.IsActive()) _sequence.Kill();
}

void TweenAnimator::InitSequence() {
  Stop();
  _sequence = GetEngine().Tweens().Sequence();
  _sequence.SetOwner(GetObject());
}

engine::TweenHandle TouchButtonAnimator::ScaleTo(float scale) {
  engine::Object* target = &_scaleTransform->GetObject();
  return GetEngine().Tweens().To([target] { return target->LocalScale().x; },
                                 [target](float s) { target->SetLocalScale({s, s}); }, scale, _transitionTime);
}

engine::TweenHandle TouchButtonAnimator::FadeTo(float alpha) {
  uikit::GroupFader* fader = _alphaChangeImage;
  return GetEngine().Tweens().To([fader] { return fader->alpha; }, [fader](float a) { fader->alpha = a; }, alpha,
                                 _transitionTime);
}

void TouchButtonAnimator::OnPointerDown(const uikit::PointerEvent&) {
  if (_disabled) return;
  InitSequence();
  if (_scaleTransform) _sequence.Insert(0, ScaleTo(_pressedScale));
  if (_alphaChangeImage) {
    _alphaChangeImage->GetObject().SetActive(true);
    // The fade in starts from the normal alpha on each press, even when the highlight was still
    // part way through fading out.
    _alphaChangeImage->alpha = _normalAlpha;
    _sequence.Insert(0, FadeTo(_pressedAlpha));
  }
}

void TouchButtonAnimator::OnPointerUp(const uikit::PointerEvent&) {
  if (_disabled) {
    ActionExtenstions::InvokeSafe(onClick);
    return;
  }
  InitSequence();
  if (_scaleTransform) _sequence.Insert(0, ScaleTo(_normalScale));
  if (_alphaChangeImage) _sequence.Insert(0, FadeTo(_normalAlpha));
  // At least the transition, also without anything to animate: the click always follows the release's time.
  _sequence.Insert(0, GetEngine().Tweens().Float(0, 1, _transitionTime, [](float) {}));
  if (_alphaChangeImage && _disableImageOnNormal) {
    // The highlight may be destroyed before the sequence ends, so the completion holds a Ref to it
    // rather than a bare pointer.
    engine::Ref<engine::Object> fader(&_alphaChangeImage->GetObject());
    _sequence.OnComplete([fader] {
      if (engine::Object* object = fader.Get()) object->SetActive(false);
    });
  }
  _sequence.AppendCallback([this] { ActionExtenstions::InvokeSafe(onClick); });
}

void ToggleHandler::Awake() {
  _toggle = GetObject().GetComponent<uikit::Toggle>();
  if (!_toggle) return;
  // Kept in a member because OnDestroy has to remove the same callback that was added here.
  handler_ = [this](bool isOn) { OnToggle(isOn); };
  _toggle->onValueChanged += handler_;
  // No change is raised for the state the toggle already has, so it is applied once by hand.
  OnToggle(_toggle->IsOn());
}

void ToggleHandler::OnDestroy() {
  if (_toggle && !_toggle->IsDestroyed()) _toggle->onValueChanged -= handler_;
}

void ToggleHandler::OnToggle(bool isOn) {
  // A toggle that is on can't be clicked off; it becomes clickable again when something else, such
  // as a ToggleGroup, switches it off.
  if (_toggle) _toggle->interactable = !isOn;
}

void ToggleGroup::Add(uikit::Toggle& toggle) {
  toggles_.push_back(&toggle);
  uikit::Toggle* added = &toggle;
  toggle.onValueChanged += [this, added](bool isOn) {
    // Changes to off are ignored, so switching the others off in TurnedOn doesn't set off another
    // round.
    if (isOn) TurnedOn(*added);
  };
}

void ToggleGroup::TurnedOn(uikit::Toggle& toggle) {
  for (uikit::Toggle* other : toggles_) {
    if (other != &toggle) other->SetIsOn(false);
  }
}

}  // namespace freerun::ui
