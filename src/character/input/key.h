#pragma once
// The four game keys (and None) that swipes and the keyboard produce.

namespace freerun {

enum class Key { Up = 0, Down = 1, Left = 2, Right = 3, None = 4 };

}  // namespace freerun
