#pragma once
// The swipe detector: reports a slide each time a finger (or the mouse, or an arrow key, which the
// back end turns into pointer swipes) has moved more than 30 pixels from where its present slide began.
//
// Pointer events arrive in window pixels with y growing downwards. Slide points are screen pixels with y
// growing UPWARDS, measured from the bottom edge: y_screen = screenHeight - y_window. Only differences
// matter for a slide's direction, so an unknown screen height (0) still gives the right directions.

#include <map>
#include <span>

#include "character/input/direction.h"
#include "character/input/input_frame.h"
#include "character/input/input_signal.h"
#include "engine/component.h"
#include "engine/devices/input.h"
#include "engine/math_types.h"

namespace freerun {

class TouchController : public engine::Component {
 public:
  // (finger id, slide start, slide end), screen pixels.
  using SlideEvent = InputSignal<int, engine::Vec2, engine::Vec2>;

  // A slide must be strictly longer than this, in pixels.
  static constexpr float kMinimumDistance = 30.0f;

  // With a frame, Update handles that frame's events; without one the owner calls HandleTouchControl.
  explicit TouchController(const InputFrame* frame = nullptr) : frame_(frame) {}

  SlideEvent OnSlide;

  // The window's height in pixels, for the y-up screen points of OnSlide.
  void SetScreenHeight(float pixels) { screenHeight_ = pixels; }

  void Update() override;

  // One frame's events, in order. A pointer down begins a slide at its point (forgetting an earlier one
  // of the same id); a move past the threshold reports a slide and starts the next one there; a pointer
  // up past the threshold reports a slide and forgets the finger, while one within it leaves the finger
  // remembered until its id goes down again. Moves are taken per frame, as a touch list reports them:
  // only a finger's latest move of the frame counts (applied before its next down or up), so a fast
  // swipe gives one slide however the system splits its motion. A finger that did not move needs no
  // check: its distance cannot have grown.
  void HandleTouchControl(std::span<const engine::InputEvent> events);

  // The slide's direction by its dominant axis (screen y up): Up when dy > 0 and |dx| < |dy|, else Left
  // when dx < 0 and |dx| > |dy|, else Right when dx > 0 and |dx| > |dy|, else Bottom when dy < 0 and
  // |dx| < |dy|, else None (an exact diagonal).
  static Direction GetDirection(engine::Vec2 from, engine::Vec2 to);

  // Enables or disables every touch watcher of the live engine.
  static void SetEnabledAll(bool enabled);

  // Whether the finger has a remembered slide start.
  bool IsTracking(int fingerId) const { return touches_.contains(fingerId); }

 private:
  void Began(int id, engine::Vec2 point) { touches_[id] = point; }
  void Moved(int id, engine::Vec2 point);
  void Ended(int id, engine::Vec2 point);
  // The remembered start when the finger is more than the threshold away from it.
  const engine::Vec2* SlideStart(int id, engine::Vec2 point) const;

  const InputFrame* frame_;
  float screenHeight_ = 0;
  std::map<int, engine::Vec2> touches_;  // finger id -> where its present slide began
};

}  // namespace freerun
