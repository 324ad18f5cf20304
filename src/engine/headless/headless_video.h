#pragma once
// A video device that decodes nothing: a clip finishes after its set duration of Update time, or fails
// when the test says so. While a clip plays its picture is one grey pixel, renumbered by every Update.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/devices/video.h"

namespace freerun::engine {

class HeadlessVideo final : public Video {
 public:
  void Play(std::string_view clip, double timeoutSeconds, VideoCallback onEnd) override;
  void Stop() override { End(VideoResult::Stopped); }
  bool IsPlaying() const override { return current_.has_value(); }
  std::shared_ptr<const VideoFrame> CurrentFrame() const override { return current_ ? frame_ : nullptr; }
  // Ends the clip when its duration or its time-out is reached, whichever comes first (the clip wins a
  // tie); a clip set to fail fails in the first Update after it started.
  void Update(double seconds) override;

  // Script: clips not named here play for the default duration (1 s).
  void SetClipDuration(std::string clip, double seconds) { durations_[std::move(clip)] = seconds; }
  void SetDefaultDuration(double seconds) { defaultDuration_ = seconds; }
  void SetClipFails(std::string clip) { failing_.insert(std::move(clip)); }
  // Fails the clip now playing, as a decoder error would.
  void FailCurrent() { End(VideoResult::Failed); }

  const std::vector<std::string>& PlayedClips() const { return played_; }
  // The clip now playing; empty when none.
  std::string CurrentClip() const { return current_ ? current_->clip : std::string(); }

 private:
  struct Playing {
    std::string clip;
    double elapsed = 0.0;
    double duration = 0.0;
    double timeout = 0.0;
    bool fails = false;
    VideoCallback onEnd;
  };

  void End(VideoResult result);

  std::map<std::string, double, std::less<>> durations_;
  std::set<std::string, std::less<>> failing_;
  double defaultDuration_ = 1.0;
  std::optional<Playing> current_;
  std::shared_ptr<VideoFrame> frame_;
  std::vector<std::string> played_;
};

}  // namespace freerun::engine
