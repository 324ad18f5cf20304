#pragma once
// The horizontal carousel: a component beside a scroll view whose content lays its items out in a row. It
// snaps the view to whole items, flings over several after a quick swipe, bounces at its ends, enlarges the
// items near the centre and reports the item it settled on.
//
// Item i sits at the centre when the centre position equals i x (item width + spacing). The centre is the
// view's middle, or, in a carousel that centres a fitting row, where the chosen entry stands in the row: a
// row of entries that fits the view then stays in its middle whichever entry is chosen, the centre moving
// instead. Only the children from StartIndex to EndIndex may be selected; the screens put placeholders
// around their entries, so that a bounce and the arrow keys never step outside the children. A carousel
// without entries (EndIndex below StartIndex) neither snaps nor selects.
//
// - Release of a drag slower than MinVelocity: snaps to the nearest item over _duration.
// - Faster: moves floor(sqrt(v / 1000)) items against the swipe's direction (a swipe to the left goes toward
//   higher indexes), over 0.35 s per item; fewer than one item snaps at once.
// - Past an end: overshoots by 0.05 of the normalized position for 0.1 s, then snaps back to the end.
// - A completed animated snap selects its item and raises SnapEvent; an instant one only moves the view.

#include <string>

#include "engine/component.h"
#include "engine/devices/input.h"
#include "engine/math_types.h"
#include "engine/ref.h"
#include "engine/tween.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"

namespace freerun::ui {

class UiRoot;

// The part of an item that the carousel selects and scales.
class ScrollSnapItem : public engine::Component {
 public:
  // Colours the selection text and image (those present) and notes the state.
  void Select();
  void Deselect();

  uikit::RectTransform* Content = nullptr;  ///< scaled by its distance from the centre
  uikit::Label* SelectionText = nullptr;    ///< optional
  uikit::Image* SelectionImage = nullptr;   ///< optional
  engine::Rgba SelectionColor{1, 1, 1, 1};
  engine::Rgba RegularColor{1, 1, 1, 1};
  bool IsSelected = false;
};

class ScrollSnap : public engine::Component, public uikit::DragHandler {
 public:
  static constexpr float kDefaultDuration = 0.5f;
  static constexpr float kSecondsPerFlingItem = 0.35f;
  static constexpr float kFlingSpeedUnit = 1000;
  static constexpr float kBounceOvershoot = 0.05f;
  static constexpr float kBounceSeconds = 0.1f;

  // Measures the scroll view beside it: its width, the content's scrollable width, the width of the first
  // child (the item width) and the spacing of the content's layout. Runs at start; a screen that refills
  // the carousel runs it again. Without a first child the carousel keeps its old measures.
  void Recalculate();

  int CurrentIndex() const { return _currentIndex; }
  // Deselects the item of the old index and selects that of the new one.
  void SetCurrentIndex(int index);

  void Snap(int index, bool instant) { Snap(index, _duration, instant); }
  void Snap(int index, float duration, bool instant);
  // One item to the right / left (not clamped: a step past an end bounces).
  void ScrollToRight();
  void ScrollToLeft();

  // The index under the centre.
  int GetCurrentIndex() const { return GetIndex(GetCenterPos()); }
  // pos / (item width + spacing), rounded to the nearest integer, halves to the even neighbour.
  int GetIndex(float pos) const;
  float GetCenterPos() const;
  // Whether there is anything to select (EndIndex is not below StartIndex).
  bool HasEntries() const { return EndIndex >= StartIndex; }
  // The snap animation in progress, if any.
  bool IsSnapping() const { return _mainTweener.IsActive(); }
  // The scroll view's content, whose children are the items; null before the first Recalculate.
  uikit::RectTransform* Content() const { return _content; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // The selection follows the view, and the items scale by their distance from the centre.
  void Update() override;

  void OnBeginDrag(const uikit::PointerEvent& event) override;
  void OnDrag(const uikit::PointerEvent& event) override;
  void OnEndDrag(const uikit::PointerEvent& event) override;

  int StartIndex = 0;
  int EndIndex = 0;
  // The release speed (canvas units per second) below which a drag snaps to the nearest item.
  float MinVelocity = 300;
  Multicast<int> SnapEvent;
  float _duration = kDefaultDuration;  ///< seconds of a normal snap
  int _radius = 2;                     ///< items over which the items grow toward the centre
  float _scale = 0.2f;                 ///< extra scale of the item at the centre (drawn at 1 + _scale)
  bool centreFittingRow = false;       ///< a row of entries that fits the view stands in its middle

 private:
  // Units from the view's middle to the centre when entry `index` is chosen; negative: to the left.
  float FocusOffsetFor(int index) const;
  void StopSnap();
  uikit::RectTransform* Child(int index) const;
  ScrollSnapItem* ItemAt(int index) const;
  void ScaleItems();
  void AnimatePosition(float to, float duration, std::function<void()> onComplete);
  // The right and left arrow keys, while the carousel is shown.
  void OnKey(engine::KeyCode key);

  uikit::ScrollView* _scrollRect = nullptr;
  uikit::RectTransform* _content = nullptr;
  int _childCount = 0;
  float _scrollWidth = 0;
  float _contentDeltaWidth = 0;
  float _contentWidth = 0;
  float _spacing = 0;
  int _currentIndex = 0;
  engine::Vec2 _lastDelta;
  engine::TweenHandle _mainTweener;
  float focusOffset_ = 0;  ///< units from the view's middle to the centre
  engine::TweenHandle focusTweener_;
  Callback<engine::KeyCode> keyHandler_;
  engine::Ref<UiRoot> keysRoot_;
  bool keysConnected_ = false;
};

// A carousel's objects under `parent`: a scroll view of `size` centred on the parent's point `anchor`, that
// clips what it holds, carrying the ScrollSnap; its content, whose children are laid out in a row `spacing`
// apart, is the returned snap's Content().
ScrollSnap& MakeCarousel(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                         float spacing);

}  // namespace freerun::ui
