/*
 * Plays effects, music and the sound of a video clip through SDL_mixer's global state. Open brings
 * up SDL audio and the mixer before the constructor lists the effect names and reads the format
 * the device really has. An effect goes from name to cached chunk to a mixer channel, and
 * channels_ ties that channel to the handle given out. Sounds started later take up the stored
 * volumes and the pause flag. Whatever the mixer plays must be halted before its memory is freed.
 */
#include "engine/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <system_error>

#include "engine/log.h"

namespace freerun::engine {

namespace {

// Claimed with one atomic exchange in Open, so of two simultaneous calls one wins; each failure
// path and the destructor give it back.
std::atomic<bool> g_open = false;

constexpr const char* kExtensions[] = {".wav", ".ogg"};

// Rounds to the nearest mixer step, of which there are 128: a clamped 0.3 gives 38.4, so 38.
int MixerVolume(float volume) { return static_cast<int>(std::lround(ClampVolume(volume) * MIX_MAX_VOLUME)); }

// A clip name is one plain file name: no folder, no way out of the clip folder.
bool IsClipName(std::string_view name) {
  // The colon rules out drive prefixes such as C:, and a zero byte would cut the path short once
  // it is passed on as a C string.
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::Open(const std::filesystem::path& contentRoot, std::string& error) {
  if (g_open.exchange(true)) {
    error = "the sound device is already open";
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("no audio: ") + SDL_GetError();
    g_open = false;
    return nullptr;
  }
  // Ogg Vorbis is optional: WAV needs no decoder library.
  Mix_Init(MIX_INIT_OGG);
  if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    error = std::string("the audio device does not open: ") + Mix_GetError();
    // Undoes the steps that succeeded, in reverse order, so that a later Open starts afresh.
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    return nullptr;
  }
  Mix_AllocateChannels(kChannels);
  // Reserves the channels from 0 up to the clip channel, here one, so a request for a free channel
  // picks among the other 31.
  Mix_ReserveChannels(kClipChannel + 1);
  // The mixer marks a paused channel with the tick count of the pause, and a count of 0 reads as not
  // paused: a pause in SDL's first millisecond would be lost.
  while (SDL_GetTicks() == 0) SDL_Delay(1);
  return std::unique_ptr<SdlAudio>(new SdlAudio(contentRoot));
}

SdlAudio::SdlAudio(const std::filesystem::path& contentRoot)
    : effectsFolder_(contentRoot / "Sounds"), musicFolder_(contentRoot / "Music") {
  std::error_code ec;
  // With the error code, a missing folder gives an empty range instead of an exception, and so no
  // effects.
  for (const auto& entry : std::filesystem::directory_iterator(effectsFolder_, ec)) {
    const std::filesystem::path& file = entry.path();
    std::error_code fileError;
    if (!entry.is_regular_file(fileError)) continue;
    const std::string extension = file.extension().string();
    if (std::find(std::begin(kExtensions), std::end(kExtensions), extension) == std::end(kExtensions)) continue;
    const std::string name = file.stem().string();
    // jump.wav and jump.ogg make one entry here; FindClip then prefers the .wav.
    if (IsClipName(name)) effectNames_.insert(name);
  }
  Mix_Volume(-1, MIX_MAX_VOLUME);
  Mix_VolumeMusic(MIX_MAX_VOLUME);
  int frequency = 0;
  Uint16 format = 0;
  int channels = 0;
  // The device may have settled on another rate or channel count than asked for. If the query
  // fails, the defaults from the header stay.
  if (Mix_QuerySpec(&frequency, &format, &channels) != 0) {
    frequency_ = frequency;
    channels_count_ = channels;
    sixteenBit_ = format == AUDIO_S16SYS;
  }
}

SdlAudio::~SdlAudio() {
  Mix_HaltChannel(-1);
  if (clipChunk_) Mix_FreeChunk(clipChunk_);
  FreeMusic();
  for (auto& [name, chunk] : effects_) {
    if (chunk) Mix_FreeChunk(chunk);
  }
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  // Cleared last, so that no new Open gets in while the mixer is still closing.
  g_open = false;
}

std::optional<std::filesystem::path> SdlAudio::FindClip(const std::filesystem::path& folder, std::string_view name) {
  if (!IsClipName(name)) return std::nullopt;
  for (const char* extension : kExtensions) {
    std::filesystem::path file = folder / (std::string(name) + extension);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

// --- Effects ------------------------------------------------------------------------------------

Mix_Chunk* SdlAudio::Effect(std::string_view name) {
  // The entry found may be null: a clip that failed to decode is remembered too, so it is neither
  // read nor logged again.
  if (const auto found = effects_.find(name); found != effects_.end()) return found->second;
  if (!effectNames_.contains(name)) return nullptr;
  Mix_Chunk* chunk = nullptr;
  if (const std::optional<std::filesystem::path> file = FindClip(effectsFolder_, name)) {
    chunk = Mix_LoadWAV(file->string().c_str());
    if (!chunk) Log::Error("Audio: " + file->string() + " does not decode: " + Mix_GetError());
  }
  effects_.emplace(std::string(name), chunk);
  return chunk;
}

bool SdlAudio::LoadEffect(std::string_view name) { return Effect(name) != nullptr; }

void SdlAudio::ApplyChannelVolume(int channel, float volume) const {
  // The two volumes multiply before rounding: 0.5 and 0.5 give 0.25, which is mixer step 32.
  Mix_Volume(channel, MixerVolume(effectsVolume_ * volume));
}

SoundHandle SdlAudio::PlayEffect(std::string_view name, float volume) {
  Mix_Chunk* chunk = Effect(name);
  if (!chunk) return kNoSound;
  const int channel = Mix_PlayChannel(-1, chunk, 0);
  if (channel < 0) {
    // Every channel is busy: the effect is dropped, as a crowded mixer would.
    return kNoSound;
  }
  const float clamped = ClampVolume(volume);
  // A mixer channel keeps the volume of its previous sound, so it is set on every play.
  ApplyChannelVolume(channel, clamped);
  if (paused_) Mix_Pause(channel);
  const SoundHandle handle = ++lastHandle_;
  // Replaces the entry of an ended sound on this channel, whose old handle then matches nothing.
  channels_[channel] = {handle, clamped};
  return handle;
}

int SdlAudio::ChannelOf(SoundHandle handle) const {
  if (handle == kNoSound) return -1;
  for (const auto& [channel, playing] : channels_) {
    // An entry can outlast its sound until the next Update, so the mixer is asked. A paused
    // channel still counts as playing.
    if (playing.handle == handle) return Mix_Playing(channel) ? channel : -1;
  }
  return -1;
}

void SdlAudio::StopEffect(SoundHandle handle) {
  const int channel = ChannelOf(handle);
  if (channel < 0) return;
  Mix_HaltChannel(channel);
  channels_.erase(channel);
}

bool SdlAudio::IsPlaying(SoundHandle handle) const { return ChannelOf(handle) >= 0; }

// --- Music --------------------------------------------------------------------------------------

void SdlAudio::FreeMusic() {
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
}

bool SdlAudio::PlayMusic(std::string_view name, bool loop) {
  // Comes before the look-up, so a name without a clip also ends the music that was playing.
  FreeMusic();
  const std::optional<std::filesystem::path> file = FindClip(musicFolder_, name);
  if (!file) return false;
  music_ = Mix_LoadMUS(file->string().c_str());
  if (!music_) {
    if (reportedBroken_.emplace(name).second) Log::Error("Audio: " + file->string() + " does not decode: " + Mix_GetError());
    return false;
  }
  // For music this number counts plays, while Mix_PlayChannel counts repeats: 1 here and 0 there
  // both mean once.
  if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
    Log::Error("Audio: " + file->string() + " does not play: " + Mix_GetError());
    FreeMusic();
    return false;
  }
  Mix_VolumeMusic(MixerVolume(musicVolume_));
  if (paused_) Mix_PauseMusic();
  return true;
}

void SdlAudio::StopMusic() { FreeMusic(); }

bool SdlAudio::IsMusicPlaying() const { return music_ && Mix_PlayingMusic(); }

// --- Volumes and pause --------------------------------------------------------------------------

void SdlAudio::SetEffectsVolume(float volume) {
  effectsVolume_ = ClampVolume(volume);
  // channels_ holds each sound's own volume, not the product, so repeated changes do not compound.
  for (const auto& [channel, playing] : channels_) ApplyChannelVolume(channel, playing.volume);
}

void SdlAudio::SetMusicVolume(float volume) {
  musicVolume_ = ClampVolume(volume);
  Mix_VolumeMusic(MixerVolume(musicVolume_));
  Mix_Volume(kClipChannel, MixerVolume(musicVolume_));
}

void SdlAudio::PauseAll() {
  paused_ = true;
  Mix_Pause(-1);
  Mix_PauseMusic();
}

void SdlAudio::ResumeAll() {
  paused_ = false;
  Mix_Resume(-1);
  Mix_ResumeMusic();
}

void SdlAudio::Update(double /*seconds*/) {
  for (auto it = channels_.begin(); it != channels_.end();) {
    it = Mix_Playing(it->first) ? std::next(it) : channels_.erase(it);
  }
}

// --- The sound of a video clip --------------------------------------------------------------------------

bool SdlAudio::PlayClipSound(std::vector<std::int16_t> samples) {
  // The old chunk points into clipSamples_, so it must go before the vector is replaced. This also
  // ends the old sound when the new samples are then refused.
  StopClipSound();
  if (!sixteenBit_ || samples.empty() || channels_count_ <= 0) return false;
  clipSamples_ = std::move(samples);
  // The length is in bytes: one second of stereo at 44100 Hz is 88200 samples, or 176400 bytes.
  // The chunk borrows the buffer, so the vector must not change while it exists.
  clipChunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(clipSamples_.data()),
                                 static_cast<Uint32>(clipSamples_.size() * sizeof(std::int16_t)));
  if (!clipChunk_) {
    Log::Warning(std::string("Audio: a clip's sound does not load: ") + Mix_GetError());
    clipSamples_.clear();
    return false;
  }
  if (Mix_PlayChannel(kClipChannel, clipChunk_, 0) < 0) {
    Log::Warning(std::string("Audio: a clip's sound does not play: ") + Mix_GetError());
    StopClipSound();
    return false;
  }
  Mix_Volume(kClipChannel, MixerVolume(musicVolume_));
  if (paused_) Mix_Pause(kClipChannel);
  return true;
}

void SdlAudio::StopClipSound() {
  // Halt, free, then clear: the mixer must be done with the samples before they go.
  Mix_HaltChannel(kClipChannel);
  if (clipChunk_) Mix_FreeChunk(clipChunk_);
  clipChunk_ = nullptr;
  clipSamples_.clear();
}

bool SdlAudio::IsClipSoundPlaying() const { return clipChunk_ && Mix_Playing(kClipChannel); }

}  // namespace freerun::engine
