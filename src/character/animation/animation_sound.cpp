/*
 * Splits the names once at construction and plays one by drawn index; SplitPipe gives at least one
 * piece, so the draw has a name to choose from.
 */
#include "character/animation/animation_sound.h"

#include "character/animation/animation_xml.h"
#include "character/animation/sound_hook.h"
#include "foundation/util/random.h"

namespace freerun {

AnimationSound::AnimationSound(std::string_view name, int /*type*/) : _names(animation_xml::SplitPipe(name)) {}

void AnimationSound::Play(float volume, Random& random, SoundHook& sounds) const {
  const int index = random.NextInt(0, static_cast<int>(_names.size()));
  sounds.PlaySoundsOnce(_names[static_cast<std::size_t>(index)], volume);
}

}  // namespace freerun
