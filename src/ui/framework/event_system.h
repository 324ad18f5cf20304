#pragma once
// Routes a frame's input events to the widgets. A pointer going down presses the nearest press handler above
// the graphic the raycaster hits; its release over the same handler clicks it, a release anywhere else does
// not. Moving further than kDragThreshold pixels begins a drag of the nearest drag handler (every drag
// handler on that object hears it); a drag that another handler takes cancels the press. The raycaster
// decides what may be hit at all (the topmost popup only, nothing under a fade), and it is asked again at the
// release, so a cover that came up meanwhile swallows the click.
//
// The device back key (Escape or Back) calls `onBack` at most once per frame, however many presses the frame
// holds, so one frame cannot both pause and resume. Every key going down also reaches `onKeyDown` (the
// carousels follow the arrow keys).

#include <functional>
#include <map>
#include <span>

#include "engine/devices/input.h"
#include "engine/ref.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/controls.h"

namespace freerun::engine {
class Object;
}

namespace freerun::uikit {

class Canvas;

class EventSystem {
 public:
  static constexpr float kDragThreshold = 10;  ///< pixels

  // The graphic that a window pixel hits, or null.
  using Raycaster = std::function<Graphic*(Vec2 pixel)>;

  EventSystem(const Canvas& canvas, Raycaster raycaster);

  // One frame's events, in order.
  void Process(std::span<const engine::InputEvent> events);
  // Forgets every pointer in progress (a press then never clicks).
  void Reset();
  // Whether a pointer is down over a control.
  bool IsPressing() const { return !pointers_.empty(); }

  std::function<void()> onBack;
  Multicast<engine::KeyCode> onKeyDown;

 private:
  struct PointerState {
    engine::Ref<engine::Object> press;
    engine::Ref<engine::Object> drag;
    Vec2 downPixel;
    Vec2 lastPixel;
    bool dragging = false;
  };

  PointerEvent MakeEvent(int pointerId, Vec2 pixel, Vec2 lastPixel) const;
  void Down(const engine::InputEvent& event);
  void Move(const engine::InputEvent& event);
  void Up(const engine::InputEvent& event);

  const Canvas& canvas_;
  Raycaster raycaster_;
  std::map<int, PointerState> pointers_;
};

}  // namespace freerun::uikit
