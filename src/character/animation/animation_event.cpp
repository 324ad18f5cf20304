/*
 * Decides whether a pressed key answers a key event, mirroring the press rather than the stored
 * key for sign -1.
 */
#include "character/animation/animation_event.h"

namespace freerun {

bool AnimationEventKey::IsKey(freerun::Key pressed, int sign) const {
  if (sign == -1) {
    if (pressed == freerun::Key::Left) {
      pressed = freerun::Key::Right;
    } else if (pressed == freerun::Key::Right) {
      pressed = freerun::Key::Left;
    }
  }
  return Key != freerun::Key::None && pressed == Key;
}

}  // namespace freerun
