#pragma once
// What the running level offers a figure's step: the slow-motion divisor, the level's seeded generator, the
// sound effects and the camera (for the loudness of move sounds). The running level implements it; tests
// use a fake, so the character code runs before and without a level.

#include "foundation/geometry/vector3d.h"

namespace freerun {

class Random;
class SoundHook;

class ModelStepContext {
 public:
  virtual ~ModelStepContext() = default;

  // 1 normally, 10 while a tutorial area slows the game: in-between poses, gravity and impulses are
  // stretched by it.
  virtual float SlowModeFrames() const = 0;
  // The level's one seeded generator, so a run is reproducible.
  virtual Random& GetRandom() = 0;
  virtual SoundHook& Sounds() = 0;
  // The camera's current zoom and the position of the node it follows.
  virtual float CameraZoom() const = 0;
  virtual Vector3d CameraPosition() const = 0;
};

}  // namespace freerun
