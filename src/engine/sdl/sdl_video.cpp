#include "engine/sdl/sdl_video.h"

#include <algorithm>
#include <system_error>

#include "engine/log.h"
#include "engine/sdl/sdl_audio.h"

namespace freerun::engine {

namespace {

// A clip name is one plain file name: no folder, no way out of the clip folder.
bool IsClipName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\:") == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

}  // namespace

SdlVideo::SdlVideo(const std::filesystem::path& contentRoot, SdlAudio* audio)
    : folder_(contentRoot / "Videos"), audio_(audio) {}

SdlVideo::~SdlVideo() {
  // The callback is not called for a device that goes: its owner goes with it.
  if (playing_) playing_->onEnd = nullptr;
  End(VideoResult::Stopped);
}

std::optional<std::filesystem::path> SdlVideo::FindClip(std::string_view clip) const {
  if (!IsClipName(clip)) return std::nullopt;
  for (const char* extension : kExtensions) {
    std::filesystem::path file = folder_ / (std::string(clip) + extension);
    std::error_code ec;
    if (std::filesystem::is_regular_file(file, ec)) return file;
  }
  return std::nullopt;
}

void SdlVideo::Play(std::string_view clip, double timeoutSeconds, VideoCallback onEnd) {
  End(VideoResult::Stopped);
  Playing playing;
  playing.clip = clip;
  playing.timeout = timeoutSeconds;
  playing.onEnd = std::move(onEnd);
  std::string error;
  const std::optional<std::filesystem::path> file = FindClip(clip);
  if (!file) {
    Log::Error("Video: no clip \"" + std::string(clip) + "\" in " + folder_.string());
    playing.failed = true;
  } else if (!(playing.decoder = ClipDecoder::Open(*file, error))) {
    Log::Error("Video: " + error);
    playing.failed = true;
  } else {
    playing.next = playing.decoder->NextPicture();
    if (!playing.next) {
      Log::Error("Video: " + file->string() + " has no picture that decodes");
      playing.failed = true;
    }
  }
  if (!playing.failed && audio_) {
    std::string soundError;
    if (std::optional<ClipSound> sound = ClipDecoder::ReadSound(*file, audio_->Frequency(), audio_->Channels(), soundError)) {
      audio_->PlayClipSound(std::move(sound->samples));
    } else if (!soundError.empty()) {
      Log::Warning("Video: " + soundError);
    }
  }
  playing_ = std::move(playing);
}

std::shared_ptr<const VideoFrame> SdlVideo::CurrentFrame() const {
  if (!playing_ || !playing_->current) return nullptr;
  return playing_->current->frame;
}

void SdlVideo::Update(double seconds) {
  if (!playing_) return;
  Playing& p = *playing_;
  if (p.failed) {
    End(VideoResult::Failed);
    return;
  }
  p.elapsed += seconds;
  // Every picture due by now is decoded; the last of them shows (a late frame skips the others).
  while (p.next && p.next->time <= p.elapsed) {
    p.lastPicture = p.next->time;
    p.current = std::move(p.next);
    p.next = p.decoder->NextPicture();
  }
  const double end = std::max(p.decoder->Duration(), p.lastPicture);
  const bool finished = !p.next && p.elapsed >= end;
  const bool timedOut = p.timeout > 0 && p.elapsed >= p.timeout;
  if (finished) {
    End(VideoResult::Finished);
  } else if (timedOut) {
    End(VideoResult::TimedOut);
  }
}

void SdlVideo::End(VideoResult result) {
  if (!playing_) return;
  if (audio_) audio_->StopClipSound();
  // Let go of the clip before calling out, so the callback may start the next one.
  VideoCallback onEnd = std::move(playing_->onEnd);
  playing_.reset();
  if (onEnd) onEnd(result);
}

}  // namespace freerun::engine
