/*
 * Playback is simulated as countdowns: starting a sound stores its duration in seconds, Update
 * subtracts the frame time, and an entry that runs down to zero is dropped, which is what ends it.
 * Music has a single slot, where an empty name means nothing is playing.
 */
#include "engine/headless/headless_audio.h"

namespace freerun::engine {
namespace {

// Frame times such as 1/60 do not add up exactly; without this slack a 1 s sound stepped at 60 Hz
// would last one frame too long.
constexpr double kTimeSlack = 1e-9;

}  // namespace

double HeadlessAudio::DurationOf(std::string_view name) const {
  const auto it = durations_.find(name);
  return it != durations_.end() ? it->second : defaultDuration_;
}

bool HeadlessAudio::LoadEffect(std::string_view name) {
  if (!Exists(name)) return false;
  if (keepRecords_) loaded_.emplace(name);
  return true;
}

SoundHandle HeadlessAudio::PlayEffect(std::string_view name, float volume) {
  if (!LoadEffect(name)) return kNoSound;
  const SoundHandle handle = ++lastHandle_;
  effects_[handle] = DurationOf(name);
  if (keepRecords_) played_.push_back({std::string(name), ClampVolume(volume), handle});
  return handle;
}

bool HeadlessAudio::PlayMusic(std::string_view name, bool loop) {
  // Stops the old music first, so asking for a missing clip leaves silence.
  StopMusic();
  if (!Exists(name)) return false;
  musicName_ = name;
  musicLoop_ = loop;
  musicLeft_ = DurationOf(name);
  return true;
}

void HeadlessAudio::StopMusic() {
  musicName_.clear();
  musicLoop_ = false;
  musicLeft_ = 0.0;
}

void HeadlessAudio::Update(double seconds) {
  if (paused_) return;
  for (auto it = effects_.begin(); it != effects_.end();) {
    it->second -= seconds;
    // erase returns the entry after the removed one, so the walk can continue.
    it = it->second <= kTimeSlack ? effects_.erase(it) : std::next(it);
  }
  // Looping music never counts down; it plays until StopMusic or another PlayMusic.
  if (!musicName_.empty() && !musicLoop_) {
    musicLeft_ -= seconds;
    if (musicLeft_ <= kTimeSlack) StopMusic();
  }
}

}  // namespace freerun::engine
