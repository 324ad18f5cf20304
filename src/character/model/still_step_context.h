#pragma once
// The step context of bodies outside a running level (a level built on its own, a test level): normal speed
// unless set, its own seeded generator, silent sounds and a camera standing at the origin.

#include <cstdint>
#include <string_view>

#include "character/animation/sound_hook.h"
#include "character/model/model_step_context.h"
#include "foundation/util/random.h"

namespace freerun {

class StillStepContext : public ModelStepContext, public SoundHook {
 public:
  explicit StillStepContext(std::uint32_t seed = 11) : random(seed) {}

  float SlowModeFrames() const override { return slowModeFrames; }
  Random& GetRandom() override { return random; }
  SoundHook& Sounds() override { return *this; }
  float CameraZoom() const override { return 0.5f; }
  Vector3d CameraPosition() const override { return Vector3d::Zero(); }
  void PlaySoundsOnce(std::string_view, float) override {}

  float slowModeFrames = 1;
  Random random;
};

}  // namespace freerun
