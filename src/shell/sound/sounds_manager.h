#pragma once
// The one sound service: an effect source and a music source over the audio device.
//
// Effects play two ways. A sequence (PlaySounds) plays its clips one after another as the effect source's
// clip: each clip replaces whatever clip the source held, and the next one starts in the first frame in which
// the source no longer plays. Several sequences may run at once; a later one takes the source's clip over,
// and each goes on when the source stops. A sequence is over once its last clip has started (nothing waits
// for it to end), so a level that plays a sound in every step holds no sequence. A one-shot (PlaySoundsOnce)
// plays beside the source's clip, so it neither interrupts a sequence nor is cut by one.
//
// Volume, mute and pause are three separate states of each source: a muted source keeps its volume and goes
// on playing silently, and PauseAll holds both sources without touching either.
//
// A clip that does not exist plays nothing; the game goes on. The device answers from the clips found at its
// start (HasClip). A sequence skips a missing clip silently (a level names its sounds at run time, and says
// what it lacks through its own log); a missing one-shot or music is logged once ("Clip not find " + its
// name): their names come from the content (moves, props, a level's music), never from a script. The service
// is made at start-up over the device (which must outlive it) and lives until the application ends; its
// sequences run on a persistent engine object of the live engine.

#include <initializer_list>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/devices/audio.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "shell/abstract_manager.h"
#include "shell/sound/sound_type.h"

namespace freerun {

class SoundsManager : public AbstractManager<SoundsManager> {
 public:
  static constexpr const char* kManagerName = "freerun::SoundsManager";
  // The name of the engine object that hosts the sequences.
  static constexpr const char* kObjectName = "SoundsManager";

  explicit SoundsManager(engine::Audio& audio) : audio_(audio) {}
  ~SoundsManager() override;

  // --- Effects
  void PlaySounds(std::span<const SoundType> soundTypes);
  void PlaySounds(std::initializer_list<SoundType> soundTypes) {
    PlaySounds(std::span(soundTypes.begin(), soundTypes.size()));
  }
  void PlaySounds(std::vector<std::string> soundNames);
  // Plays one clip beside the effect source's clip at `volume` (0 to 1) times the effect volume.
  void PlaySoundsOnce(std::string_view soundName, float volume);
  // The device has an effect clip of that name.
  bool HasClip(std::string_view soundName) { return audio_.LoadEffect(soundName); }

  // --- Music
  void PlayBackground(MusicType musicType) { PlayBackground(ClipName(musicType), true); }
  // Replaces the music with `musicName`; an empty or missing name leaves the music source silent.
  void PlayBackground(std::string_view musicName, bool loop);
  void StopBackground();

  // --- Volumes, mutes and pause
  // Each source is muted exactly when its state is false; a muted source keeps playing, silently.
  void SetMusicPause(bool state);
  void SetSoundsPause(bool state);
  // True holds both sources where they are; false lets them go on.
  void PauseAll(bool state);
  void SetSoundLevel(float volume);
  void SetMusicLevel(float volume);

  float SoundLevel() const { return soundLevel_; }
  float MusicLevel() const { return musicLevel_; }
  bool SoundsMuted() const { return soundsMuted_; }
  bool MusicMuted() const { return musicMuted_; }
  bool Paused() const { return paused_; }
  engine::Audio& Audio() const { return audio_; }

 protected:
  bool InitInternal() override;

 private:
  // Plays the names from the second on, each once the source is silent.
  engine::Sequence PlaySequentially(std::vector<std::string> names);
  // Makes `name` the effect source's clip and starts it (nothing plays when it does not exist).
  void StartSourceClip(const std::string& name);
  bool SourceIsPlaying() const { return audio_.IsPlaying(sourceClip_); }
  // The object the sequences run on, made in the live engine when there is none; nothing without an engine.
  engine::Object* Host();
  void ReportMissing(const std::string& clip);
  void ApplySoundVolume();
  void ApplyMusicVolume();

  engine::Audio& audio_;
  engine::Ref<engine::Object> host_;
  // What the effect source is playing as its clip.
  engine::SoundHandle sourceClip_ = engine::kNoSound;
  float soundLevel_ = 1;
  float musicLevel_ = 1;
  bool soundsMuted_ = false;
  bool musicMuted_ = false;
  bool paused_ = false;
  std::set<std::string, std::less<>> reportedMissing_;
};

}  // namespace freerun
