#pragma once
// The video screen: plays the intro clip at start-up or the end clip after the last Techpark story, full
// screen on the video device, with a close button that skips it, then runs the action its caller gave (once
// per showing, whether the clip was skipped, reached its end or could not play) and leaves what comes next
// to that action. The back key does not interrupt a clip.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/devices/video.h"
#include "engine/object.h"
#include "foundation/runtime/action_extenstions.h"
#include "ui/framework/graphic.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
}

namespace freerun::ui {

// The clips' names in the content's "Videos" folder.
inline constexpr const char* kIntroClip = "intro";
inline constexpr const char* kEndClip = "end";

// One clip on the video device, drawn as large as fits in the widget's rectangle (the rest black) while it
// plays. Its end, a failure or a time-out raise `loopPointReached` (once per Play); Stop raises nothing.
class VideoPlayer : public uikit::Graphic {
 public:
  explicit VideoPlayer(std::string clip) : clip(std::move(clip)) { raycastTarget = false; }

  void Play(engine::Video* device);
  void Stop();
  bool IsPlaying() const { return playing_; }
  // The rectangle the picture covers, in the widget's own space.
  uikit::Rect PictureRect(const engine::VideoFrame& frame) const;
  void Draw(uikit::DrawContext& context) const override;
  void Update() override;
  void OnDestroy() override;

  std::string clip;
  Multicast<> loopPointReached;

 private:
  engine::Video* device_ = nullptr;
  bool playing_ = false;
  // Without a device the clip ends at the next update.
  bool endWithoutDevice_ = false;
  // Told apart so that a stopped playback's late report is not taken for the next one's.
  std::shared_ptr<int> playback_;
};

class VideoScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "VideoScreenView";
  using Screen::Screen;
};

class VideoScreenView : public ScreenView<VideoScreen, VideoScreenPayloadData> {
 public:
  void Init(VideoScreen& screen) override;
  void PreShow(const VideoScreenPayloadData& payload) override;
  // The back key does nothing.
  void Back() override {}
  void OnDestroy() override;

  // Not owned; set by the game before the first showing. Without one every clip ends at once.
  void SetVideoDevice(engine::Video* device) { device_ = device; }
  engine::Video* VideoDevice() const { return device_; }
  VideoPlayer* CurrentVideoPlayer() const { return _currentVideoPlayer; }

  uikit::Button* CloseButton = nullptr;
  VideoPlayer* IntroVideoPlayer = nullptr;
  VideoPlayer* EndVideoPlayer = nullptr;

 private:
  void OnFinished();
  void StopVideo(VideoPlayer* source);

  engine::Video* device_ = nullptr;
  VideoPlayer* _currentVideoPlayer = nullptr;
  std::optional<VideoScreenPayloadData> _lastPayload;
  Action finishedHandler_;
  bool listening_ = false;
};

engine::Object& MakeVideoScreenView(engine::Object& parent);
// The view's template for the screen manager, playing on `device` (may be null: every clip ends at once).
std::function<engine::Object&(engine::Object&)> VideoScreenViewTemplate(engine::Video* device);

}  // namespace freerun::ui
