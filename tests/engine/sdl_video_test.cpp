// The game's video device over the system's decoders: the content's own clips decode to timed pictures and a
// sound track, files that are no clips fail with the reason, and the device plays a clip by name at the pace
// of the time it is given, with its sound on the mixer's clip channel (SDL's dummy audio driver).

#include "engine/sdl/sdl_video.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

#include "engine/log.h"
#include "engine/sdl/clip_decoder.h"
#include "engine/sdl/sdl_audio.h"

namespace freerun::engine {
namespace {

namespace fs = std::filesystem;

const fs::path kContent = FREERUN_CONTENT_DIR;

TEST(ClipDecoder, TheIntroClipDecodesToTimedPicturesAndASoundTrack) {
  std::string error;
  std::unique_ptr<ClipDecoder> clip = ClipDecoder::Open(kContent / "Videos" / "intro.mp4", error);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_EQ(clip->Width(), 640);
  EXPECT_EQ(clip->Height(), 360);
  EXPECT_NEAR(clip->Duration(), 4.0, 0.1);
  int pictures = 0;
  double last = -1;
  std::uint64_t serial = 0;
  std::shared_ptr<VideoFrame> middle;
  while (std::optional<ClipDecoder::Picture> picture = clip->NextPicture()) {
    EXPECT_GT(picture->time, last) << "in order of time";
    EXPECT_GT(picture->frame->serial, serial);
    last = picture->time;
    serial = picture->frame->serial;
    ASSERT_EQ(picture->frame->rgba.size(), 640u * 360u * 4u);
    if (pictures == 48) middle = picture->frame;
    ++pictures;
  }
  EXPECT_TRUE(clip->Ended());
  EXPECT_EQ(pictures, 96) << "4 s at 24 pictures a second";
  EXPECT_NEAR(last, 95.0 / 24, 0.01);
  ASSERT_NE(middle, nullptr);
  // The dusk sky: violet at the top, warm toward the horizon.
  const std::uint8_t* top = &middle->rgba[(10 * 640 + 20) * 4];
  const std::uint8_t* low = &middle->rgba[(120 * 640 + 620) * 4];
  EXPECT_GT(top[2], top[1]) << "violet: more blue than green";
  EXPECT_GT(low[0], top[0] + 40) << "warmer lower down";
  EXPECT_EQ(top[3], 255);

  const std::optional<ClipSound> sound = ClipDecoder::ReadSound(kContent / "Videos" / "intro.mp4", 44100, 2, error);
  ASSERT_TRUE(sound) << error;
  EXPECT_EQ(sound->rate, 44100);
  EXPECT_EQ(sound->channels, 2);
  EXPECT_NEAR(sound->Seconds(), 4.0, 0.1);
  int loud = 0;
  for (const std::int16_t sample : sound->samples) loud += std::abs(sample) > 1000;
  EXPECT_GT(loud, 10000) << "music, not silence";
}

TEST(ClipDecoder, FilesThatAreNoClipsFailWithTheReason) {
  const fs::path folder = fs::temp_directory_path() / ("freerun_clips_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::ofstream(folder / "text.mp4") << "no pictures in here";
  {
    // Only the first 20 kB of a real clip: its header promises more than is there.
    std::ifstream in(kContent / "Videos" / "end.mp4", std::ios::binary);
    std::vector<char> bytes(20000);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(folder / "cut.mp4", std::ios::binary).write(bytes.data(), in.gcount());
  }
  for (const char* name : {"missing.mp4", "text.mp4"}) {
    std::string error;
    EXPECT_EQ(ClipDecoder::Open(folder / name, error), nullptr) << name;
    EXPECT_NE(error.find(name), std::string::npos) << error;
  }
  // A cut clip opens or not, but never decodes past what is there nor crashes.
  std::string error;
  if (std::unique_ptr<ClipDecoder> cut = ClipDecoder::Open(folder / "cut.mp4", error)) {
    int pictures = 0;
    while (cut->NextPicture() && pictures < 1000) ++pictures;
    EXPECT_LT(pictures, 120);
  }
  fs::remove_all(folder);
}

class SdlVideoTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }

  // Runs the device in steps of `step` seconds until the clip ends or `limit` seconds pass; the result.
  std::optional<VideoResult> PlayFor(SdlVideo& video, double limit, double step = 1.0 / 30) {
    for (double t = 0; t < limit && !result_; t += step) video.Update(step);
    return result_;
  }
  VideoCallback Record() {
    return [this](VideoResult r) {
      EXPECT_FALSE(result_) << "a clip reports once";
      result_ = r;
    };
  }
  std::optional<VideoResult> result_;
};

TEST_F(SdlVideoTest, AClipPlaysAtThePaceOfTheTimeGivenAndFinishesWithItsSoundOnTheClipChannel) {
  std::string error;
  std::unique_ptr<SdlAudio> audio = SdlAudio::Open(kContent, error);
  ASSERT_NE(audio, nullptr) << error;
  SdlVideo video(kContent, audio.get());
  video.Play("end", 0, Record());
  EXPECT_TRUE(video.IsPlaying());
  EXPECT_FALSE(result_) << "never reported from within Play";
  EXPECT_TRUE(audio->IsClipSoundPlaying());
  EXPECT_EQ(video.CurrentFrame(), nullptr) << "no picture before time passes";
  video.Update(0.01);
  const std::shared_ptr<const VideoFrame> first = video.CurrentFrame();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->width, 640);
  video.Update(0.5);
  ASSERT_NE(video.CurrentFrame(), nullptr);
  EXPECT_GE(video.CurrentFrame()->serial, first->serial + 11) << "half a second: twelve pictures on";
  // Effects never take the clip's channel.
  for (int i = 0; i < 40; ++i) audio->PlayEffect("ui_click");
  EXPECT_TRUE(audio->IsClipSoundPlaying());
  EXPECT_EQ(PlayFor(video, 4.4), std::nullopt) << "still playing before its 5 s";
  EXPECT_EQ(PlayFor(video, 0.7), VideoResult::Finished);
  EXPECT_FALSE(video.IsPlaying());
  EXPECT_EQ(video.CurrentFrame(), nullptr);
  EXPECT_FALSE(audio->IsClipSoundPlaying());
}

TEST_F(SdlVideoTest, StopTimeOutsAndClipsThatCannotPlayEachReportOnce) {
  SdlVideo video(kContent, nullptr);
  video.Play("intro", 0, Record());
  video.Update(0.1);
  video.Stop();
  EXPECT_EQ(result_, VideoResult::Stopped);
  video.Stop();

  result_.reset();
  video.Play("intro", 1.0, Record());
  EXPECT_EQ(PlayFor(video, 2.0), VideoResult::TimedOut);

  LogCapture log;
  for (const char* name : {"nope", "../Videos/intro", "Videos/intro", ""}) {
    SCOPED_TRACE(name);
    result_.reset();
    EXPECT_EQ(video.FindClip(name), std::nullopt);
    video.Play(name, 0, Record());
    EXPECT_FALSE(result_) << "reported at the next Update, not within Play";
    video.Update(0.01);
    EXPECT_EQ(result_, VideoResult::Failed);
  }
  EXPECT_EQ(log.Errors(), 4);

  // A new clip in place of one playing: the old one reports Stopped first.
  std::vector<VideoResult> results;
  video.Play("intro", 0, [&](VideoResult r) { results.push_back(r); });
  video.Play("end", 0, [&](VideoResult r) { results.push_back(r); });
  EXPECT_EQ(results, std::vector<VideoResult>{VideoResult::Stopped});
  EXPECT_EQ(video.FindClip("end"), kContent / "Videos" / "end.mp4");
}

}  // namespace
}  // namespace freerun::engine
