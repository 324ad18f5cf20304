#pragma once
// An audio device that plays nothing but keeps time: each clip "plays" for a set duration of the time
// passed to Update, so code that waits for a sound to end can be tested step by step.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/devices/audio.h"

namespace freerun::engine {

struct PlayedEffect {
  std::string name;
  float volume = 1.0f;
  SoundHandle handle = kNoSound;
};

class HeadlessAudio final : public Audio {
 public:
  bool LoadEffect(std::string_view name) override;
  SoundHandle PlayEffect(std::string_view name, float volume = 1.0f) override;
  void StopEffect(SoundHandle handle) override { effects_.erase(handle); }
  bool IsPlaying(SoundHandle handle) const override { return effects_.contains(handle); }

  bool PlayMusic(std::string_view name, bool loop = true) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override { return !musicName_.empty(); }

  void SetEffectsVolume(float volume) override { effectsVolume_ = ClampVolume(volume); }
  void SetMusicVolume(float volume) override { musicVolume_ = ClampVolume(volume); }

  void PauseAll() override { paused_ = true; }
  void ResumeAll() override { paused_ = false; }

  // Advances every playing sound unless paused. A sound ends in the Update that reaches its duration.
  void Update(double seconds) override;

  // Script: how long a clip plays (clips not named here play for the default duration, 1 s), and which
  // clips do not exist.
  void SetClipDuration(std::string name, double seconds) { durations_[std::move(name)] = seconds; }
  void SetDefaultDuration(double seconds) { defaultDuration_ = seconds; }
  void SetClipMissing(std::string name) { missing_.insert(std::move(name)); }
  // The silence of a game without a sound device: nothing asked is recorded and every clip is over at the
  // next Update, so a level that plays sounds for as long as it runs holds no more for it.
  void Silence() {
    keepRecords_ = false;
    defaultDuration_ = 0.0;
  }

  // What was asked.
  const std::vector<PlayedEffect>& PlayedEffects() const { return played_; }
  const std::set<std::string, std::less<>>& LoadedEffects() const { return loaded_; }
  std::size_t PlayingEffectCount() const { return effects_.size(); }
  // The music now playing; empty when none.
  const std::string& MusicName() const { return musicName_; }
  bool MusicLooping() const { return musicLoop_; }
  float EffectsVolume() const { return effectsVolume_; }
  float MusicVolume() const { return musicVolume_; }
  bool IsPaused() const { return paused_; }

 private:
  bool Exists(std::string_view name) const { return !missing_.contains(name); }
  double DurationOf(std::string_view name) const;

  std::map<std::string, double, std::less<>> durations_;
  std::set<std::string, std::less<>> missing_;
  double defaultDuration_ = 1.0;

  std::map<SoundHandle, double> effects_;  // playing effect -> seconds left
  SoundHandle lastHandle_ = kNoSound;
  std::vector<PlayedEffect> played_;
  std::set<std::string, std::less<>> loaded_;
  bool keepRecords_ = true;

  std::string musicName_;
  bool musicLoop_ = false;
  double musicLeft_ = 0.0;

  float effectsVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  bool paused_ = false;
};

}  // namespace freerun::engine
