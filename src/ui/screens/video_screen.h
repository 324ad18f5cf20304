#pragma once
// STAND-IN for the video screen until the clip player is built: instead of playing the intro or the end
// clip it shows the game's name on a dark screen for kClipSeconds of real time (a tap cuts it short), then
// runs the payload's action once, as the finished clip would. Replace these two files with the real
// screen when it lands.

#include "engine/object.h"
#include "engine/sequence.h"
#include "ui/framework/screen.h"

namespace freerun::uikit {
class Button;
}

namespace freerun::ui {

class VideoScreen : public Screen {
 public:
  static constexpr const char* kViewPath = "VideoScreenView";
  using Screen::Screen;
};

class VideoScreenView : public ScreenView<VideoScreen, VideoScreenPayloadData> {
 public:
  static constexpr double kClipSeconds = 2.0;

  void Init(VideoScreen& screen) override;
  void PreShow(const VideoScreenPayloadData& payload) override;
  // The back key does not cut a clip short.
  void Back() override {}

  uikit::Button* CloseButton = nullptr;

 private:
  engine::Sequence Clip();
  // The close button: the clip stops and ends.
  void StopVideo();
  // Ends the clip once: the action runs.
  void Finish();

  engine::SequenceHandle clip_;
  Action action_;
  bool playing_ = false;
};

engine::Object& MakeVideoScreenView(engine::Object& parent);

}  // namespace freerun::ui
