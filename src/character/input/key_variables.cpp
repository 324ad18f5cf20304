/*
 * Converts keys to and from their text names with the same four constants in both directions, so a
 * name from ToString, "None" included, parses back to the same key.
 */
#include "character/input/key_variables.h"

namespace freerun {

Key KeyVariables::Parse(std::string_view text) {
  if (text == UP) return Key::Up;
  if (text == LEFT) return Key::Left;
  if (text == DOWN) return Key::Down;
  if (text == RIGHT) return Key::Right;
  return Key::None;
}

std::string KeyVariables::ToString() const {
  switch (key_) {
    case Key::Up:
      return std::string(UP);
    case Key::Down:
      return std::string(DOWN);
    case Key::Left:
      return std::string(LEFT);
    case Key::Right:
      return std::string(RIGHT);
    default:
      return "None";
  }
}

}  // namespace freerun
