#pragma once
// Reads a video clip file (any container and codecs the system's libavformat and libavcodec read): its
// pictures one after another as RGBA, each with its time, and its whole sound track as interleaved 16-bit
// samples at the rate and channel count asked for.
//
// A clip's sizes are bounded before anything is allocated from them: pictures of at most kMaxSide pixels a
// side, sound of at most kMaxSoundSeconds (the rest is left out, with a warning). A file that cannot be opened
// or has no video stream fails to open with the reason; a picture that does not decode ends the pictures.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/devices/video.h"

namespace freerun::engine {

// The sound of a clip, ready for the mixer.
struct ClipSound {
  int rate = 0;
  int channels = 0;
  std::vector<std::int16_t> samples;  ///< interleaved
  double Seconds() const { return rate > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / rate : 0; }
};

class ClipDecoder {
 public:
  static constexpr int kMaxSide = 4096;
  static constexpr double kMaxSoundSeconds = 300;

  // The clip at `file`; none, with `error` set, when it cannot be read.
  static std::unique_ptr<ClipDecoder> Open(const std::filesystem::path& file, std::string& error);
  ~ClipDecoder();
  ClipDecoder(const ClipDecoder&) = delete;
  ClipDecoder& operator=(const ClipDecoder&) = delete;

  int Width() const;
  int Height() const;
  // The clip's length as its container gives it, seconds; 0 when unknown.
  double Duration() const;

  // The next picture and its time (seconds from the clip's start); none at the end of the pictures.
  struct Picture {
    double time = 0;
    std::shared_ptr<VideoFrame> frame;
  };
  std::optional<Picture> NextPicture();
  // Whether the pictures have ended (or failed).
  bool Ended() const;

  // The whole sound track of `file` at `rate` and `channels` (1 or 2); none without a sound track, or when
  // it cannot be read (`error` set then).
  static std::optional<ClipSound> ReadSound(const std::filesystem::path& file, int rate, int channels,
                                            std::string& error);

 private:
  struct State;
  explicit ClipDecoder(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace freerun::engine
