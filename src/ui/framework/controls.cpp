/*
 * Turns pointer events into changes of a control's value or of a scroll view's content position.
 * Input and code go through the same setters, which store the value, update the mark or fill and
 * then raise the change event; the WithoutNotify variants stop before the event. A scroll view
 * keeps no position of its own: it reads and writes the content's anchored x. Dragging measures a
 * velocity from that x, and Update spends it once the drag has ended.
 */
#include "ui/framework/controls.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "ui/framework/graphic.h"

namespace freerun::uikit {

namespace {

template <class... Args>
void Raise(const Multicast<Args...>& event, Args... args) {
  for (const auto& subscriber : event.Subscribers()) subscriber(args...);
}

RectTransform* TransformOf(const engine::Component& component) {
  return component.GetObject().GetComponent<RectTransform>();
}

}  // namespace

// --- Button --------------------------------------------------------------------------------------------

void Button::OnPointerDown(const PointerEvent&) { pressed_ = IsInteractable(); }

// Cleared without asking IsInteractable, so a button disabled while held does not stay pressed.
void Button::OnPointerUp(const PointerEvent&) { pressed_ = false; }

void Button::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Click();
}

void Button::Click() { Raise(onClick); }

// --- Toggle --------------------------------------------------------------------------------------------

void Toggle::SetIsOn(bool value) {
  if (value == isOn_) return;
  SetIsOnWithoutNotify(value);
  Raise(onValueChanged, value);
}

// There is no equality check here, so the mark is refreshed even when the state is unchanged.
void Toggle::SetIsOnWithoutNotify(bool value) {
  isOn_ = value;
  ShowState();
}

void Toggle::ShowState() {
  if (graphic) graphic->GetObject().SetActive(isOn_);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

// --- Slider --------------------------------------------------------------------------------------------

float Slider::Clamped(float value) const {
  const float lo = std::min(minValue, maxValue);
  const float hi = std::max(minValue, maxValue);
  // std::clamp would let NaN through, since its comparisons with NaN are false.
  if (std::isnan(value)) value = lo;
  value = std::clamp(value, lo, hi);
  return wholeNumbers ? std::round(value) : value;
}

float Slider::NormalizedValue() const {
  if (maxValue == minValue) return 0;
  // A reversed range works too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float value) {
  const float next = Clamped(value);
  // Compared after clamping, so dragging on past an end raises nothing more.
  if (next == value_) return;
  SetValueWithoutNotify(next);
  Raise(onValueChanged, value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Clamped(value);
  ShowValue();
}

void Slider::ShowValue() {
  if (!fillRect) return;
  fillRect->anchorMin.x = 0;
  fillRect->anchorMax.x = NormalizedValue();
}

void Slider::SetFromPointer(Vec2 canvasPoint) {
  const RectTransform* own = TransformOf(*this);
  if (!own) return;
  const Rect r = own->LocalRect();
  if (!(r.width > 0)) return;
  const Vec2 local = own->ToCanvas().Inverse().Apply(canvasPoint);
  // The rectangle's left edge need not be at 0: with x = -100 and width 200, local x 50 gives 150
  // / 200 = 0.75, which a range of 0 to 10 turns into 7.5.
  const float t = std::clamp((local.x - r.x) / r.width, 0.0f, 1.0f);
  SetValue(minValue + t * (maxValue - minValue));
}

void Slider::OnPointerDown(const PointerEvent& event) {
  if (IsInteractable()) SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEvent& event) {
  if (IsInteractable()) SetFromPointer(event.position);
}

// --- Scroll view ---------------------------------------------------------------------------------------

float ScrollView::ScrollableWidth() const {
  if (!content) return 0;
  const RectTransform* view = viewport ? viewport : TransformOf(*this);
  const float viewWidth = view ? view->Size().x : 0;
  return content->Size().x - viewWidth;
}

float ScrollView::HorizontalNormalizedPosition() const {
  const float scrollable = ScrollableWidth();
  if (!content || !(scrollable > 0)) return 0;
  return -content->anchoredPosition.x / scrollable;
}

void ScrollView::SetHorizontalNormalizedPosition(float value) {
  if (!content) return;
  content->anchoredPosition.x = -value * std::max(0.0f, ScrollableWidth());
}

void ScrollView::MoveContentTo(float x) {
  if (!content) return;
  const float scrollable = std::max(0.0f, ScrollableWidth());
  // For content 1000 wide in a view of 400, x stays between -600 and 0; content narrower than the
  // view stays at 0.
  content->anchoredPosition.x = std::clamp(x, -scrollable, 0.0f);
}

void ScrollView::OnBeginDrag(const PointerEvent&) {
  dragging_ = true;
  velocity_ = {};
  lastDragTime_ = GetEngine().Time().UnscaledTime();
}

void ScrollView::OnDrag(const PointerEvent& event) {
  if (!content || !dragging_) return;
  const float before = content->anchoredPosition.x;
  MoveContentTo(before + event.delta.x);
  const double now = GetEngine().Time().UnscaledTime();
  const double dt = now - lastDragTime_;
  // Taken from the move after clamping, so pulling against an end leaves no speed for the glide.
  if (dt > 0) velocity_ = {static_cast<float>((content->anchoredPosition.x - before) / dt), 0};
  lastDragTime_ = now;
}

void ScrollView::OnEndDrag(const PointerEvent&) { dragging_ = false; }

void ScrollView::Update() {
  if (dragging_ || !content) return;
  if (!inertia) {
    velocity_ = {};
    return;
  }
  const double dt = GetEngine().Time().UnscaledDeltaTime();
  if (velocity_.x == 0 || dt <= 0) return;
  // The power makes the slowing independent of the frame rate: at 0.135, half a second keeps about
  // 0.37 of the speed.
  velocity_.x *= static_cast<float>(std::pow(decelerationRate, dt));
  if (std::abs(velocity_.x) < 1) velocity_ = {};
  const float before = content->anchoredPosition.x;
  MoveContentTo(before + velocity_.x * static_cast<float>(dt));
  // No movement means the content is at an end, so the rest of the velocity is dropped.
  if (content->anchoredPosition.x == before) velocity_ = {};
}

}  // namespace freerun::uikit
