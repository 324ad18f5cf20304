#pragma once
// A sound of an animation event: one of several alternative names, picked at random each time it plays.

#include <string>
#include <string_view>
#include <vector>

namespace freerun {

class Random;
class SoundHook;

class AnimationSound {
 public:
  // `name` holds one or more names separated by "|"; `type` is read by the moves file and not used.
  AnimationSound(std::string_view name, int type);

  // Plays one of the names, drawn uniformly with `random`, once at `volume`.
  void Play(float volume, Random& random, SoundHook& sounds) const;

  const std::vector<std::string>& Names() const { return _names; }

 private:
  std::vector<std::string> _names;
};

}  // namespace freerun
