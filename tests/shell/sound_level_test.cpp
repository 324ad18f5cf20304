// The first level played with its sounds going to the sound service: the level music, and the moves' sounds
// at the volume the runner's distance from the camera gives, on the headless device and on the SDL device
// over SDL's dummy driver.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "character/animation/animation_library.h"
#include "character/input/key_variables.h"
#include "engine/engine.h"
#include "engine/headless/headless_audio.h"
#include "engine/log.h"
#include "engine/sdl/sdl_audio.h"
#include "foundation/resources/resource_manager.h"
#include "level/play/level_main_controller.h"
#include "shell/play/sound_level_services.h"
#include "shell/services/sound_startup.h"
#include "shell/sound/sounds_manager.h"

namespace freerun {
namespace {

// Keeps the volume each one-shot was asked with.
class WatchedServices : public SoundLevelServices {
 public:
  void PlaySoundOnce(std::string_view name, float volume) override {
    volumes.push_back(volume);
    SoundLevelServices::PlaySoundOnce(name, volume);
  }
  std::vector<float> volumes;
};

class SoundLevelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The level's images are not part of this test.
    log_ = std::make_unique<engine::LogCapture>();
    savedRoot_ = ResourceManager::Root();
    ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
    ASSERT_TRUE(library_.Loader().Init());
    library_.LoadAllFrames();
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    engine_->Hooks().onFixedTick = [this] {
      if (!level_) return;
      // The key script that carries the runner over the first gaps.
      if (step_ == 120 || step_ == 232) level_->KeysVariables(KeyVariables(Key::Up));
      level_->Render();
      ++step_;
    };
  }
  void TearDown() override {
    level_.reset();
    SoundsManager::Clear();
    engine_.reset();
    ResourceManager::SetRoot(savedRoot_);
  }

  // Plays the first level for `steps` fixed steps, updating `audio` after each frame.
  void Play(engine::Audio& audio, int steps) {
    services_.selection.locationFile = "DOWNTOWN_STORY_01.xml";
    level_ = LevelMainController::Init(services_, nullptr, 1);
    ASSERT_NE(level_, nullptr);
    for (int i = 0; i < steps; ++i) {
      clock_->Advance(engine::GameTime::kFixedDeltaTime);
      engine_->RunFrame();
      audio.Update(engine::GameTime::kFixedDeltaTime);
    }
  }

  std::unique_ptr<engine::LogCapture> log_;
  AnimationLibrary library_;
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  WatchedServices services_;
  std::unique_ptr<LevelMainController> level_;
  int step_ = 0;
  std::filesystem::path savedRoot_;
};

TEST_F(SoundLevelTest, TheLevelMusicLoopsAndMoveSoundsFadeWithDistance) {
  engine::HeadlessAudio audio;
  StartSoundService(audio);
  Play(audio, 300);
  EXPECT_EQ(audio.MusicName(), "music_dinamic");
  EXPECT_TRUE(audio.MusicLooping());

  // Every one-shot reached the device at the volume the move gave it; the coins' pickup sound plays as a
  // sequence beside them.
  EXPECT_NE(std::find(services_.sounds.begin(), services_.sounds.end(), "bonus_pickup"), services_.sounds.end());
  std::vector<float> deviceVolumes;
  std::vector<std::string> names;
  for (const engine::PlayedEffect& effect : audio.PlayedEffects()) {
    if (effect.name == "bonus_pickup") continue;
    deviceVolumes.push_back(effect.volume);
    names.push_back(effect.name);
  }
  EXPECT_EQ(names, services_.soundsOnce);
  ASSERT_GE(services_.volumes.size(), 6u);
  EXPECT_EQ(deviceVolumes, services_.volumes);
  const auto played = [&](std::string_view prefix) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.starts_with(prefix); });
  };
  EXPECT_TRUE(played("step"));
  EXPECT_TRUE(played("m_jump"));
  EXPECT_TRUE(played("landing_light"));
  // The camera of a level without its start trigger stays where it started, so the runner's footfalls fade
  // as it runs away.
  EXPECT_FLOAT_EQ(deviceVolumes.front(), 1.0f);
  EXPECT_LT(deviceVolumes.back(), deviceVolumes.front());
}

TEST_F(SoundLevelTest, OnTheSdlDeviceEveryClipTheLevelNamesExists) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<engine::SdlAudio> audio = engine::SdlAudio::Open(FREERUN_CONTENT_DIR, error);
  ASSERT_NE(audio, nullptr) << error;
  StartSoundService(*audio);
  engine::LogCapture log;
  Play(*audio, 300);
  EXPECT_TRUE(audio->IsMusicPlaying());
  EXPECT_FALSE(log.Contains("Clip not find"));
  EXPECT_FALSE(log.Contains("does not decode"));
  EXPECT_GE(services_.soundsOnce.size(), 6u);
  SoundsManager::Clear();
}

}  // namespace
}  // namespace freerun
