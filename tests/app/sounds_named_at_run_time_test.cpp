// Sounds a level's scripts name at run time, played as the game plays them: through the game's level
// services and sound service on the SDL device (SDL's dummy driver). The device answers every name from the
// clips it found when it opened, a clip the game lacks is told through the level's own log, once for each
// action, and a level that names thousands of them in every step logs no more than its budget.

#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../level/moves_and_models.h"
#include "../triggers/action_bound_levels.h"
#include "character/animation/animation_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl/sdl_audio.h"
#include "foundation/content_limits.h"
#include "foundation/resources/resource_manager.h"
#include "level/play/level_main_controller.h"
#include "shell/play/sound_level_services.h"
#include "shell/services/sound_startup.h"
#include "shell/sound/sounds_manager.h"
#include "triggers/level/trigger_level.h"

namespace freerun {
namespace {

namespace levels = action_bound_levels;

class SoundsNamedAtRunTimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root_ = play_testing::MovesAndModelsRoot("run_time_sounds");
    fs::create_directories(root_ / "Sounds");
    fs::copy_file(fs::path(FREERUN_CONTENT_DIR) / "Sounds" / "step1.wav", root_ / "Sounds" / "step1.wav");
    std::ofstream(root_ / "LevelXmls" / "TRIG_PIECES.xml") << "<Root><Objects/><Sets/></Root>\n";
    savedRoot_ = ResourceManager::Root();
    ResourceManager::SetRoot(root_);
    ASSERT_TRUE(library_.Loader().Init());
    library_.LoadAllFrames();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    audio_ = engine::SdlAudio::Open(root_, error);
    ASSERT_NE(audio_, nullptr) << error;
    StartSoundService(*audio_);
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    engine_->Hooks().onFixedTick = [this] {
      if (level_) level_->Render();
    };
    scripting_ = std::make_unique<TriggerScripting>();
  }
  void TearDown() override {
    level_.reset();
    SoundsManager::Clear();
    engine_.reset();
    audio_.reset();
    ResourceManager::SetRoot(savedRoot_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

  // Plays `text` as a level for `steps` steps.
  void Play(const std::string& text, int steps) {
    std::ofstream(root_ / "LevelXmls" / "RUN_TIME_SOUNDS.xml") << text;
    services_.selection.locationFile = "RUN_TIME_SOUNDS.xml";
    level_ = LevelMainController::Init(services_, nullptr, 1, scripting_.get());
    ASSERT_TRUE(level_->IsBuilt());
    for (int i = 0; i < steps; ++i) {
      clock_->Advance(engine::GameTime::kFixedDeltaTime);
      engine_->RunFrame();
      audio_->Update(engine::GameTime::kFixedDeltaTime);
    }
  }
  std::size_t LoggedBytes() const {
    std::size_t bytes = 0;
    for (const engine::LogRecord& record : log_.Records()) bytes += record.text.size() + 1;
    return bytes;
  }

  std::filesystem::path root_;
  std::filesystem::path savedRoot_;
  AnimationLibrary library_;
  std::unique_ptr<engine::SdlAudio> audio_;
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<TriggerScripting> scripting_;
  SoundLevelServices services_;
  engine::LogCapture log_;
  std::unique_ptr<LevelMainController> level_;
};

TEST_F(SoundsNamedAtRunTimeTest, AClipTheGameDidNotFindAtItsStartIsToldOnceInTheLevelsLog) {
  // "late" is put in the sounds folder after the device opened: the device does not look for it.
  std::filesystem::copy_file(root_ / "Sounds" / "step1.wav", root_ / "Sounds" / "late.wav");
  const std::string known = runaway_levels::Zone(
      "Known", "",
      R"(<Loop Name="start"><Events><Enter/></Events><Actions><SetTimer Frames="1"/></Actions></Loop>)"
      R"(<Loop Name="tick"><Events><Timeout/></Events><Actions><SetTimer Frames="1"/>)"
      R"(<Sound Name="step1"/><Sound Name="late"/></Actions></Loop>)",
      runaway_levels::kOverTheRoof);
  Play(runaway_levels::Level("", "", {known}), 100);
  EXPECT_EQ(log_.CountAny("Trigger \"Known\" (RUN_TIME_SOUNDS.xml): Clip not find \"late\""), 1);
  EXPECT_EQ(log_.CountAny("late"), 1);
  EXPECT_FALSE(log_.Contains("step1"));
}

TEST_F(SoundsNamedAtRunTimeTest, ALevelThatNamesThousandsOfMissingClipsInEveryStepLogsWithinItsBudget) {
  Play(levels::SoundsOfRandomNamesBesideDoor(3, 900), 100);
  // The level's budget, its closing line and the music's line.
  EXPECT_LE(LoggedBytes(), static_cast<std::size_t>(content_limits::kLogBytes) + 512);
  EXPECT_GT(log_.CountAny(": Clip not find \""), 10);
  EXPECT_TRUE(log_.Contains("the rest of their lines are not logged"));
  // The sound service tells only the content's clips it lacks (the level's music, the moves' sounds).
  for (const engine::LogRecord& record : log_.Records()) {
    const std::string_view text = record.text;
    const bool random = text.starts_with("Clip not find ") && text.size() > 14 &&
                        std::isdigit(static_cast<unsigned char>(text[14]));
    EXPECT_FALSE(random) << text;
  }
}

}  // namespace
}  // namespace freerun
