/*
 * Reuses or makes the sound service, then copies the stored options into it if the save manager
 * exists.
 */
#include "shell/services/sound_startup.h"

#include "shell/save/user_data_manager.h"
#include "shell/sound/sounds_manager.h"

namespace freerun {

SoundsManager& StartSoundService(engine::Audio& audio) {
  // An existing service keeps its own device; `audio` is then unused.
  SoundsManager& sounds = SoundsManager::IsInited() ? *SoundsManager::Instance() : *SoundsManager::Init(audio);
  if (UserDataManager::IsInited()) {
    const Options& options = UserDataManager::Instance()->Options();
    sounds.SetSoundLevel(options.SoundLevel);
    sounds.SetMusicLevel(options.MusicLevel);
    // True means sound on, so the stored switch passes uninverted.
    sounds.SetSoundsPause(options.Sound);
    sounds.SetMusicPause(options.Music);
  }
  return sounds;
}

}  // namespace freerun
