#pragma once
// The game's video device: clips are files of the content's "Videos" folder, <name> with the first of the
// extensions below that exists, decoded by the system's libav libraries (ClipDecoder). Pictures follow the
// real time Update is given, decoded on the frame loop's thread as they come due; the sound, decoded whole
// when the clip starts, plays on the sound device's clip channel. A clip that is missing or does not open
// reports Failed at the next Update.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/devices/video.h"
#include "engine/sdl/clip_decoder.h"

namespace freerun::engine {

class SdlAudio;

class SdlVideo final : public Video {
 public:
  static constexpr const char* kExtensions[] = {".mp4", ".webm", ".mkv", ".ogv", ".mov"};

  // `audio` (may be null: silent clips) must outlive the device.
  SdlVideo(const std::filesystem::path& contentRoot, SdlAudio* audio);
  ~SdlVideo() override;

  void Play(std::string_view clip, double timeoutSeconds, VideoCallback onEnd) override;
  void Stop() override { End(VideoResult::Stopped); }
  bool IsPlaying() const override { return playing_.has_value(); }
  std::shared_ptr<const VideoFrame> CurrentFrame() const override;
  void Update(double seconds) override;

  // The file a clip name resolves to; none for a name that is no plain file name or has no file.
  std::optional<std::filesystem::path> FindClip(std::string_view clip) const;

 private:
  struct Playing {
    std::string clip;
    std::unique_ptr<ClipDecoder> decoder;
    std::optional<ClipDecoder::Picture> current;
    std::optional<ClipDecoder::Picture> next;
    double elapsed = 0;
    double timeout = 0;
    double lastPicture = 0;
    bool failed = false;
    VideoCallback onEnd;
  };

  void End(VideoResult result);

  std::filesystem::path folder_;
  SdlAudio* audio_;
  std::optional<Playing> playing_;
};

}  // namespace freerun::engine
