/*
 * Shows one of two clips and runs the caller's action when it ends, fails or is skipped.
 * VideoPlayer turns the device's report, or the lack of a device, into `loopPointReached`;
 * VideoScreenView listens to that event and leads both it and the close button into StopVideo. The
 * payload stored by PreShow stands for the action still to be run, and StopVideo clears it before
 * the call. Init must come before PreShow, because it makes the handler that PreShow subscribes.
 */
#include "ui/screens/video_screen.h"

#include <algorithm>

#include "engine/log.h"
#include "ui/framework/controls.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/screens/play_layout.h"
#include "ui/widgets/play_art.h"

namespace freerun::ui {

// --- The player -------------------------------------------------------------------------------------------

void VideoPlayer::Play(engine::Video* device) {
  // Ends an earlier playback first, so that its report finds its token expired.
  Stop();
  device_ = device;
  // The number is never read; only the token's lifetime counts. The device's callback holds it
  // weakly, so Stop, another Play or the player's destruction expires it, and the callback returns
  // before touching `this`.
  playback_ = std::make_shared<int>(0);
  playing_ = true;
  if (!device_) {
    // Ends in the next frame, as a device reports, never within the showing that started it.
    engine::Log::Warning("Video: no video device for the clip \"" + clip + "\"");
    endWithoutDevice_ = true;
    return;
  }
  const std::weak_ptr<int> playback = playback_;
  device_->Play(clip, 0, [this, playback](engine::VideoResult result) {
    // A playback that was stopped, or whose player is gone, reports to no one.
    if (playback.expired()) return;
    if (result != engine::VideoResult::Finished) {
      engine::Log::Warning("Video: the clip \"" + clip + "\" " + engine::VideoResultName(result));
    }
    // The state is cleared before the event is raised: a listener that calls Stop, as the view
    // does, then finds nothing playing and leaves the device alone.
    playing_ = false;
    playback_.reset();
    ActionExtenstions::InvokeSafe(loopPointReached);
  });
}

void VideoPlayer::Update() {
  if (!endWithoutDevice_) return;
  // Cleared before the event, so a listener that calls Play without a device can set the flag
  // again for a later update.
  endWithoutDevice_ = false;
  playing_ = false;
  playback_.reset();
  ActionExtenstions::InvokeSafe(loopPointReached);
}

void VideoPlayer::Stop() {
  endWithoutDevice_ = false;
  // Both of the view's players use one device, so a player with nothing running must not stop it.
  if (!playing_) return;
  playing_ = false;
  playback_.reset();
  if (device_) device_->Stop();
}

void VideoPlayer::OnDestroy() { Stop(); }

uikit::Rect VideoPlayer::PictureRect(const engine::VideoFrame& frame) const {
  const uikit::Rect area = Transform().LocalRect();
  // Without a usable size there is no ratio to take, and a zero would be divided by; the whole
  // area is returned instead.
  if (frame.width <= 0 || frame.height <= 0 || area.width <= 0 || area.height <= 0) return area;
  // The smaller ratio keeps the whole picture inside. A 1920x1080 frame in a 1280x800 area has
  // ratios 0.667 and 0.741; the first gives 1280x720, with 40 left above and below.
  const float scale = std::min(area.width / static_cast<float>(frame.width), area.height / static_cast<float>(frame.height));
  const float w = static_cast<float>(frame.width) * scale;
  const float h = static_cast<float>(frame.height) * scale;
  return {area.x + (area.width - w) / 2, area.y + (area.height - h) / 2, w, h};
}

void VideoPlayer::Draw(uikit::DrawContext& context) const {
  if (!playing_ || !device_) return;
  const std::shared_ptr<const engine::VideoFrame> frame = device_->CurrentFrame();
  if (!frame) return;
  const engine::Affine2 scale{context.scaleFactor, 0, 0, context.scaleFactor, 0, 0};
  // The widget's transform applies first, then the canvas scale, so the corners come out in
  // pixels.
  const engine::Affine2 toPixels = scale * Transform().ToCanvas();
  const uikit::Rect picture = PictureRect(*frame);
  engine::VideoDraw draw;
  draw.frame = frame;
  draw.min = toPixels.Apply({picture.x, picture.y});
  draw.max = toPixels.Apply({picture.Right(), picture.Bottom()});
  draw.tint = {1, 1, 1, color.a * context.alpha};
  draw.sortOrder = context.sortOrder;
  context.renderer.Draw(std::move(draw));
}

// --- The screen -------------------------------------------------------------------------------------------

void VideoScreenView::Init(VideoScreen&) {
  CloseButton->onClick += [this] { StopVideo(_currentVideoPlayer); };
  finishedHandler_ = [this] { OnFinished(); };
}

void VideoScreenView::PreShow(const VideoScreenPayloadData& payload) {
  IntroVideoPlayer->GetObject().SetActive(false);
  EndVideoPlayer->GetObject().SetActive(false);
  // A showing replaced before its clip ended is still subscribed; without this the handler could
  // be added twice to the same player.
  if (_currentVideoPlayer && listening_) _currentVideoPlayer->loopPointReached -= finishedHandler_;
  listening_ = false;
  _currentVideoPlayer = payload.VideoType == VideoType::End ? EndVideoPlayer : IntroVideoPlayer;
  _lastPayload = payload;
  _currentVideoPlayer->GetObject().SetActive(true);
  _currentVideoPlayer->loopPointReached += finishedHandler_;
  listening_ = true;
  _currentVideoPlayer->Play(device_);
}

void VideoScreenView::OnFinished() { StopVideo(_currentVideoPlayer); }

void VideoScreenView::StopVideo(VideoPlayer* source) {
  // Whichever way the clip stops, this showing listens no more and its action runs once.
  if (_currentVideoPlayer && listening_) _currentVideoPlayer->loopPointReached -= finishedHandler_;
  listening_ = false;
  if (source) source->Stop();
  if (_lastPayload) {
    // The action is copied because the reset destroys the payload holding it. Resetting first
    // means a second call to StopVideo, even from within the action, finds nothing to run.
    const Action action = _lastPayload->Action;
    _lastPayload.reset();
    if (action) ActionExtenstions::InvokeSafe(action);
  }
  if (_currentVideoPlayer) _currentVideoPlayer->GetObject().SetActive(false);
}

void VideoScreenView::OnDestroy() {
  if (_currentVideoPlayer && listening_) _currentVideoPlayer->loopPointReached -= finishedHandler_;
}

engine::Object& MakeVideoScreenView(engine::Object& parent) {
  engine::Object& root = layout::PopupRoot(parent, VideoScreen::kViewPath);
  root.GetComponent<uikit::Image>()->color = {0, 0, 0, 1};
  VideoScreenView& view = root.AddComponent<VideoScreenView>();
  view.IntroVideoPlayer = &MakeWidget(root, "IntroVideoPlayer").AddComponent<VideoPlayer>(kIntroClip);
  view.EndVideoPlayer = &MakeWidget(root, "EndVideoPlayer").AddComponent<VideoPlayer>(kEndClip);
  view.IntroVideoPlayer->GetObject().SetActive(false);
  view.EndVideoPlayer->GetObject().SetActive(false);
  view.CloseButton = &layout::IconButton(root, "CloseButton", {1, 0}, 80, art::kClose, {-60, 56});
  return root;
}

std::function<engine::Object&(engine::Object&)> VideoScreenViewTemplate(engine::Video* device) {
  // The device is captured as a plain pointer and must outlive the views made from this template.
  return [device](engine::Object& parent) -> engine::Object& {
    engine::Object& view = MakeVideoScreenView(parent);
    view.GetComponent<VideoScreenView>()->SetVideoDevice(device);
    return view;
  };
}

}  // namespace freerun::ui
