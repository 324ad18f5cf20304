#pragma once
// The save document's hooks into the shell's services: the stored volumes and switches go to the sound
// service (made on first use over the audio device), the stored language to the localization, and the
// device's language comes from the locale device.
//
// The game's start-up, in order:
//   ShellServiceHooks hooks(&audio, &locale);
//   LocalizationManager::Init();
//   UserDataManager::Init(UserDataSettings{dataFolder, {}, &hooks});  // makes the sound service, applies options
// and at the end SoundsManager::Clear() before the audio device goes.

#include "shell/save/user_data_hooks.h"

namespace freerun {

namespace engine {
class Audio;
class Locale;
}  // namespace engine

class SoundsManager;

class ShellServiceHooks : public UserDataHooks {
 public:
  // Either device may be null: no sound service, or the device's language is English.
  ShellServiceHooks(engine::Audio* audio, const engine::Locale* locale) : audio_(audio), locale_(locale) {}

  void SetVolumes(float sound, float music) override;
  void SetMusicPause(bool music) override;
  void SetSoundsPause(bool sound) override;
  void ChangeLocale(const std::optional<std::string>& code) override;
  std::string SystemLocale() const override;

 private:
  // The sound service, made over the audio device when there is none yet; nothing without a device.
  SoundsManager* Sounds();

  engine::Audio* audio_;
  const engine::Locale* locale_;
};

}  // namespace freerun
