/*
 * Follows each pointer from press to release and turns its raw input into handler calls. The press
 * looks up its targets once and stores them under the pointer's id; later moves and the release
 * work from that entry, and input for an id without one is ignored. Targets are held as references
 * that are resolved again before use, because handlers may change the tree between events.
 */
#include "ui/framework/event_system.h"

#include <cmath>
#include <vector>

#include "engine/object.h"
#include "ui/framework/canvas.h"
#include "ui/framework/graphic.h"

namespace freerun::uikit {

namespace {

// The nearest object from `graphic`'s up that carries a component of kind T.
template <class T>
engine::Object* NearestWith(Graphic* graphic) {
  for (engine::Object* o = graphic ? &graphic->GetObject() : nullptr; o; o = o->Parent()) {
    if (o->GetComponent<T>()) return o;
  }
  return nullptr;
}

// Every component of kind T on `object`, taken before any is called (a handler may change the object).
template <class T>
std::vector<engine::Ref<engine::Component>> HandlersOn(engine::Object* object) {
  std::vector<engine::Ref<engine::Component>> handlers;
  if (!object) return handlers;
  // The handler interfaces do not derive from Component, so dynamic_cast has to find them across
  // the component's other bases.
  for (const auto& c : object->Components()) {
    if (!c->IsDestroyed() && dynamic_cast<T*>(c.get())) handlers.emplace_back(c.get());
  }
  return handlers;
}

// A null object yields no handlers, so callers pass a target without checking it. Each handler is
// resolved just before its call, which skips one that an earlier handler removed.
template <class T, class Fn>
void Send(engine::Object* object, Fn&& fn) {
  for (const engine::Ref<engine::Component>& handler : HandlersOn<T>(object)) {
    if (engine::Component* c = handler.Get()) fn(*dynamic_cast<T*>(c));
  }
}

}  // namespace

EventSystem::EventSystem(const Canvas& canvas, Raycaster raycaster)
    : canvas_(canvas), raycaster_(std::move(raycaster)) {}

PointerEvent EventSystem::MakeEvent(int pointerId, Vec2 pixel, Vec2 lastPixel) const {
  const Vec2 at = canvas_.ToCanvas(pixel);
  const Vec2 before = canvas_.ToCanvas(lastPixel);
  return {pointerId, pixel, at, {at.x - before.x, at.y - before.y}};
}

void EventSystem::Process(std::span<const engine::InputEvent> events) {
  bool backSent = false;
  for (const engine::InputEvent& event : events) {
    switch (event.type) {
      case engine::InputEventType::PointerDown: Down(event); break;
      case engine::InputEventType::PointerMove: Move(event); break;
      case engine::InputEventType::PointerUp: Up(event); break;
      case engine::InputEventType::KeyDown:
        ActionExtenstions::InvokeSafe(onKeyDown, event.key);
        if ((event.key == engine::KeyCode::Escape || event.key == engine::KeyCode::Back) && !backSent) {
          backSent = true;
          if (onBack) onBack();
        }
        break;
      default: break;
    }
  }
}

void EventSystem::Reset() { pointers_.clear(); }

void EventSystem::Down(const engine::InputEvent& event) {
  const Vec2 pixel{event.x, event.y};
  Graphic* hit = raycaster_ ? raycaster_(pixel) : nullptr;
  // The two targets are looked up separately and may differ: for a button inside a scroll view,
  // the press goes to the button and the drag to the scroll view.
  PointerState state;
  state.press = NearestWith<PressHandler>(hit);
  state.drag = NearestWith<DragHandler>(hit);
  state.downPixel = pixel;
  state.lastPixel = pixel;
  pointers_[event.pointerId] = state;
  const PointerEvent e = MakeEvent(event.pointerId, pixel, pixel);
  Send<PressHandler>(state.press.Get(), [&](PressHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::Move(const engine::InputEvent& event) {
  const auto it = pointers_.find(event.pointerId);
  if (it == pointers_.end()) return;
  PointerState& state = it->second;
  const Vec2 pixel{event.x, event.y};
  // Made before lastPixel is overwritten; afterwards the delta would be zero.
  const PointerEvent e = MakeEvent(event.pointerId, pixel, state.lastPixel);
  state.lastPixel = pixel;
  // The distance is measured from the press, not from the last move, so slow movement adds up: 6
  // pixels across and 8 down make 10 and begin the drag.
  if (!state.dragging && state.drag &&
      std::hypot(pixel.x - state.downPixel.x, pixel.y - state.downPixel.y) >= kDragThreshold) {
    state.dragging = true;
    Send<DragHandler>(state.drag.Get(), [&](DragHandler& h) { h.OnBeginDrag(e); });
    // A slider is both targets at once and keeps its press. A different press target gets its
    // release here and is forgotten, so Up finds nothing to click.
    if (state.press.Get() != state.drag.Get()) {
      Send<PressHandler>(state.press.Get(), [&](PressHandler& h) { h.OnPointerUp(e); });
      state.press.Reset();
    }
  }
  if (state.dragging) Send<DragHandler>(state.drag.Get(), [&](DragHandler& h) { h.OnDrag(e); });
}

void EventSystem::Up(const engine::InputEvent& event) {
  const auto it = pointers_.find(event.pointerId);
  if (it == pointers_.end()) return;
  // Copied and erased before any handler runs, so a handler that calls Reset cannot pull the state
  // away.
  const PointerState state = it->second;
  pointers_.erase(it);
  const Vec2 pixel{event.x, event.y};
  const PointerEvent e = MakeEvent(event.pointerId, pixel, state.lastPixel);
  engine::Object* pressed = state.press.Get();
  Send<PressHandler>(pressed, [&](PressHandler& h) { h.OnPointerUp(e); });
  if (pressed) {
    Graphic* hit = raycaster_ ? raycaster_(pixel) : nullptr;
    if (NearestWith<PressHandler>(hit) == pressed) {
      Send<PressHandler>(pressed, [&](PressHandler& h) { h.OnPointerClick(e); });
    }
  }
  if (state.dragging) Send<DragHandler>(state.drag.Get(), [&](DragHandler& h) { h.OnEndDrag(e); });
}

}  // namespace freerun::uikit
