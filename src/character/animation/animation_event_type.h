#pragma once
// The cause passed along with a chosen reaction.

#include <string>

namespace freerun {

enum class AnimationEventType {
  Controller = 1,
  DetectorOn = 2,
  DetectorOff = 3,
  OnEnd = 4,
  OnCollision = 5,
  OnArea = 6,
  OnFrame = 7,
};

}  // namespace freerun
