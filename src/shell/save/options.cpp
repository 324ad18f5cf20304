/*
 * Keeps the volumes, switches and language and applies them through the manager's hooks.
 * ForEachValue ties each key to its field in one place, so reading, writing and migrating cannot
 * drift apart on those values; Locale and CurrentLocaleIndex are handled separately in each.
 * Loading alone applies nothing: Update pushes the values out, while a toggle applies its own
 * change at once.
 */
#include "shell/save/options.h"

#include "engine/log.h"
#include "shell/save/player_data_storage.h"
#include "shell/save/save_values.h"
#include "shell/save/user_data_manager.h"

namespace freerun {

namespace {

// The numbers and switches of the section in its order; Locale and CurrentLocaleIndex follow.
template <class F, class G>
void ForEachValue(Options& options, F&& level, G&& flag) {
  // These texts are the keys in the save. A renamed one is not found in existing saves, and the
  // field then keeps the value it has, which is its default at start-up.
  level("SoundLevel", options.SoundLevel);
  level("MusicLevel", options.MusicLevel);
  level("LastUsedSetSoundValue", options.LastUsedSetSoundValue);
  level("LastUsedSetMusicValue", options.LastUsedSetMusicValue);
  flag("Sound", options.Sound);
  flag("Music", options.Music);
  flag("GDPR", options.GDPR);
}

}  // namespace

void Options::ParseData() {
  const Json& section = Section();
  ForEachValue(
      *this, [&](const char* name, float& value) { value = JsonUtils::GetFloat(section, name, value); },
      [&](const char* name, bool& value) { value = JsonUtils::GetBool(section, name, value); });
  Locale = save_values::OptionalText(section, "Locale", Locale);
  CurrentLocaleIndex = JsonUtils::GetInt(section, "CurrentLocaleIndex", CurrentLocaleIndex);
}

void Options::WriteData() {
  Json& section = Section();
  ForEachValue(
      *this, [&](const char* name, float& value) { section[name] = save_values::Float(value); },
      [&](const char* name, bool& value) { section[name] = value; });
  section["Locale"] = save_values::OptionalTextValue(Locale);
  section["CurrentLocaleIndex"] = CurrentLocaleIndex;
}

void Options::Migrate(const PlayerDataComponent& data) {
  const Json& from = data.options;
  ForEachValue(
      *this, [&](const char* name, float& value) { value = JsonUtils::GetFloat(from, name, value); },
      [&](const char* name, bool& value) { value = JsonUtils::GetBool(from, name, value); });
  // Without this key in the older save, a language already chosen is kept.
  if (from.contains("Locale")) Locale = save_values::OptionalText(from, "Locale", Locale);
  CurrentLocaleIndex = JsonUtils::GetInt(from, "CurrentLocaleIndex", CurrentLocaleIndex);
  SaveData();
}

// Callers change the public fields and then call this once; it pushes out every setting, not only
// the changed one, and saves.
void Options::Update() {
  UserDataHooks& hooks = manager_.Hooks();
  hooks.SetVolumes(SoundLevel, MusicLevel);
  // The stored switches too, so a start with music off starts silent and switching it on is heard.
  hooks.SetMusicPause(Music);
  // Both pause hooks are given the on switch itself, true for on, not its opposite.
  hooks.SetSoundsPause(Sound);
  hooks.ChangeLocale(Locale);
  SaveData();
}

void Options::ToggleMusic() {
  // Reads the switch before it flips. With a last set volume of 0.7, switching off gives level 0
  // and the next toggle gives 0.7 again, because LastUsedSetMusicValue is not touched here.
  MusicLevel = Music ? 0 : LastUsedSetMusicValue;
  Music = !Music;
  // The new level applies at once: switching back on restores the volume last set.
  manager_.Hooks().SetVolumes(SoundLevel, MusicLevel);
  manager_.Hooks().SetMusicPause(Music);
  // Raised once the level, the switch and the hooks agree, so a subscriber sees the finished
  // state.
  ActionExtenstions::InvokeSafe(ToggleMusicEvent, MusicLevel);
  SaveData();
}

void Options::ToggleSound() {
  engine::Log::Info("LastUsedSetSoundValue " + std::to_string(LastUsedSetSoundValue));
  SoundLevel = Sound ? 0 : LastUsedSetSoundValue;
  Sound = !Sound;
  // The hook takes both levels together, so the music level is passed along unchanged.
  manager_.Hooks().SetVolumes(SoundLevel, MusicLevel);
  manager_.Hooks().SetSoundsPause(Sound);
  ActionExtenstions::InvokeSafe(ToggleSoundEvent, SoundLevel);
  SaveData();
}

}  // namespace freerun
