/*
 * Passes the dialogs' click and menu music to the sound service, looked up at each call rather
 * than cached.
 */
#include "ui/popups/popup_sounds.h"

#include "shell/sound/sounds_manager.h"

namespace freerun::ui {

void PlayClick() {
  if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlaySounds({SoundType::ui_click});
}

void PlayMenuMusic() {
  if (SoundsManager* sounds = SoundsManager::Instance()) sounds->PlayBackground(MusicType::menu);
}

}  // namespace freerun::ui
