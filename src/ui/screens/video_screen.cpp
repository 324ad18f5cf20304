#include "ui/screens/video_screen.h"

#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/sequence_runner.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

void VideoScreenView::Init(VideoScreen&) {
  CloseButton->onClick += [this] { StopVideo(); };
}

void VideoScreenView::PreShow(const VideoScreenPayloadData& payload) {
  clip_.Stop();
  action_ = payload.Action;
  playing_ = true;
  // On the persistent host: the clip's time runs while the show's fade covers the screen.
  clip_ = SequenceRunner::Run(Clip());
}

engine::Sequence VideoScreenView::Clip() {
  co_await engine::WaitRealSeconds(kClipSeconds);
  Finish();
}

void VideoScreenView::StopVideo() {
  clip_.Stop();
  Finish();
}

void VideoScreenView::Finish() {
  if (!playing_) return;
  playing_ = false;
  const Action action = action_;
  if (action) action();
}

engine::Object& MakeVideoScreenView(engine::Object& parent) {
  engine::Object& root = MakeWidget(parent, VideoScreen::kViewPath);
  root.AddComponent<uikit::Image>().color = {0.02f, 0.015f, 0.04f, 1};
  VideoScreenView& view = root.AddComponent<VideoScreenView>();
  uikit::Label& name = layout::Caption(root, "Title", {0.5f, 0.5f}, {900, 160}, 110);
  name.text = "FREERUN";
  name.color = art::kTitle;
  engine::Object& close = MakeWidget(root, "CloseButton");
  close.AddComponent<uikit::Image>().color = {0, 0, 0, 0};
  view.CloseButton = &close.AddComponent<uikit::Button>();
  return root;
}

}  // namespace freerun::ui
