#pragma once
// A level for benchmarks: no slow motion, a seeded generator, silent sounds and a still camera.

#include <cstdint>
#include <string_view>

#include "character/animation/sound_hook.h"
#include "character/model/model_step_context.h"
#include "foundation/util/random.h"

namespace freerun::bench {

class QuietLevel : public ModelStepContext, public SoundHook {
 public:
  explicit QuietLevel(std::uint32_t seed = 1) : random_(seed) {}
  float SlowModeFrames() const override { return 1; }
  Random& GetRandom() override { return random_; }
  SoundHook& Sounds() override { return *this; }
  float CameraZoom() const override { return 0.5f; }
  Vector3d CameraPosition() const override { return Vector3d::Zero(); }
  void PlaySoundsOnce(std::string_view, float) override {}

 private:
  Random random_;
};

}  // namespace freerun::bench
