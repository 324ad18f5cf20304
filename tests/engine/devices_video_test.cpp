/*
 * Runs clips on the headless video device, whose clock moves only with Update. Play takes a clip,
 * a time-out and a callback, and the callback receives one result: finished, timed out, failed or
 * stopped. The tests follow that result through each way a clip can end, including a callback that
 * starts another clip.
 */
#include "engine/headless/headless_video.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using namespace freerun::engine;

namespace {

// Collects the results a clip reports; a clip must report exactly once.
struct Results {
  std::vector<VideoResult> seen;
  // The callback keeps a pointer to this object, so a Results must stay in place for as long as
  // its clip can still report.
  VideoCallback Callback() {
    return [this](VideoResult r) { seen.push_back(r); };
  }
};

}  // namespace

TEST(DevicesVideo, ClipFinishesAfterItsDurationAndReportsOnce) {
  HeadlessVideo video;
  video.SetClipDuration("intro", 2.0);
  Results results;
  video.Play("intro", 10.0, results.Callback());
  EXPECT_TRUE(video.IsPlaying());
  EXPECT_TRUE(results.seen.empty()) << "never reported from within Play";

  video.Update(1.5);
  EXPECT_TRUE(results.seen.empty());
  // 1.5 + 0.5 reaches the duration of 2 exactly, and reaching it is enough.
  video.Update(0.5);
  EXPECT_EQ(results.seen, std::vector<VideoResult>{VideoResult::Finished});
  EXPECT_FALSE(video.IsPlaying());

  // Neither more time nor a Stop may report again once the clip is over.
  video.Update(1.0);
  video.Stop();
  EXPECT_EQ(results.seen.size(), 1u);
}

TEST(DevicesVideo, EndsByWhicheverComesFirstOfClipEndAndTimeOut) {
  struct Case {
    double duration;
    double timeout;
    VideoResult expected;
  };
  // When both limits fall together, as with 2 and 2, the clip counts as finished. A time-out of 0
  // means no limit, so the last clip runs its full 5 s.
  const Case cases[] = {
      {3.0, 1.0, VideoResult::TimedOut},
      {1.0, 3.0, VideoResult::Finished},
      {2.0, 2.0, VideoResult::Finished},
      {5.0, 0.0, VideoResult::Finished},  // no time-out
  };
  for (const Case& c : cases) {
    HeadlessVideo video;
    video.SetClipDuration("clip", c.duration);
    std::optional<VideoResult> result;
    double at = 0.0;
    video.Play("clip", c.timeout, [&](VideoResult r) { result = r; });
    // The bound of 10 s ends the loop if no result ever comes, and the ASSERT below then names the
    // case.
    while (!result && at < 10.0) {
      video.Update(0.5);
      at += 0.5;
    }
    ASSERT_TRUE(result) << c.duration << " / " << c.timeout;
    EXPECT_EQ(*result, c.expected) << c.duration << " / " << c.timeout;
    // Steps of 0.5 add up exactly in binary, so the end can be compared without a tolerance: the
    // first case must end at 1.0.
    EXPECT_DOUBLE_EQ(at, c.timeout > 0.0 ? std::min(c.duration, c.timeout) : c.duration);
  }
}

TEST(DevicesVideo, FailsOnDemand) {
  HeadlessVideo video;
  video.SetClipFails("broken");
  Results results;
  video.Play("broken", 5.0, results.Callback());
  EXPECT_TRUE(results.seen.empty());
  // An update of no time at all is enough: the failure waits for the next Update, not for the
  // clock.
  video.Update(0.0);
  EXPECT_EQ(results.seen, std::vector<VideoResult>{VideoResult::Failed});

  Results current;
  video.Play("fine", 5.0, current.Callback());
  // Unlike a clip set up to fail, this one reports within the call, without an Update.
  video.FailCurrent();
  EXPECT_EQ(current.seen, std::vector<VideoResult>{VideoResult::Failed});
  EXPECT_FALSE(video.IsPlaying());
}

TEST(DevicesVideo, StopAndReplacementReportStopped) {
  HeadlessVideo video;
  Results first;
  Results second;
  video.Play("intro", 0.0, first.Callback());
  // Starting a second clip ends the first, whose callback hears Stopped before Play returns.
  video.Play("end", 0.0, second.Callback());
  EXPECT_EQ(first.seen, std::vector<VideoResult>{VideoResult::Stopped});
  EXPECT_EQ(video.CurrentClip(), "end");

  video.Stop();
  EXPECT_EQ(second.seen, std::vector<VideoResult>{VideoResult::Stopped});
  EXPECT_EQ(video.PlayedClips(), (std::vector<std::string>{"intro", "end"}));
}

TEST(DevicesVideo, CallbackMayStartTheNextClip) {
  HeadlessVideo video;
  video.SetClipDuration("a", 1.0);
  video.SetClipDuration("b", 1.0);
  Results second;
  // The callback calls Play while Update is still running, so the device must be done with the old
  // clip before it reports; otherwise it would wipe out the new one.
  video.Play("a", 0.0, [&](VideoResult) { video.Play("b", 0.0, second.Callback()); });

  video.Update(1.0);
  EXPECT_EQ(video.CurrentClip(), "b");
  // The second that ended clip a is not charged to clip b, which needs a full second of its own.
  EXPECT_TRUE(second.seen.empty());
  video.Update(1.0);
  EXPECT_EQ(second.seen, std::vector<VideoResult>{VideoResult::Finished});
}
