/*
 * Turns play requests into device calls and keeps the levels, mutes and the handle of the source's
 * clip. A list of clips starts its first one directly and leaves the rest to a coroutine on the
 * host object, which polls that handle once per frame. One-shots and music bypass the handle. Each
 * level or mute change is stored first and then sent to the device as one effective volume.
 */
#include "shell/sound/sounds_manager.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace freerun {

SoundsManager::~SoundsManager() {
  // The sequences refer to this service: they stop with their host.
  if (engine::Object* host = host_.Get()) host->DestroyImmediate();
}

// Sends the starting levels to the device, so it agrees with the fields before anything plays.
bool SoundsManager::InitInternal() {
  ApplySoundVolume();
  ApplyMusicVolume();
  return true;
}

engine::Object* SoundsManager::Host() {
  if (engine::Object* host = host_.Get()) return host;
  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (!engine) return nullptr;
  engine::Object& host = engine->CreatePersistentObject(kObjectName);
  host_ = &host;
  return &host;
}

void SoundsManager::ReportMissing(const std::string& clip) {
  // The insertion succeeds only for a name not seen before, which keeps a clip requested
  // repeatedly from filling the log.
  if (reportedMissing_.insert(clip).second) engine::Log::Error("Clip not find " + clip);
}

// --- Effects ------------------------------------------------------------------------------------

void SoundsManager::PlaySounds(std::span<const SoundType> soundTypes) {
  std::vector<std::string> names;
  names.reserve(soundTypes.size());
  for (SoundType type : soundTypes) names.emplace_back(ClipName(type));
  PlaySounds(std::move(names));
}

void SoundsManager::PlaySounds(std::vector<std::string> soundNames) {
  if (soundNames.empty()) return;
  // The first clip starts at once.
  StartSourceClip(soundNames.front());
  if (soundNames.size() == 1) return;
  // Without a frame loop nothing can wait for a clip to end: only the first one plays.
  if (engine::Object* host = Host()) engine::StartSequence(*host, PlaySequentially(std::move(soundNames)));
}

// Takes the names by value because the coroutine outlives the PlaySounds call; a reference would
// dangle after the first wait. For three names, it starts index 1 and then index 2, each after its
// own wait.
engine::Sequence SoundsManager::PlaySequentially(std::vector<std::string> names) {
  for (std::size_t next = 1; next < names.size(); ++next) {
    while (SourceIsPlaying()) co_await engine::NextFrame{};
    StartSourceClip(names[next]);
  }
}

void SoundsManager::StartSourceClip(const std::string& name) {
  // The old clip stops and its handle is dropped before the lookup, so a missing clip still cuts
  // the previous one and leaves no stale handle.
  audio_.StopEffect(sourceClip_);
  sourceClip_ = engine::kNoSound;
  if (audio_.LoadEffect(name)) sourceClip_ = audio_.PlayEffect(name);
}

void SoundsManager::PlaySoundsOnce(std::string_view soundName, float volume) {
  const std::string name(soundName);
  if (!audio_.LoadEffect(name)) {
    ReportMissing(name);
    return;
  }
  // The returned handle is not kept, so StartSourceClip cannot stop this sound.
  audio_.PlayEffect(name, volume);
}

// --- Music --------------------------------------------------------------------------------------

void SoundsManager::PlayBackground(std::string_view musicName, bool loop) {
  audio_.StopMusic();
  if (musicName.empty()) return;
  if (!audio_.PlayMusic(musicName, loop)) ReportMissing("Music/" + std::string(musicName));
}

void SoundsManager::StopBackground() { audio_.StopMusic(); }

// --- Volumes, mutes and pause -------------------------------------------------------------------

void SoundsManager::ApplySoundVolume() { audio_.SetEffectsVolume(soundsMuted_ ? 0.0f : soundLevel_); }
void SoundsManager::ApplyMusicVolume() { audio_.SetMusicVolume(musicMuted_ ? 0.0f : musicLevel_); }

void SoundsManager::SetMusicPause(bool state) {
  // True means audible. The level is untouched: at 0.4, false sends 0 to the device and a later
  // true sends 0.4 again.
  musicMuted_ = !state;
  ApplyMusicVolume();
}

void SoundsManager::SetSoundsPause(bool state) {
  soundsMuted_ = !state;
  ApplySoundVolume();
}

void SoundsManager::SetSoundLevel(float volume) {
  // Stored even while muted, so the new level is heard once the mute ends.
  soundLevel_ = engine::ClampVolume(volume);
  ApplySoundVolume();
}

void SoundsManager::SetMusicLevel(float volume) {
  musicLevel_ = engine::ClampVolume(volume);
  ApplyMusicVolume();
}

void SoundsManager::PauseAll(bool state) {
  paused_ = state;
  if (state) {
    audio_.PauseAll();
  } else {
    audio_.ResumeAll();
  }
}

}  // namespace freerun
