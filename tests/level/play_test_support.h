#pragma once
// Fixtures for the running-level tests: a content root made of the game's moves and models plus the test
// levels of tests/data/play (and the game's own levels), an engine on a manual clock, and headless services.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "character/animation/animation_library.h"
#include "character/input/keyboard_controller.h"
#include "character/input/touch_controller.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_scene_controller.h"
#include "level/play/level_services.h"
#include "moves_and_models.h"

namespace freerun::play_testing {

// The first level played by the tests' own keys: a jump in the middle of each of the five gaps' windows, the
// last from the ferry's deck (content-src/levels/README.md's table of key windows), and the step by which
// that script has the runner halfway along the finish roof. Kept here, not read from tests/runs, whose files
// are remade when the moves or levels change.
inline constexpr const char* kFirstLevelKeys = "150:Up,264:Up,710:Up,832:Up,921:Up";
inline constexpr int kFirstLevelOnTheFinishRoof = 1040;

// Copies the content the tests need into one folder per test process and fixture; removed when the process
// ends.
class TestContent {
 public:
  // The game's moves, models and levels with the folder tests/data/<fixture> copied over them (its files
  // replace the game's).
  static const std::filesystem::path& Root(const std::string& fixture = "play") {
    static std::map<std::string, std::unique_ptr<TestContent>> roots;
    std::unique_ptr<TestContent>& content = roots[fixture];
    if (!content) content.reset(new TestContent(fixture));
    return content->root_;
  }
  ~TestContent() {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

 private:
  explicit TestContent(const std::string& fixture) : root_(MovesAndModelsRoot(fixture)) {
    namespace fs = std::filesystem;
    const fs::path game = FREERUN_CONTENT_DIR;
    if (fs::exists(game / "LevelXmls")) fs::copy(game / "LevelXmls", root_ / "LevelXmls", fs::copy_options::recursive);
    fs::copy(fs::path(FREERUN_TEST_DATA_DIR) / fixture, root_,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }

  std::filesystem::path root_;
};

class LevelTest : public ::testing::Test {
 protected:
  // The folder of tests/data whose files go over the game's content.
  virtual std::string ContentFixture() const { return "play"; }

  void SetUp() override {
    savedRoot_ = ResourceManager::Root();
    ResourceManager::SetRoot(TestContent::Root(ContentFixture()));
    ASSERT_TRUE(library_.Loader().Init());
    library_.LoadAllFrames();
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    // The scene's part: the level steps on each fixed tick.
    engine_->Hooks().onFixedTick = [this] {
      if (level_) level_->Render();
    };
  }
  void TearDown() override {
    level_.reset();
    engine_.reset();
    ResourceManager::SetRoot(savedRoot_);
  }

  LevelMainController& StartLevel(const std::string& file, bool hunterMode = false) {
    services_.selection.locationFile = file;
    services_.selection.hunterMode = hunterMode;
    level_ = LevelMainController::Init(services_, nullptr, 7);
    return *level_;
  }
  // Moves the manual clock to `seconds` and runs one frame there.
  void FrameAt(double seconds) {
    clock_->Set(seconds);
    engine_->RunFrame();
  }
  // One frame of exactly one fixed tick.
  void Tick() {
    clock_->Advance(engine::GameTime::kFixedDeltaTime);
    engine_->RunFrame();
  }
  int EventCount(std::string_view value) const {
    int count = 0;
    for (const auto& event : services_.events) count += event.value == value;
    return count;
  }

  engine::LogCapture log_;
  AnimationLibrary library_;
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  HeadlessLevelServices services_;
  std::unique_ptr<LevelMainController> level_;

 private:
  std::filesystem::path savedRoot_;
};

// The level built by its scene, as the game does it: the scene steps it on each fixed tick and keeps the
// in-level display's state (tutorial hint, trick texts) for the level code.
class LevelSceneTest : public LevelTest {
 protected:
  LevelSceneController& MakeScene(const std::string& file, bool hunterMode = false) {
    services_.selection.locationFile = file;
    services_.selection.hunterMode = hunterMode;
    engine::Object& input = engine_->CreateObject("Input");
    keyboard_ = &input.AddComponent<KeyboardController>();
    touch_ = &input.AddComponent<TouchController>();
    engine::Object& root = engine_->CreateObject("Level");
    scene_ = &root.AddComponent<LevelSceneController>(services_, 3, keyboard_, touch_);
    root_ = &root;
    engine_->RunFrame();  // no time passes: the scene starts
    return *scene_;
  }
  void TearDown() override {
    if (root_) root_->DestroyImmediate();
    LevelTest::TearDown();
  }

  engine::Object* root_ = nullptr;
  KeyboardController* keyboard_ = nullptr;
  TouchController* touch_ = nullptr;
  LevelSceneController* scene_ = nullptr;
};

}  // namespace freerun::play_testing
