/*
 * Passes each sound request to the headless base first, so it is recorded whether or not it can be
 * heard, and then to the sound manager if that is initialised.
 */
#include "shell/play/sound_level_services.h"

#include "shell/sound/sounds_manager.h"

namespace freerun {

void SoundLevelServices::PlayBackground(std::string_view music, bool loop) {
  HeadlessLevelServices::PlayBackground(music, loop);
  if (SoundsManager::IsInited()) SoundsManager::Instance()->PlayBackground(music, loop);
}

void SoundLevelServices::PlaySound(std::string_view name) {
  HeadlessLevelServices::PlaySound(name);
  if (SoundsManager::IsInited()) SoundsManager::Instance()->PlaySounds({std::string(name)});
}

void SoundLevelServices::PlaySoundOnce(std::string_view name, float volume) {
  HeadlessLevelServices::PlaySoundOnce(name, volume);
  if (SoundsManager::IsInited()) SoundsManager::Instance()->PlaySoundsOnce(name, volume);
}

bool SoundLevelServices::HasSound(std::string_view name) const {
  // Without a sound manager every name counts as present, since there are no clips to check
  // against.
  return !SoundsManager::IsInited() || SoundsManager::Instance()->HasClip(name);
}

}  // namespace freerun
