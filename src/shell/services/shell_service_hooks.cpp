/*
 * Passes the save's settings on to the sound and localization services. Volumes and pauses reach
 * the sound service through Sounds(), which may create it; a language is handed on only if the
 * localization is already running, and is dropped otherwise.
 */
#include "shell/services/shell_service_hooks.h"

#include "shell/localization/localization_manager.h"
#include "shell/sound/sounds_manager.h"

namespace freerun {

SoundsManager* ShellServiceHooks::Sounds() {
  // An existing service wins over making one; without either a service or a device the result is
  // null, and the setters do nothing.
  if (SoundsManager::IsInited()) return SoundsManager::Instance();
  return audio_ ? SoundsManager::Init(*audio_) : nullptr;
}

void ShellServiceHooks::SetVolumes(float sound, float music) {
  if (SoundsManager* sounds = Sounds()) {
    sounds->SetSoundLevel(sound);
    sounds->SetMusicLevel(music);
  }
}

void ShellServiceHooks::SetMusicPause(bool music) {
  if (SoundsManager* sounds = Sounds()) sounds->SetMusicPause(music);
}

void ShellServiceHooks::SetSoundsPause(bool sound) {
  if (SoundsManager* sounds = Sounds()) sounds->SetSoundsPause(sound);
}

void ShellServiceHooks::ChangeLocale(const std::optional<std::string>& code) {
  if (LocalizationManager::IsInited()) LocalizationManager::Instance()->ChangeLocale(code);
}

std::string ShellServiceHooks::SystemLocale() const {
  return locale_ ? LocalizationManager::GetSystem(*locale_) : std::string(LocalizationManager::kFallbackLocale);
}

}  // namespace freerun
