#pragma once
// The sound device: short effects played by clip name (several at once) and one music track.
// Names are resource names without folder or extension ("step1", "menu"); the back end knows where
// effects and music live.

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace freerun::engine {

// Identifies one playing effect; kNoSound when nothing was started. Handles are not reused, so an old
// handle never reports a later sound.
using SoundHandle = std::uint64_t;
inline constexpr SoundHandle kNoSound = 0;

// Volumes are 0 (silent) to 1 (full); anything outside is clamped.
inline float ClampVolume(float volume) { return std::clamp(volume, 0.0f, 1.0f); }

class Audio {
 public:
  virtual ~Audio() = default;

  // Loads (and keeps) an effect ahead of its first use; false when the clip does not exist.
  virtual bool LoadEffect(std::string_view name) = 0;
  // Starts an effect at `volume` times the effects volume; kNoSound when the clip does not exist.
  virtual SoundHandle PlayEffect(std::string_view name, float volume = 1.0f) = 0;
  virtual void StopEffect(SoundHandle handle) = 0;
  // True from PlayEffect until the effect ends or is stopped. A sound held by PauseAll still counts as
  // playing: it has not finished.
  virtual bool IsPlaying(SoundHandle handle) const = 0;

  // Replaces the music with `name`; false (and no music) when the clip does not exist.
  virtual bool PlayMusic(std::string_view name, bool loop = true) = 0;
  virtual void StopMusic() = 0;
  virtual bool IsMusicPlaying() const = 0;

  virtual void SetEffectsVolume(float volume) = 0;
  virtual void SetMusicVolume(float volume) = 0;

  // Holds every effect and the music where they are, until ResumeAll.
  virtual void PauseAll() = 0;
  virtual void ResumeAll() = 0;

  // Called once per frame with the real time elapsed; retires effects that have ended.
  virtual void Update(double seconds) = 0;
};

}  // namespace freerun::engine
