/*
 * Drives a carousel that comes to rest with one entry in the centre. Recalculate measures the
 * content, and the index, snap and scale computations all use those stored widths, so it must run
 * again after the items change. Drags and tweens move the scroll position; Update reads back which
 * entry is under the centre, moves the selection there and scales the items. Keys and drag ends
 * both go through Snap, whose animated form selects the entry and raises SnapEvent when it
 * arrives.
 */
#include "ui/widgets/scroll_snap.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/object.h"
#include "ui/framework/canvas.h"
#include "ui/framework/ui_root.h"
#include "ui/widgets/horizontal_layout.h"

namespace freerun::ui {

// --- ScrollSnapItem ------------------------------------------------------------------------------------

void ScrollSnapItem::Select() {
  if (SelectionText) SelectionText->color = SelectionColor;
  if (SelectionImage) SelectionImage->color = SelectionColor;
  IsSelected = true;
}

void ScrollSnapItem::Deselect() {
  if (SelectionText) SelectionText->color = RegularColor;
  if (SelectionImage) SelectionImage->color = RegularColor;
  IsSelected = false;
}

// --- ScrollSnap: measures and lookups ------------------------------------------------------------------

void ScrollSnap::Recalculate() {
  // Returns early without content or children, and the widths measured before then stay as they
  // were.
  _scrollRect = GetObject().GetComponent<uikit::ScrollView>();
  _content = _scrollRect ? _scrollRect->content : nullptr;
  if (!_content) return;
  HorizontalLayoutGroup* layout = _content->GetObject().GetComponent<HorizontalLayoutGroup>();
  // The rectangles first, so that the measures below are those of the items now in the content.
  if (layout) layout->Layout();
  _childCount = static_cast<int>(_content->GetObject().ChildCount());
  if (_childCount == 0) return;
  const uikit::RectTransform* view = _scrollRect->viewport ? _scrollRect->viewport : GetObject().GetComponent<uikit::RectTransform>();
  _scrollWidth = view ? view->Size().x : 0;
  // Read after the layout, which sets it to the row's width less the viewport's: three items of
  // 300 with spacing 20 make 940, so a viewport of 600 leaves 340 to scroll.
  _contentDeltaWidth = _content->sizeDelta.x;
  const uikit::RectTransform* first = _content->GetObject().GetChild(0).GetComponent<uikit::RectTransform>();
  // The first child's width stands for all of them, so the index arithmetic holds only for items
  // of equal width.
  _contentWidth = first ? first->Size().x : 0;
  _spacing = layout ? std::abs(layout->spacing) : 0;
}

uikit::RectTransform* ScrollSnap::Child(int index) const {
  if (!_content || index < 0 || index >= static_cast<int>(_content->GetObject().ChildCount())) return nullptr;
  return _content->GetObject().GetChild(static_cast<std::size_t>(index)).GetComponent<uikit::RectTransform>();
}

ScrollSnapItem* ScrollSnap::ItemAt(int index) const {
  const uikit::RectTransform* child = Child(index);
  return child ? child->GetObject().GetComponent<ScrollSnapItem>() : nullptr;
}

// The old item is deselected before the index changes, as it is looked up by that index. An index
// without an item selects nothing.
void ScrollSnap::SetCurrentIndex(int index) {
  if (ScrollSnapItem* old = ItemAt(_currentIndex)) old->Deselect();
  _currentIndex = index;
  if (ScrollSnapItem* item = ItemAt(_currentIndex)) item->Select();
}

int ScrollSnap::GetIndex(float pos) const {
  const float step = _contentWidth + _spacing;
  // Before anything is measured the step is 0, and the division below would have no usable result.
  if (!(step > 0)) return 0;
  // nearbyint rounds halves to the even neighbour in the default rounding mode.
  return static_cast<int>(std::nearbyint(pos / step));
}

// Gives the left edge an item has when it sits in the centre, not the centre itself. With 340 to
// scroll, position 0.5, a viewport of 600 and items of 300 it is 170 + 300 - 150 = 320, which is
// index 1 at a step of 320.
float ScrollSnap::GetCenterPos() const {
  const float normalized = _scrollRect ? _scrollRect->HorizontalNormalizedPosition() : 0;
  return _contentDeltaWidth * normalized + _scrollWidth * 0.5f + focusOffset_ - _contentWidth * 0.5f;
}

// For a row that fits the viewport, the distance of an entry from the row's middle. Two entries at
// a step of 320 give -160 and 160. A row too wide to fit gives 0, as there the view itself moves.
float ScrollSnap::FocusOffsetFor(int index) const {
  if (!centreFittingRow || !HasEntries()) return 0;
  const float step = _contentWidth + _spacing;
  const int entries = EndIndex - StartIndex + 1;
  if (static_cast<float>(entries) * step - _spacing > _scrollWidth) return 0;
  return (static_cast<float>(index) - 0.5f * static_cast<float>(StartIndex + EndIndex)) * step;
}

// --- Snapping ------------------------------------------------------------------------------------------

void ScrollSnap::StopSnap() {
  _mainTweener.Kill();
  focusTweener_.Kill();
}

// Stops the running tweens and the scroll view's own movement first, since either would keep
// writing the position against the new tween. A replaced snap does not complete, so its SnapEvent
// is not raised.
void ScrollSnap::AnimatePosition(float to, float duration, std::function<void()> onComplete) {
  if (!_scrollRect) return;
  StopSnap();
  _scrollRect->StopMovement();
  uikit::ScrollView* scroll = _scrollRect;
  _mainTweener = GetEngine()
                     .Tweens()
                     .To([scroll] { return scroll->HorizontalNormalizedPosition(); },
                         [scroll](float p) { scroll->SetHorizontalNormalizedPosition(p); }, to, duration)
                     .SetEase(engine::Ease::OutQuint)
                     .SetOwner(GetObject())
                     .OnComplete(std::move(onComplete));
}

void ScrollSnap::Snap(int index, float duration, bool instant) {
  if (!HasEntries() || !_scrollRect) return;
  if (index < StartIndex || index > EndIndex) {
    // The bounce: a little further past the end, then back to it.
    const bool left = index < StartIndex;
    const int end = left ? StartIndex : EndIndex;
    const float from = _scrollRect->HorizontalNormalizedPosition();
    // The second Snap gets an index within the range, so the bounce cannot repeat itself.
    AnimatePosition(from + (left ? -kBounceOvershoot : kBounceOvershoot), kBounceSeconds,
                    [this, end, instant] { Snap(end, _duration, instant); });
    return;
  }
  const float step = _contentWidth + _spacing;
  const float focus = FocusOffsetFor(index);
  // The inverse of GetCenterPos. Index 1 at a step of 320, spacing 20, a viewport of 600 and 340
  // to scroll gives (480 - 300 - 10) / 340 = 0.5. Content exactly as wide as the viewport has
  // nothing to scroll, and the test avoids dividing by zero.
  const float target = _contentDeltaWidth != 0
                           ? ((static_cast<float>(index) + 0.5f) * step - _scrollWidth * 0.5f - focus -
                              _spacing * 0.5f) /
                                 _contentDeltaWidth
                           : 0;
  // The instant form neither selects the entry nor raises SnapEvent; the selection is left to
  // Update.
  if (instant) {
    StopSnap();
    _scrollRect->StopMovement();
    _scrollRect->SetHorizontalNormalizedPosition(target);
    focusOffset_ = focus;
    return;
  }
  AnimatePosition(target, duration, [this, index] {
    // Selected before the event, so listeners already find the new index in place.
    SetCurrentIndex(index);
    ActionExtenstions::InvokeSafe(SnapEvent, index);
  });
  // A fitting row in the middle keeps its place: the centre moves to the entry as the view would.
  if (focus != focusOffset_) {
    // Has to start after AnimatePosition, whose StopSnap would kill it. Same duration and ease as
    // the scroll tween, so that both parts of the centre position arrive together.
    focusTweener_ = GetEngine()
                        .Tweens()
                        .To([this] { return focusOffset_; }, [this](float f) { focusOffset_ = f; }, focus, duration)
                        .SetEase(engine::Ease::OutQuint)
                        .SetOwner(GetObject());
  }
}

// The selection moves at once and the view follows. Past the last entry, Snap finds the index
// above EndIndex and bounces back.
void ScrollSnap::ScrollToRight() {
  SetCurrentIndex(_currentIndex + 1);
  Snap(_currentIndex, _duration, false);
}

void ScrollSnap::ScrollToLeft() {
  SetCurrentIndex(_currentIndex - 1);
  Snap(_currentIndex, _duration, false);
}

// --- Life and frames -----------------------------------------------------------------------------------

void ScrollSnap::Start() { Recalculate(); }

void ScrollSnap::OnEnable() {
  UiRoot* root = UiRoot::Instance();
  if (!root || keysConnected_) return;
  // Made once and kept, because OnDisable has to remove the same handler that was added here.
  if (!keyHandler_) keyHandler_ = [this](engine::KeyCode key) { OnKey(key); };
  root->Events().onKeyDown += keyHandler_;
  keysRoot_ = root;
  keysConnected_ = true;
}

void ScrollSnap::OnDisable() {
  if (!keysConnected_) return;
  // Uses the root that was connected to, not the current instance; when that root is gone there is
  // nothing left to remove.
  if (UiRoot* root = keysRoot_.Get()) root->Events().onKeyDown -= keyHandler_;
  keysConnected_ = false;
}

void ScrollSnap::OnDestroy() {
  // Does nothing if the keys were already disconnected, as the flag is cleared the first time.
  OnDisable();
  StopSnap();
}

void ScrollSnap::OnKey(engine::KeyCode key) {
  if (!IsActiveAndEnabled() || !HasEntries()) return;
  // The keys stay within the entries: an arrow at an end does nothing.
  if (key == engine::KeyCode::Right && _currentIndex < EndIndex) ScrollToRight();
  if (key == engine::KeyCode::Left && _currentIndex > StartIndex) ScrollToLeft();
}

void ScrollSnap::Update() {
  if (!_content) return;
  const int under = GetCurrentIndex();
  if (under != _currentIndex && _content->GetObject().ChildCount() > 0 && HasEntries()) {
    // The centre can lie past the first or last entry during a bounce or a drag; the clamp keeps
    // the selection on a real entry.
    SetCurrentIndex(std::clamp(under, StartIndex, EndIndex));
  }
  ScaleItems();
}

void ScrollSnap::ScaleItems() {
  const float center = GetCenterPos();
  const float reach = (_contentWidth + _spacing) * static_cast<float>(_radius);
  for (const auto& child : _content->GetObject().Children()) {
    const ScrollSnapItem* item = child->GetComponent<ScrollSnapItem>();
    const uikit::RectTransform* rect = child->GetComponent<uikit::RectTransform>();
    if (!item || !item->Content || !rect) continue;
    // Both positions are left edges, so an item in the centre has distance 0 and t = 1. With a
    // reach of 320, an item 80 away gets t = 0.75, and a _scale of 0.2 makes that 1.15. From the
    // reach outwards the scale stays 1.
    const float t =
        reach > 0 ? std::clamp((reach - std::abs(rect->anchoredPosition.x - center)) / reach, 0.0f, 1.0f) : 0.0f;
    const float scale = 1 + t * _scale;
    item->Content->GetObject().SetLocalScale({scale, scale});
  }
}

// --- Drags ---------------------------------------------------------------------------------------------

void ScrollSnap::OnBeginDrag(const uikit::PointerEvent&) { StopSnap(); }

// Kept for OnEndDrag, which takes the direction of a fling from the last movement.
void ScrollSnap::OnDrag(const uikit::PointerEvent& event) { _lastDelta = event.delta; }

void ScrollSnap::OnEndDrag(const uikit::PointerEvent&) {
  if (!_scrollRect || !HasEntries()) return;
  const int index = GetCurrentIndex();
  const engine::Vec2 velocity = _scrollRect->Velocity();
  const float speed = std::hypot(velocity.x, velocity.y);
  if (speed < MinVelocity) {
    Snap(std::clamp(index, StartIndex, EndIndex), _duration, false);
    return;
  }
  _scrollRect->StopMovement();
  // The square root damps fast flings: four times the speed passes twice the entries.
  const int items = static_cast<int>(std::sqrt(speed / kFlingSpeedUnit));
  // Dragging left brings up later entries: from index 3, two items with a negative delta lead to
  // 5, or to EndIndex if that is less.
  const int sign = _lastDelta.x < 0 ? -1 : 1;
  Snap(std::clamp(index - sign * items, StartIndex, EndIndex), static_cast<float>(items) * kSecondsPerFlingItem, false);
}

// --- The carousel's objects -----------------------------------------------------------------------------

ScrollSnap& MakeCarousel(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                         float spacing) {
  engine::Object& view = parent.GetEngine().CreateObject(std::move(name), &parent);
  view.AddComponent<uikit::RectTransform>().Place(anchor, size);
  // Clear but hit, so that a drag anywhere over the carousel moves it.
  view.AddComponent<uikit::Image>().color = {0, 0, 0, 0};
  view.AddComponent<uikit::RectMask>();
  engine::Object& content = MakeWidget(view, "Content");
  uikit::RectTransform* contentRect = content.GetComponent<uikit::RectTransform>();
  // With the pivot at the left edge, the content grows to the right as items are added.
  contentRect->pivot = {0, 0.5f};
  content.AddComponent<HorizontalLayoutGroup>().spacing = spacing;
  uikit::ScrollView& scroll = view.AddComponent<uikit::ScrollView>();
  scroll.content = contentRect;
  ScrollSnap& snap = view.AddComponent<ScrollSnap>();
  // The content is still empty, so this only finds the scroll view and the content; the widths
  // need another call once there are items.
  snap.Recalculate();
  return snap;
}

}  // namespace freerun::ui
