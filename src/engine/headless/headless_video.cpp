#include "engine/headless/headless_video.h"

#include <utility>

namespace freerun::engine {
namespace {

// Frame times such as 1/60 do not add up exactly; see the same slack in the headless audio.
constexpr double kTimeSlack = 1e-9;

}  // namespace

void HeadlessVideo::Play(std::string_view clip, double timeoutSeconds, VideoCallback onEnd) {
  End(VideoResult::Stopped);
  Playing playing;
  playing.clip = clip;
  const auto it = durations_.find(clip);
  playing.duration = it != durations_.end() ? it->second : defaultDuration_;
  playing.timeout = timeoutSeconds;
  playing.fails = failing_.contains(clip);
  playing.onEnd = std::move(onEnd);
  current_ = std::move(playing);
  played_.emplace_back(clip);
  const std::uint64_t serial = frame_ ? frame_->serial + 1 : 1;
  frame_ = std::make_shared<VideoFrame>(VideoFrame{1, 1, {128, 128, 128, 255}, serial});
}

void HeadlessVideo::Update(double seconds) {
  if (!current_) return;
  if (current_->fails) {
    End(VideoResult::Failed);
    return;
  }
  current_->elapsed += seconds;
  frame_ = std::make_shared<VideoFrame>(VideoFrame{1, 1, {128, 128, 128, 255}, frame_->serial + 1});
  const bool finished = current_->elapsed + kTimeSlack >= current_->duration;
  const bool timedOut = current_->timeout > 0.0 && current_->elapsed + kTimeSlack >= current_->timeout;
  if (finished && (!timedOut || current_->duration <= current_->timeout)) {
    End(VideoResult::Finished);
  } else if (timedOut) {
    End(VideoResult::TimedOut);
  }
}

void HeadlessVideo::End(VideoResult result) {
  if (!current_) return;
  // Let go of the clip before calling out, so the callback may start the next one.
  VideoCallback onEnd = std::move(current_->onEnd);
  current_.reset();
  if (onEnd) onEnd(result);
}

}  // namespace freerun::engine
