// The sound service over the headless audio device: sequences and one-shots on the effect source, music,
// the three separate states of volume, mute and pause, missing clips, and the options that drive it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/headless_audio.h"
#include "engine/headless/headless_locale.h"
#include "engine/log.h"
#include "shell/localization/localization_manager.h"
#include "shell/services/shell_service_hooks.h"
#include "shell/services/sound_startup.h"
#include "shell/sound/sounds_manager.h"
#include "shell_test_support.h"

namespace freerun::shell_testing {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    audio_.SetClipDuration("step1", 3 * kFrame);
    audio_.SetClipDuration("step2", 3 * kFrame);
    audio_.SetClipDuration("ui_click", 2 * kFrame);
    audio_.SetClipDuration("menu", 10 * kFrame);
    sounds_ = SoundsManager::Init(audio_);
    ASSERT_NE(sounds_, nullptr);
  }
  void TearDown() override {
    SoundsManager::Clear();
    engine_.reset();
  }

  // One frame as the game runs it: the engine's frame, then the device retires what ended in it.
  void Frame() {
    clock_->Advance(kFrame);
    engine_->RunFrame();
    audio_.Update(kFrame);
  }
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const engine::PlayedEffect& effect : audio_.PlayedEffects()) names.push_back(effect.name);
    return names;
  }
  // The frame (counted from 1) in which each effect started, while running `frames` frames.
  std::vector<int> StartFrames(int frames) {
    std::vector<int> starts;
    for (int frame = 1; frame <= frames; ++frame) {
      const std::size_t before = audio_.PlayedEffects().size();
      Frame();
      for (std::size_t i = before; i < audio_.PlayedEffects().size(); ++i) starts.push_back(frame);
    }
    return starts;
  }

  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  engine::HeadlessAudio audio_;
  SoundsManager* sounds_ = nullptr;
};

TEST_F(SoundTest, ASequencePlaysEachClipTheFrameAfterThePreviousEnds) {
  sounds_->PlaySounds(std::vector<std::string>{"step1", "step2", "ui_click"});
  EXPECT_EQ(Played(), std::vector<std::string>{"step1"});  // the first clip starts at once
  // step1 lasts 3 frames, so it ends in frame 3 and step2 starts in frame 4; step2 ends in 6, the click
  // starts in 7.
  EXPECT_EQ(StartFrames(10), (std::vector<int>{4, 7}));
  EXPECT_EQ(Played(), (std::vector<std::string>{"step1", "step2", "ui_click"}));
  EXPECT_EQ(engine_->Sequences().RunningCount(), 0u);
}

TEST_F(SoundTest, AOneShotOverlaysTheSequenceWithoutInterruptingIt) {
  sounds_->PlaySounds(std::vector<std::string>{"step1", "step2"});
  const engine::SoundHandle sequenceClip = audio_.PlayedEffects()[0].handle;
  Frame();
  sounds_->PlaySoundsOnce("ui_click", 0.4f);
  EXPECT_TRUE(audio_.IsPlaying(sequenceClip));
  EXPECT_EQ(audio_.PlayingEffectCount(), 2u);
  EXPECT_FLOAT_EQ(audio_.PlayedEffects()[1].volume, 0.4f);
  // The sequence goes on as if the one-shot were not there.
  EXPECT_EQ(StartFrames(4), (std::vector<int>{3}));
  EXPECT_EQ(Played(), (std::vector<std::string>{"step1", "ui_click", "step2"}));
}

TEST_F(SoundTest, ALaterSequenceTakesTheSourceOverAndBothGoOn) {
  sounds_->PlaySounds(std::vector<std::string>{"step1", "step2"});
  const engine::SoundHandle first = audio_.PlayedEffects()[0].handle;
  Frame();
  sounds_->PlaySounds({SoundType::ui_click, SoundType::step2});
  EXPECT_FALSE(audio_.IsPlaying(first));  // the new clip replaced it
  // The click ends in the second frame from here. In the third both sequences find the source silent: the
  // earlier one goes on first and starts its step2, so the later one finds the source busy again and goes on
  // only when that step2 has ended.
  EXPECT_EQ(StartFrames(8), (std::vector<int>{3, 6}));
  EXPECT_EQ(Played(), (std::vector<std::string>{"step1", "ui_click", "step2", "step2"}));
  EXPECT_EQ(audio_.PlayingEffectCount(), 0u);
}

TEST_F(SoundTest, MissingClipsPlayNothingTheSequenceGoesOnAndAOneShotOrMusicIsLoggedOnce) {
  audio_.SetClipMissing("nope");
  audio_.SetClipMissing("no_music");
  engine::LogCapture log;
  sounds_->PlaySounds(std::vector<std::string>{"nope", "step1"});
  EXPECT_EQ(Played(), std::vector<std::string>{"step1"});  // at once, in the same step
  sounds_->PlaySoundsOnce("nope", 1);
  sounds_->PlaySounds(std::vector<std::string>{"nope"});
  sounds_->PlayBackground("no_music", true);
  sounds_->PlayBackground("no_music", false);
  EXPECT_FALSE(audio_.IsMusicPlaying());
  sounds_->PlayBackground("", true);  // a level without music: silence, nothing to report
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Clip not find nope"), 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Error, "Clip not find Music/no_music"), 1);
  EXPECT_EQ(log.Errors(), 2);
}

TEST_F(SoundTest, ASoundPlayedInEveryFrameHoldsNoSequenceAndAMissingOneIsSkippedSilently) {
  // A level's sound action in every step, while each clip lasts three frames: each takes the source over
  // at once, and nothing waits for it to end.
  audio_.SetClipMissing("nope");
  engine::LogCapture log;
  for (int frame = 0; frame < 30; ++frame) {
    sounds_->PlaySounds(std::vector<std::string>{frame % 2 == 0 ? "step1" : "nope"});
    EXPECT_EQ(engine_->Sequences().RunningCount(), 0u) << "frame " << frame;
    Frame();
  }
  EXPECT_EQ(Played().size(), 15u);
  EXPECT_EQ(log.Errors(), 0) << "a level tells the clips it lacks through its own log";
}

TEST_F(SoundTest, MusicLoopsOrPlaysOnceAndReplacesTheTrackBefore) {
  sounds_->PlayBackground(MusicType::music_pk);
  EXPECT_EQ(audio_.MusicName(), "music_pk");
  EXPECT_TRUE(audio_.MusicLooping());
  sounds_->PlayBackground("menu", false);
  EXPECT_EQ(audio_.MusicName(), "menu");
  EXPECT_FALSE(audio_.MusicLooping());
  for (int i = 0; i < 9; ++i) Frame();
  EXPECT_TRUE(audio_.IsMusicPlaying());
  Frame();
  EXPECT_FALSE(audio_.IsMusicPlaying());  // played once, to its end
  sounds_->PlayBackground(MusicType::menu);
  sounds_->StopBackground();
  EXPECT_FALSE(audio_.IsMusicPlaying());
}

TEST_F(SoundTest, VolumeMuteAndPauseAreSeparateStates) {
  sounds_->PlayBackground(MusicType::menu);
  sounds_->SetMusicLevel(0.6f);
  sounds_->SetSoundLevel(0.3f);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.6f);
  EXPECT_FLOAT_EQ(audio_.EffectsVolume(), 0.3f);

  // Muting keeps the level and the music playing.
  sounds_->SetMusicPause(false);
  EXPECT_TRUE(sounds_->MusicMuted());
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0);
  EXPECT_FLOAT_EQ(sounds_->MusicLevel(), 0.6f);
  EXPECT_EQ(audio_.MusicName(), "menu");
  // A level set while muted waits for the unmute.
  sounds_->SetMusicLevel(0.8f);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0);
  // Pausing touches neither.
  sounds_->PauseAll(true);
  EXPECT_TRUE(audio_.IsPaused());
  sounds_->SetMusicPause(true);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.8f);
  EXPECT_TRUE(audio_.IsPaused());
  sounds_->PauseAll(false);
  EXPECT_FALSE(audio_.IsPaused());
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.8f);
  // The effect source's mute is its own.
  sounds_->SetSoundsPause(false);
  EXPECT_FLOAT_EQ(audio_.EffectsVolume(), 0);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.8f);
  sounds_->SetSoundsPause(true);
  EXPECT_FLOAT_EQ(audio_.EffectsVolume(), 0.3f);
}

TEST_F(SoundTest, PauseAllHoldsBothSourcesAndTheSequenceWaits) {
  sounds_->PlayBackground("menu", false);
  sounds_->PlaySounds(std::vector<std::string>{"step1", "step2"});
  sounds_->PauseAll(true);
  EXPECT_EQ(StartFrames(20), std::vector<int>{});  // step1 never ends while held
  EXPECT_TRUE(audio_.IsMusicPlaying());
  EXPECT_EQ(audio_.PlayingEffectCount(), 1u);
  sounds_->PauseAll(false);
  EXPECT_EQ(StartFrames(4), (std::vector<int>{4}));
}

TEST(SoundTypes, NamesFollowTheNumbering) {
  const std::pair<SoundType, const char*> cases[] = {
      {SoundType::birds1, "birds1"},           {SoundType::bodyfall1, "bodyfall1"},
      {SoundType::enemy_charge, "enemy_charge"}, {SoundType::enemy_discharge, "enemy_discharge"},
      {SoundType::trick_activate, "trick_activate"}, {SoundType::ui_click, "ui_click"},
      {SoundType::wall_feet_slide, "wall_feet_slide"},
  };
  for (const auto& [type, name] : cases) EXPECT_EQ(ClipName(type), name);
  EXPECT_EQ(static_cast<int>(SoundType::ui_click), 69);
  EXPECT_EQ(static_cast<int>(SoundType::wall_feet_slide), 74);
  EXPECT_EQ(ClipName(MusicType::music_dinamic), "music_dinamic");
}

TEST(SoundWithoutEngine, ASequenceWithoutAFrameLoopPlaysItsFirstClip) {
  engine::HeadlessAudio audio;
  SoundsManager* sounds = SoundsManager::Init(audio);
  sounds->PlaySounds(std::vector<std::string>{"step1", "step2"});
  ASSERT_EQ(audio.PlayedEffects().size(), 1u);
  EXPECT_EQ(audio.PlayedEffects()[0].name, "step1");
  SoundsManager::Clear();
}

// --- The options drive the service --------------------------------------------------------------

class SoundOptionsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    engine_ = std::make_unique<engine::Engine>(std::make_unique<engine::ManualClock>());
  }
  void TearDown() override {
    UserDataManager::Clear();
    SoundsManager::Clear();
    LocalizationManager::Clear();
    engine_.reset();
    ShellTest::TearDown();
  }
  // A start as the game makes it: the localization, then the save over the service hooks.
  UserDataManager& StartWithServices() {
    LocalizationManager::Init();
    UserDataManager* manager = UserDataManager::Init(UserDataSettings{data_, {}, &services_});
    EXPECT_NE(manager, nullptr);
    return *manager;
  }
  void StoreOptions(const Json& options) {
    Json document = {{"V", 1}, {"Options", options}};
    WriteSave(document);
  }

  std::unique_ptr<engine::Engine> engine_;
  engine::HeadlessAudio audio_;
  engine::HeadlessLocale locale_;
  ShellServiceHooks services_{&audio_, &locale_};
};

TEST_F(SoundOptionsTest, StoredSwitchesAreAppliedAtStartAndTogglesApplyTheLevelAtOnce) {
  StoreOptions({{"SoundLevel", 0.5}, {"MusicLevel", 0}, {"LastUsedSetMusicValue", 0.7}, {"Music", false}});
  UserDataManager& userData = StartWithServices();
  ASSERT_TRUE(SoundsManager::IsInited());  // the options made it, over the device
  EXPECT_FLOAT_EQ(audio_.EffectsVolume(), 0.5f);
  EXPECT_TRUE(SoundsManager::Instance()->MusicMuted());
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0);

  userData.Options().ToggleMusic();  // music back on at the level last set, heard at once
  EXPECT_FALSE(SoundsManager::Instance()->MusicMuted());
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 0.7f);
  userData.Options().ToggleSound();  // effects off
  EXPECT_TRUE(SoundsManager::Instance()->SoundsMuted());
  EXPECT_FLOAT_EQ(audio_.EffectsVolume(), 0);
  EXPECT_FLOAT_EQ(SoundsManager::Instance()->MusicLevel(), 0.7f);
}

TEST_F(SoundOptionsTest, TheStoredLanguageOrTheDevicesIsSelected) {
  ResourceManager::SetRoot(kShellData / "localization");
  locale_.SetPreferredLanguages({"ru-RU"});
  StartWithServices();
  EXPECT_EQ(LocalizationManager::Instance()->CurrentLocale()->index, "rus");
  UserDataManager::Clear();
  LocalizationManager::Clear();

  StoreOptions({{"Locale", "ger"}});
  StartWithServices();
  EXPECT_EQ(LocalizationManager::Instance()->CurrentLocale()->index, "ger");
}

TEST_F(SoundOptionsTest, TheStartEntryAppliesTheSavesOptions) {
  StoreOptions({{"SoundLevel", 0.25}, {"Sound", false}});
  UserDataManager::Init(UserDataSettings{data_, {}, nullptr});  // a save without services
  SoundsManager& sounds = StartSoundService(audio_);
  EXPECT_FLOAT_EQ(sounds.SoundLevel(), 0.25f);
  EXPECT_TRUE(sounds.SoundsMuted());
  EXPECT_FLOAT_EQ(audio_.EffectsVolume(), 0);
  EXPECT_EQ(&StartSoundService(audio_), &sounds);  // made once
}

TEST_F(SoundOptionsTest, WithoutASaveTheStartEntryPlaysAtFullVolume) {
  SoundsManager& sounds = StartSoundService(audio_);
  EXPECT_FLOAT_EQ(audio_.EffectsVolume(), 1);
  EXPECT_FLOAT_EQ(audio_.MusicVolume(), 1);
  EXPECT_FALSE(sounds.SoundsMuted());
  EXPECT_FALSE(sounds.MusicMuted());
}

}  // namespace
}  // namespace freerun::shell_testing
