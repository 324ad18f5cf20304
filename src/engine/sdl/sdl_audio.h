#pragma once
// The SDL back end's sound: effects and music through SDL2_mixer.
//
// Clips are files of two folders of the content root, "Sounds" for effects and "Music" for music, named
// <name>.wav or <name>.ogg (the first found). The effects are those found in "Sounds" when the device opens:
// a name among them is decoded once on first use and kept, any other is answered as missing at once, without
// a look at the disk and without keeping anything of it (a level may name thousands at run time). Music
// streams from its file. A name that is no plain file name (a path, "..") names no clip. A file that exists
// but does not decode is logged once; a missing one is only answered as missing, for the caller to report.
//
// Effects play on a fixed set of mixer channels; each effect's channel volume is the effects volume times its
// own. PauseAll holds every channel and the music, and a sound started while paused waits with them. One more
// channel, which effects never take, plays the sound of a video clip at the music volume.
//
// SDL_mixer is one per process, so one SdlAudio exists at a time. SDL_AUDIODRIVER=dummy plays into nothing
// at real speed (CI and tests).

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/devices/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace freerun::engine {

class SdlAudio final : public Audio {
 public:
  static constexpr int kChannels = 32;
  // The channel of a video clip's sound, kept from the effects.
  static constexpr int kClipChannel = 0;
  static constexpr int kFrequency = 44100;

  // Opens the audio device and the mixer over the clips under `contentRoot`; nothing, with `error` set, when
  // the system gives no audio device (or another SdlAudio is open).
  static std::unique_ptr<SdlAudio> Open(const std::filesystem::path& contentRoot, std::string& error);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  bool LoadEffect(std::string_view name) override;
  SoundHandle PlayEffect(std::string_view name, float volume = 1.0f) override;
  void StopEffect(SoundHandle handle) override;
  bool IsPlaying(SoundHandle handle) const override;

  bool PlayMusic(std::string_view name, bool loop = true) override;
  void StopMusic() override;
  bool IsMusicPlaying() const override;

  void SetEffectsVolume(float volume) override;
  void SetMusicVolume(float volume) override;

  void PauseAll() override;
  void ResumeAll() override;

  void Update(double seconds) override;

  // --- The sound of a video clip
  // The mixer's rate and channel count, which the clip's samples must have.
  int Frequency() const { return frequency_; }
  int Channels() const { return channels_count_; }
  // Plays interleaved 16-bit samples at the mixer's rate and channels, in place of a clip sound still playing;
  // false when the mixer does not take 16-bit samples or the samples are empty.
  bool PlayClipSound(std::vector<std::int16_t> samples);
  void StopClipSound();
  bool IsClipSoundPlaying() const;

  // The file a clip name resolves to in `folder`; nothing when there is none.
  static std::optional<std::filesystem::path> FindClip(const std::filesystem::path& folder, std::string_view name);

 private:
  explicit SdlAudio(const std::filesystem::path& contentRoot);

  struct Playing {
    SoundHandle handle = kNoSound;
    float volume = 1.0f;
  };

  Mix_Chunk* Effect(std::string_view name);
  // The channel playing `handle`; -1 when it has ended.
  int ChannelOf(SoundHandle handle) const;
  void ApplyChannelVolume(int channel, float volume) const;
  void FreeMusic();

  std::filesystem::path effectsFolder_;
  std::filesystem::path musicFolder_;
  // The names of the effects found when the device opened.
  std::set<std::string, std::less<>> effectNames_;
  // Decoded effects; null for a name that has no clip.
  std::map<std::string, Mix_Chunk*, std::less<>> effects_;
  std::set<std::string, std::less<>> reportedBroken_;
  std::map<int, Playing> channels_;
  SoundHandle lastHandle_ = kNoSound;
  Mix_Music* music_ = nullptr;
  // The clip sound's samples (the mixer plays them in place) and its chunk.
  std::vector<std::int16_t> clipSamples_;
  Mix_Chunk* clipChunk_ = nullptr;
  int frequency_ = kFrequency;
  int channels_count_ = 2;
  bool sixteenBit_ = true;
  float effectsVolume_ = 1.0f;
  float musicVolume_ = 1.0f;
  bool paused_ = false;
};

}  // namespace freerun::engine
