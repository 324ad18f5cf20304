#pragma once
// The interactive widgets: buttons, toggles, sliders and scroll views, and the two handler interfaces through
// which the event system reaches them. A control reacts to input only while `interactable`; the graphic it
// is hit through is any raycast target on its object or below it.

#include "engine/component.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/rect_transform.h"

namespace freerun::uikit {

class Graphic;
class Image;

// One pointer's event: where it is (window pixels and canvas units) and how far it moved since the last
// event (canvas units).
struct PointerEvent {
  int pointerId = 0;
  Vec2 pixel;
  Vec2 position;
  Vec2 delta;
};

// Press, release and click: the press goes to the nearest handler above the graphic hit; the click follows
// when the release is over the same handler.
class PressHandler {
 public:
  virtual ~PressHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
};

// Drags: begun once the pointer has moved far enough from where it went down; a drag taken by another
// handler than the press cancels the press (no click).
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
};

class Selectable : public engine::Component {
 public:
  bool interactable = true;
  // Interactable and on an object active in the hierarchy.
  bool IsInteractable() const { return interactable && IsActiveAndEnabled(); }
};

class Button : public Selectable, public PressHandler {
 public:
  Multicast<> onClick;

  bool IsPressed() const { return pressed_; }
  void OnPointerDown(const PointerEvent&) override;
  void OnPointerUp(const PointerEvent&) override;
  void OnPointerClick(const PointerEvent&) override;
  // Raises onClick as a click would (a test or a key can press a button).
  void Click();

 private:
  bool pressed_ = false;
};

// A click flips it; `graphic` (the check mark, may be null) is shown exactly while it is on.
class Toggle : public Selectable, public PressHandler {
 public:
  Image* graphic = nullptr;
  Multicast<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Raises onValueChanged when the state changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  void OnPointerClick(const PointerEvent&) override;

 private:
  void ShowState();
  bool isOn_ = false;
};

// A value between `minValue` and `maxValue` set by pressing or dragging across the slider's rectangle;
// `fillRect` (may be null) stretches from the left to the value.
class Slider : public Selectable, public PressHandler, public DragHandler {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  RectTransform* fillRect = nullptr;
  Multicast<float> onValueChanged;

  float Value() const { return value_; }
  float NormalizedValue() const;
  // Clamped (and rounded with wholeNumbers); raises onValueChanged when the value changes.
  void SetValue(float value);
  // The same without raising onValueChanged: a screen shows a stored value this way.
  void SetValueWithoutNotify(float value);

  void OnPointerDown(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;

 private:
  float Clamped(float value) const;
  void SetFromPointer(Vec2 canvasPoint);
  void ShowValue();
  float value_ = 0;
};

// A horizontal scroll view: dragging moves `content` (anchored at its left edge) inside `viewport`; on
// release it glides on with its velocity, slowing down, and stops at either end.
class ScrollView : public engine::Component, public DragHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  ///< null: the scroll view's own rectangle
  bool inertia = true;
  // The part of the velocity kept after one second.
  float decelerationRate = 0.135f;

  // 0 with the content's left edge at the viewport's, 1 with the right edges together; setting it does not
  // clamp, so a carousel can bounce past an end.
  float HorizontalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  // Canvas units per second.
  Vec2 Velocity() const { return velocity_; }
  void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
  void StopMovement() { velocity_ = {}; }
  bool IsDragging() const { return dragging_; }

  void OnBeginDrag(const PointerEvent& event) override;
  void OnDrag(const PointerEvent& event) override;
  void OnEndDrag(const PointerEvent& event) override;
  void Update() override;

 private:
  float ScrollableWidth() const;
  void MoveContentTo(float x);
  bool dragging_ = false;
  Vec2 velocity_;
  double lastDragTime_ = 0;
};

}  // namespace freerun::uikit
