// The SDL2_mixer sound device, on SDL's dummy audio driver (no sound card needed): clips by name from the
// content's Sounds and Music folders, effects that end, music, pause, and names that are no clips.

#include "engine/sdl/sdl_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/log.h"

namespace freerun::engine {
namespace {

namespace fs = std::filesystem;

// A 16-bit mono PCM WAV of a quiet tone.
void WriteWav(const fs::path& path, double seconds) {
  constexpr std::uint32_t kRate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * kRate);
  std::ofstream out(path, std::ios::binary);
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
  };
  out << "RIFF";
  put(36 + samples * 2, 4);
  out << "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(kRate, 4), put(kRate * 2, 4), put(2, 2), put(16, 2);
  out << "data";
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    put(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.06))), 2);
  }
}

class SdlAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    root_ = fs::temp_directory_path() / ("freerun_sdl_audio_" + std::to_string(::getpid()));
    fs::create_directories(root_ / "Sounds");
    fs::create_directories(root_ / "Music");
    WriteWav(root_ / "Sounds" / "beep.wav", 0.1);
    WriteWav(root_ / "Music" / "tune.wav", 0.2);
    std::ofstream(root_ / "Sounds" / "broken.wav") << "no sound in here";
  }
  static void TearDownTestSuite() { fs::remove_all(root_); }

  void SetUp() override {
    std::string error;
    audio_ = SdlAudio::Open(root_, error);
    ASSERT_NE(audio_, nullptr) << error;
  }

  // Updates the device until `done` or a generous limit of real time; whether `done` came.
  template <class F>
  bool WaitFor(F&& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      audio_->Update(0.005);
    }
    return true;
  }

  static fs::path root_;
  std::unique_ptr<SdlAudio> audio_;
};

fs::path SdlAudioTest::root_;

TEST_F(SdlAudioTest, AnEffectPlaysToItsEndAndHandlesAreNotReused) {
  EXPECT_TRUE(audio_->LoadEffect("beep"));
  const SoundHandle first = audio_->PlayEffect("beep", 0.5f);
  ASSERT_NE(first, kNoSound);
  EXPECT_TRUE(audio_->IsPlaying(first));
  EXPECT_TRUE(WaitFor([&] { return !audio_->IsPlaying(first); }));
  // Likely on the same mixer channel, yet the old handle stays ended.
  const SoundHandle second = audio_->PlayEffect("beep");
  EXPECT_NE(second, first);
  EXPECT_FALSE(audio_->IsPlaying(first));
  audio_->StopEffect(second);
  EXPECT_FALSE(audio_->IsPlaying(second));
}

TEST_F(SdlAudioTest, NamesThatAreNoClipsPlayNothing) {
  LogCapture log;
  for (const char* name : {"nope", "", "../Sounds/beep", "Sounds/beep", "beep.wav/..", ".."}) {
    EXPECT_FALSE(audio_->LoadEffect(name)) << name;
    EXPECT_EQ(audio_->PlayEffect(name), kNoSound) << name;
    EXPECT_FALSE(audio_->PlayMusic(name)) << name;
  }
  EXPECT_EQ(log.Errors(), 0);  // missing is the caller's to report
  // A file that does not decode is logged once, however often it is asked for.
  EXPECT_FALSE(audio_->LoadEffect("broken"));
  EXPECT_EQ(audio_->PlayEffect("broken"), kNoSound);
  EXPECT_EQ(log.Count(LogLevel::Error, "broken.wav does not decode"), 1);
}

TEST_F(SdlAudioTest, PauseHoldsEffectsAndMusicAndNewSoundsWait) {
  const SoundHandle effect = audio_->PlayEffect("beep");
  ASSERT_TRUE(audio_->PlayMusic("tune", false));
  audio_->PauseAll();
  const SoundHandle startedWhilePaused = audio_->PlayEffect("beep");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // past both clips' length
  audio_->Update(0.4);
  EXPECT_TRUE(audio_->IsPlaying(effect));
  EXPECT_TRUE(audio_->IsPlaying(startedWhilePaused));
  EXPECT_TRUE(audio_->IsMusicPlaying());
  audio_->ResumeAll();
  EXPECT_TRUE(WaitFor([&] {
    return !audio_->IsPlaying(effect) && !audio_->IsPlaying(startedWhilePaused) && !audio_->IsMusicPlaying();
  }));
}

TEST_F(SdlAudioTest, MusicLoopsUntilStoppedOrReplaced) {
  ASSERT_TRUE(audio_->PlayMusic("tune", true));
  audio_->SetMusicVolume(0.3f);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // twice the track's length
  EXPECT_TRUE(audio_->IsMusicPlaying());
  EXPECT_FALSE(audio_->PlayMusic("nope"));  // replacing with a missing track leaves silence
  EXPECT_FALSE(audio_->IsMusicPlaying());
  ASSERT_TRUE(audio_->PlayMusic("tune"));
  audio_->StopMusic();
  EXPECT_FALSE(audio_->IsMusicPlaying());
}

TEST_F(SdlAudioTest, OneDeviceAtATime) {
  std::string error;
  EXPECT_EQ(SdlAudio::Open(root_, error), nullptr);
  EXPECT_FALSE(error.empty());
  audio_.reset();
  EXPECT_NE(SdlAudio::Open(root_, error), nullptr);
}

}  // namespace
}  // namespace freerun::engine
