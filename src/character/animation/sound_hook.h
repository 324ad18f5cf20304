#pragma once
// Where move sounds go. The sound service implements it; tests use a recording fake.

#include <string_view>

namespace freerun {

class SoundHook {
 public:
  virtual ~SoundHook() = default;
  // Plays the named effect once at `volume` (0 to 1).
  virtual void PlaySoundsOnce(std::string_view name, float volume) = 0;
};

}  // namespace freerun
