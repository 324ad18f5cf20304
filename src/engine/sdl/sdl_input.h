#pragma once
// The SDL back end's input device: turns SDL events into the engine's input events.
//
// - The left mouse button is a touch with pointer id 0 (down, drag, up), so a mouse drag makes the same
//   slides a finger makes. Mouse events that SDL makes up from touches are dropped (the touch itself
//   comes through), and so are touches made up from the mouse.
// - A finger is a touch with a positive pointer id taken from its SDL finger id; SDL's normalised
//   position (0..1) becomes window pixels through the window size.
// - An arrow key press is a swipe: down, a 40-pixel move in the key's direction, up, on the reserved
//   pointer id kArrowSwipePointerId, starting at kArrowSwipeOrigin above and left of the window so no
//   widget under a pointer is hit. The swipe detector then gives the same slide, and the level the same
//   game key, as a finger swipe. The arrow keys are therefore NOT passed on as key events: the level
//   maps key-down arrows to game keys too and would get each key twice. Held-key repeats make nothing.
// - Escape, the system back key, Enter and Space are key events (down and up; repeats dropped).
// - SDL_QUIT is a quit request.
//
// Pointer positions are window pixels from the top left (y down), in the units SDL gives mouse
// positions in (window coordinates, which can differ from drawable pixels on high-density screens).

#include <SDL.h>

#include <deque>

#include "engine/devices/input.h"

namespace freerun::engine {

class SdlInput final : public Input {
 public:
  static constexpr int kMousePointerId = 0;
  static constexpr int kArrowSwipePointerId = -1;
  static constexpr float kArrowSwipeLength = 40.0f;
  static constexpr float kArrowSwipeOriginX = -1000.0f;
  static constexpr float kArrowSwipeOriginY = -1000.0f;

  // The window's size, which scales finger positions. Size-change window events update it.
  void SetWindowSize(int width, int height);

  // Translates one SDL event and queues what it stands for. Returns whether it was an input event; the
  // caller passes other events (window, application life-cycle) to whoever needs them.
  bool Handle(const SDL_Event& event);

  std::optional<InputEvent> PollEvent() override;

  // The engine pointer id of an SDL finger: always 1 or more, so never the mouse's or the arrow swipes'.
  static int FingerPointerId(SDL_FingerID finger);

 private:
  void PushPointer(InputEventType type, int pointerId, float x, float y);
  void PushKey(const SDL_KeyboardEvent& key);
  void PushArrowSwipe(float dx, float dy);

  std::deque<InputEvent> queue_;
  int width_ = 0;
  int height_ = 0;
};

}  // namespace freerun::engine
