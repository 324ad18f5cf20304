#pragma once
// The player's options ("Options"): volumes, switches, consent and language.

#include <functional>
#include <optional>
#include <string>

#include "foundation/runtime/action_extenstions.h"
#include "shell/save/base_user_holder.h"

namespace freerun {

class Options : public BaseUserHolder {
 public:
  using BaseUserHolder::BaseUserHolder;

  void ParseData() override;
  void WriteData() override;
  std::string_view JSONName() const override { return "Options"; }
  // Copies all nine values of the older save's options.
  void Migrate(const PlayerDataComponent& data) override;

  // Applies the volumes and switches to the sound service and the language to the localization, then saves.
  void Update();
  // Music off sets MusicLevel 0 and mutes the music; music on restores LastUsedSetMusicValue and unmutes it.
  // The new level goes to the sound service at once.
  void ToggleMusic();
  void ToggleSound();

  // Effect and music volumes, 0 to 1.
  float SoundLevel = 1;
  float MusicLevel = 1;
  // The volumes the player last set, restored when a switch goes back on.
  float LastUsedSetSoundValue = 1;
  float LastUsedSetMusicValue = 1;
  bool Sound = true;
  bool Music = true;
  // The player's consent to data processing.
  bool GDPR = false;
  // The language code the player chose; nothing until one is picked.
  std::optional<std::string> Locale;
  // Kept and written back; nothing else uses it.
  int CurrentLocaleIndex = 0;

  // Raised with the new level after each toggle.
  Multicast<float> ToggleMusicEvent;
  Multicast<float> ToggleSoundEvent;
};

}  // namespace freerun
