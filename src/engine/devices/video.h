#pragma once
// The video device: plays one full-screen clip at a time and reports how it ended, exactly once.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace freerun::engine {

enum class VideoResult {
  Finished,  ///< the clip played to its end
  Stopped,   ///< Stop, or another clip started in its place
  Failed,    ///< the clip is missing or could not be decoded
  TimedOut,  ///< still not finished when the time-out ran out
};

const char* VideoResultName(VideoResult result);

using VideoCallback = std::function<void(VideoResult)>;

// One decoded picture of the clip now playing: straight RGBA, 4 bytes a pixel, rows from the top.
struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  // Each new picture gets the next number, so a drawing can tell whether it changed.
  std::uint64_t serial = 0;
};

class Video {
 public:
  virtual ~Video() = default;

  // Starts `clip`; a clip still playing ends first with Stopped. The new clip's `onEnd` is called from
  // a later Update or Stop (never from within this Play), after the device has let go of the clip, so
  // it may start the next one. A time-out of 0 or less means none.
  virtual void Play(std::string_view clip, double timeoutSeconds, VideoCallback onEnd) = 0;
  virtual void Stop() = 0;
  virtual bool IsPlaying() const = 0;
  // The picture due now; none before the clip's first picture and once it has ended.
  virtual std::shared_ptr<const VideoFrame> CurrentFrame() const { return nullptr; }

  // Called once per frame with the real time elapsed.
  virtual void Update(double seconds) = 0;
};

}  // namespace freerun::engine
