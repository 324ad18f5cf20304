/*
 * Translates SDL events into engine input events and holds them in a first-in, first-out queue.
 * Handle sorts each SDL event by type and pushes zero or more entries; PollEvent hands them out
 * one at a time until the queue is empty. Finger positions depend on the stored window size, so
 * that size has to be set before touches arrive.
 */
#include "engine/sdl/sdl_input.h"

#include <cstdint>

namespace freerun::engine {

namespace {

KeyCode KeyOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE:
      return KeyCode::Escape;
    case SDLK_AC_BACK:
      return KeyCode::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return KeyCode::Enter;
    case SDLK_SPACE:
      return KeyCode::Space;
    default:
      return KeyCode::Unknown;
  }
}

}  // namespace

void SdlInput::SetWindowSize(int width, int height) {
  width_ = width;
  height_ = height;
}

// Keeps the low 30 bits and adds 1, giving ids from 1 to 2^30, which fit an int: finger 0 becomes
// 1, finger 5 becomes 6. The cast to unsigned comes first so that a negative SDL id also ends up
// positive.
int SdlInput::FingerPointerId(SDL_FingerID finger) {
  return 1 + static_cast<int>(static_cast<std::uint64_t>(finger) & 0x3FFFFFFFu);
}

std::optional<InputEvent> SdlInput::PollEvent() {
  if (queue_.empty()) return std::nullopt;
  const InputEvent event = queue_.front();
  queue_.pop_front();
  return event;
}

void SdlInput::PushPointer(InputEventType type, int pointerId, float x, float y) {
  queue_.push_back(InputEvent::Pointer(type, pointerId, x, y));
}

// All three events are queued together, so no other pointer event can fall between them. The Up
// key, for example, moves from (-1000, -1000) to (-1000, -1040).
void SdlInput::PushArrowSwipe(float dx, float dy) {
  const float x = kArrowSwipeOriginX;
  const float y = kArrowSwipeOriginY;
  PushPointer(InputEventType::PointerDown, kArrowSwipePointerId, x, y);
  PushPointer(InputEventType::PointerMove, kArrowSwipePointerId, x + dx, y + dy);
  PushPointer(InputEventType::PointerUp, kArrowSwipePointerId, x + dx, y + dy);
}

void SdlInput::PushKey(const SDL_KeyboardEvent& key) {
  const bool down = key.type == SDL_KEYDOWN;
  // SDL marks only held-down repeats, so the first press and the release still pass.
  if (key.repeat) return;
  const float d = kArrowSwipeLength;
  switch (key.keysym.sym) {
    case SDLK_UP:
      // The swipe is complete on the press; the release returns without queuing anything.
      if (down) PushArrowSwipe(0, -d);  // window y grows downwards
      return;
    case SDLK_DOWN:
      if (down) PushArrowSwipe(0, d);
      return;
    case SDLK_LEFT:
      if (down) PushArrowSwipe(-d, 0);
      return;
    case SDLK_RIGHT:
      if (down) PushArrowSwipe(d, 0);
      return;
    default:
      break;
  }
  const KeyCode code = KeyOf(key.keysym.sym);
  if (code == KeyCode::Unknown) return;
  queue_.push_back(InputEvent::Key(down ? InputEventType::KeyDown : InputEventType::KeyUp, code));
}

bool SdlInput::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      const SDL_MouseButtonEvent& b = event.button;
      // True although nothing is queued: the event was input and is dealt with, so the caller need
      // not pass it on.
      if (b.which == SDL_TOUCH_MOUSEID) return true;
      if (b.button != SDL_BUTTON_LEFT) return true;
      PushPointer(event.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown : InputEventType::PointerUp,
                  kMousePointerId, static_cast<float>(b.x), static_cast<float>(b.y));
      return true;
    }
    case SDL_MOUSEMOTION: {
      const SDL_MouseMotionEvent& m = event.motion;
      if (m.which == SDL_TOUCH_MOUSEID) return true;
      // A touch has no hovering state, so motion counts only while the left button is held.
      if ((m.state & SDL_BUTTON_LMASK) == 0) return true;
      PushPointer(InputEventType::PointerMove, kMousePointerId, static_cast<float>(m.x), static_cast<float>(m.y));
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      if (f.touchId == SDL_MOUSE_TOUCHID) return true;
      const InputEventType type = event.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                                  : event.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                               : InputEventType::PointerMove;
      // In an 800-pixel-wide window, 0.5 becomes 400. Until a size is set both factors are 0 and
      // every finger lands at (0, 0).
      PushPointer(type, FingerPointerId(f.fingerId), f.x * static_cast<float>(width_),
                  f.y * static_cast<float>(height_));
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      PushKey(event.key);
      return true;
    case SDL_QUIT:
      queue_.push_back(InputEvent::QuitRequest());
      return true;
    case SDL_WINDOWEVENT:
      // The new size is noted, yet the result stays false so that the caller still handles the
      // window event itself.
      if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SetWindowSize(event.window.data1, event.window.data2);
      return false;
    default:
      return false;
  }
}

}  // namespace freerun::engine
