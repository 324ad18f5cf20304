#pragma once
// The direction of a slide on the screen, and the game key it stands for.

#include <optional>

#include "character/input/key.h"

namespace freerun {

enum class Direction { None = 0, Up = 1, Bottom = 2, Left = 3, Right = 4 };

// Up, Bottom, Left and Right give the keys Up, Down, Left and Right; None (an exact diagonal or no
// movement) gives no key.
constexpr std::optional<Key> KeyOfDirection(Direction direction) {
  switch (direction) {
    case Direction::Up:
      return Key::Up;
    case Direction::Bottom:
      return Key::Down;
    case Direction::Left:
      return Key::Left;
    case Direction::Right:
      return Key::Right;
    default:
      return std::nullopt;
  }
}

}  // namespace freerun
