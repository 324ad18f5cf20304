#pragma once
// The move table of the current animation library, as every figure, reaction and trigger action reaches it.

#include <vector>

#include "character/animation/move_table.h"

namespace freerun {

class Animations {
 public:
  // The current library's moves; an empty table while there is no library.
  static const MoveTable& Animation();
  // The moves in table order.
  static std::vector<AnimationInfo*> ToList() { return Animation().ToList(); }
};

}  // namespace freerun
