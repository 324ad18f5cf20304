#pragma once
// The headless level services with the level's sounds played through the sound service while it exists: the
// level music, the sequences of items, areas and catching, and the moves' one-shots at the volume the move
// gives. Every request is still recorded, as the headless services do. Without a sound service (tests,
// freerun-sim) nothing plays.

#include "level/play/level_services.h"

namespace freerun {

class SoundLevelServices : public HeadlessLevelServices {
 public:
  using HeadlessLevelServices::HeadlessLevelServices;

  void PlayBackground(std::string_view music, bool loop) override;
  void PlaySound(std::string_view name) override;
  void PlaySoundOnce(std::string_view name, float volume) override;
  // Among the clips the sound service's device found at its start.
  bool HasSound(std::string_view name) const override;
};

}  // namespace freerun
