// The video screen over the headless video device: which clip plays, its picture on screen, and the caller's
// action once per showing whichever way the clip stops.

#include <gtest/gtest.h>

#include <variant>

#include "engine/headless/headless_renderer.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/screens/video_screen.h"
#include "play_screens_support.h"

namespace freerun::ui {
namespace {

// Sets clip lengths or failures on the video device, shows the screen through the screen manager
// and then lets time run, checking the active player and how often the action has run. ShowClip
// hands the screen a callback that increments the fixture's actions counter, so showings within
// one test share that count. A clip's length or failure is set before the showing, because
// playback starts inside Show. The last test bypasses ShowClip to pass a null action and inspects
// recorded draw calls instead.
class VideoScreenTest : public play_testing::PlayScreensTest {
 protected:
  void ShowClip(VideoType type) {
    manager_->Show<VideoScreen, VideoScreenPayloadData>(VideoScreenPayloadData(type, [this] { ++actions; }), true,
                                                        false);
  }
  bool PlayerShown(const VideoPlayer* player) const { return player->GetObject().ActiveSelf(); }
  int actions = 0;
};

TEST_F(VideoScreenTest, EachTypePlaysItsClipThenTheActionRunsOnceAndThePlayerHides) {
  video_.SetClipDuration(kIntroClip, 1.5);
  video_.SetClipDuration(kEndClip, 0.5);
  for (const VideoType type : {VideoType::Intro, VideoType::End}) {
    const bool intro = type == VideoType::Intro;
    SCOPED_TRACE(intro ? "intro" : "end");
    actions = 0;
    ShowClip(type);
    EXPECT_EQ(video_.CurrentClip(), intro ? kIntroClip : kEndClip) << "started with the showing, under the fade";
    VideoPlayer* player = VideoView().CurrentVideoPlayer();
    EXPECT_EQ(player, intro ? VideoView().IntroVideoPlayer : VideoView().EndVideoPlayer);
    EXPECT_TRUE(PlayerShown(player));
    EXPECT_FALSE(PlayerShown(intro ? VideoView().EndVideoPlayer : VideoView().IntroVideoPlayer));
    // Stops one frame short of the clip's end, where the action must not have run yet; the two
    // frames after it cross the end. For the intro that is 1.5 s less one frame, then 1.5 s plus
    // one frame.
    Seconds((intro ? 1.5 : 0.5) - kFrame);
    EXPECT_EQ(actions, 0);
    Seconds(2 * kFrame);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(PlayerShown(player));
    EXPECT_FALSE(video_.IsPlaying());
    // Long enough for a repeated end report to show up as a second action.
    Seconds(2.0);
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(Shown<VideoScreen>()) << "what comes next is the action's to show";
  }
  EXPECT_EQ(log_.Errors(), 0);
}

TEST_F(VideoScreenTest, CloseSkipsTheClipAndTheActionRunsOncePerShowingWhicheverWayItStops) {
  video_.SetClipDuration(kEndClip, 2.0);
  ShowClip(VideoType::End);
  Seconds(0.85);  // the fade in and out takes every touch until then
  Tap(*VideoView().CloseButton);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(video_.IsPlaying());
  EXPECT_FALSE(PlayerShown(VideoView().EndVideoPlayer));
  // Click is called on the button directly, so this second close reaches its handler without
  // depending on touch input.
  VideoView().CloseButton->Click();
  // Together with the 0.85 s before the tap this passes the 2 s at which the skipped clip would
  // have ended.
  Seconds(2.5);
  EXPECT_EQ(actions, 1) << "neither a second close nor the clip's old end runs it again";

  // Shown again, it plays to its end: the action runs once more.
  ShowClip(VideoType::End);
  Seconds(2.25);
  EXPECT_EQ(actions, 2);
  VideoView().CloseButton->Click();
  EXPECT_EQ(actions, 2);
}

TEST_F(VideoScreenTest, TheBackKeyDoesNotInterruptAClipAndAClipThatCannotPlayGoesOnAtOnce) {
  video_.SetClipDuration(kIntroClip, 1.0);
  ShowClip(VideoType::Intro);
  Seconds(0.5);
  Escape();
  EXPECT_TRUE(video_.IsPlaying());
  EXPECT_EQ(actions, 0);

  actions = 0;
  video_.SetClipFails(kEndClip);
  // Replaces the intro halfway through its 1 s, so the interrupted showing still has an action
  // that has not run.
  ShowClip(VideoType::End);
  EXPECT_EQ(actions, 0) << "the intro that gave way to it does not run the new showing's action";
  // The failure is not reported inside Show; the action is due within the next two frames.
  Frames(2);
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(PlayerShown(VideoView().EndVideoPlayer));
}

TEST_F(VideoScreenTest, TheClipsPictureIsDrawnAsLargeAsFitsAndCentredWhileItPlays) {
  engine::HeadlessRenderer renderer;
  renderer.SetViewport({1280, 720});
  // Returns the last video draw of the frame, or null if there is none. The pointer refers into
  // the renderer's recorded frame, so read it before drawing again.
  const auto draw = [&] {
    renderer.BeginFrame();
    UiRoot::Instance()->Draw(renderer);
    renderer.EndFrame();
    const engine::VideoDraw* found = nullptr;
    for (const engine::DrawCall& call : renderer.LastFrame()) {
      if (const auto* video = std::get_if<engine::VideoDraw>(&call.command)) found = video;
    }
    return found;
  };
  video_.SetClipDuration(kIntroClip, 1.0);
  manager_->Show<VideoScreen, VideoScreenPayloadData>(VideoScreenPayloadData(VideoType::Intro, nullptr), false, false);
  Frame();
  const engine::VideoDraw* picture = draw();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->frame, nullptr);
  // The headless clip's picture is one square pixel: a 720 x 720 square in the middle of the screen.
  EXPECT_NEAR(picture->min.x, 280, 0.5);
  // The spare width is split evenly: (1280 - 720) / 2 = 280 on the left, and 280 + 720 = 1000 on
  // the right.
  EXPECT_NEAR(picture->max.x, 1000, 0.5);
  EXPECT_NEAR(picture->min.y, 0, 0.5);
  EXPECT_NEAR(picture->max.y, 720, 0.5);
  // Copied out before the next draw records another frame in the same renderer.
  const std::uint64_t first = picture->frame->serial;
  Frame();
  EXPECT_GT(draw()->frame->serial, first) << "each picture is a new one";
  Seconds(1.0);
  EXPECT_EQ(draw(), nullptr) << "nothing once the clip has ended";
}

}  // namespace
}  // namespace freerun::ui
