#pragma once
// An alert the game's window draws itself over its frame, for a game that ends at a fixed step (--quit-after):
// the window's native box would hold the frame loop until someone answers it, so the game would never reach
// that step. It shows its title, message and button in the built-in font, and the first click or press of
// Enter, Space or Escape answers it with its button; an alert still open when the game ends is never answered.

#include <deque>
#include <span>

#include "engine/devices/alert.h"
#include "engine/devices/input.h"

namespace freerun {

namespace engine {
class Renderer;
}

class WindowAlert final : public engine::Alert {
 public:
  // A second alert while one is open waits behind it.
  void Show(engine::AlertRequest request, engine::AlertCallback onAnswer) override;

  bool IsOpen() const { return !alerts_.empty(); }
  // Answers the open alert when one of the frame's `events` is a click or one of its keys.
  void Process(std::span<const engine::InputEvent> events);
  // Draws the open alert over everything else of the frame; nothing while none is open.
  void Draw(engine::Renderer& renderer) const;

 private:
  struct Open {
    engine::AlertRequest request;
    engine::AlertCallback onAnswer;
  };
  // The open alert first.
  std::deque<Open> alerts_;
};

}  // namespace freerun
