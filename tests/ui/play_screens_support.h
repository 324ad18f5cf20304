/*
 * Drives the whole interface and a real level one fixed frame at a time, without a window or real
 * time passing. A test hands its input to a frame, which queues it, moves the clock on and runs
 * the engine; the engine's event hook then passes the queue to the interface root, and the sound
 * and video devices advance last. The content folder is merged once and shared by the tests of a
 * process, while each test has its own save folder and its own managers. Those managers are
 * global, so a test has to clear them again before the next one starts.
 */
#pragma once
// Fixtures for the play screens: the game's content with the interface tests' catalogue and levels over it,
// the shell's managers on a scratch data folder, the interface with the level scene registered as the game
// registers it, the headless sound and video devices and an engine on a manual clock whose frames take the
// interface's input at their start, as the game's frames do.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "character/animation/animation_library.h"
#include "engine/devices/input.h"
#include "engine/engine.h"
#include "engine/headless/headless_audio.h"
#include "engine/headless/headless_video.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "level/play/level_main_controller.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "shell/sound/sounds_manager.h"
#include "triggers/level/trigger_level.h"
#include "ui/framework/controls.h"
#include "ui/framework/rect_transform.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/interface.h"
#include "ui/interface_level_services.h"
#include "ui/level_scene.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/lobby_screen.h"
#include "ui/screens/result_screen.h"
#include "ui/screens/video_screen.h"

namespace freerun::ui::play_testing {

namespace fs = std::filesystem;

// The game's content with tests/data/ui_play's catalogue and levels over it, once per test process.
class PlayContent {
 public:
  // The merged copy is made on the first call and removed when the process ends, so later tests do
  // not pay for the copying again.
  static const fs::path& Root() {
    static const PlayContent content;
    return content.root_;
  }
  // The error code overload keeps a failed removal from throwing out of a destructor.
  ~PlayContent() {
    std::error_code ec;
    fs::remove_all(root_, ec);
  }

 private:
  // The process id keeps test processes running side by side apart. A folder left under the same
  // id is removed first, so no old file mixes in.
  PlayContent() : root_(fs::temp_directory_path() / ("freerun_ui_play_" + std::to_string(::getpid()))) {
    const fs::path fixture = fs::path(FREERUN_TEST_DATA_DIR) / "ui_play";
    fs::remove_all(root_);
    fs::copy(FREERUN_CONTENT_DIR, root_, fs::copy_options::recursive);
    // Files of the same name are replaced and the game's other files stay, so a test may find more
    // levels than the fixture's own.
    for (const char* folder : {"Commons", "LevelXmls"}) {
      fs::copy(fixture / folder, root_ / folder, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
  }
  fs::path root_;
};

class PlayScreensTest : public ::testing::Test {
 protected:
  // A power of two, exact in binary, so adding it up frame after frame gathers no rounding error.
  static constexpr double kFrame = 1.0 / 32.0;

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    data_ = fs::temp_directory_path() /
            ("freerun_ui_data_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
    fs::remove_all(data_);
    fs::create_directories(data_);
    savedRoot_ = ResourceManager::Root();
    // Set before the loaders below, so that they read the merged content.
    ResourceManager::SetRoot(PlayContent::Root());
    scripting_ = std::make_unique<TriggerScripting>();
    ASSERT_TRUE(library_.Loader().Init());
    library_.LoadAllFrames();
    ASSERT_TRUE(StoreManager::Init());
    ASSERT_TRUE(LocationManager::Init());
    ASSERT_TRUE(LocalizationManager::Init());
    LocalizationManager::Instance()->ChangeLocale("eng");
    // The selection is static and outlives a test; without this reset the next test would start
    // with the last one's story and mode.
    UserDataManager::RuntimeInfo() = RuntimeInfo{};
    ASSERT_TRUE(UserDataManager::Init(UserDataSettings{data_, {}, nullptr}));
    SoundsManager::Init(audio_);
    auto clock = std::make_unique<engine::ManualClock>();
    // The engine takes ownership of the clock in the next line. This plain pointer is kept to
    // advance it and is valid only as long as engine_.
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    manager_ = BuildInterface(*engine_, {1280, 720});
    UiRoot::Instance()->Events().onBack = [this] { manager_->Back(); };
    // Records are kept here, unlike in the game, because TrackEvents counts them.
    services_ = std::make_unique<InterfaceLevelServices>(*manager_, *UserDataManager::Instance(), nullptr,
                                                         HeadlessLevelServices::Records::Kept);
    // The level scene gets plain pointers to the services and the scripting, so both must outlive
    // the engine.
    RegisterLevelScene(*engine_, {services_.get(), nullptr, nullptr, scripting_.get(), [] { return 5u; },
                                  [] { return engine::ViewportSize{1280, 720}; }});
    VideoView().SetVideoDevice(&video_);
    engine_->Hooks().onEvents = [this] {
      if (pending_.empty()) return;
      // Taken out and cleared before they are processed, so each event is delivered once.
      const std::vector<engine::InputEvent> events = std::move(pending_);
      pending_.clear();
      UiRoot::Instance()->ProcessInput(events);
    };
  }

  void TearDown() override {
    manager_.reset();
    // The engine goes before services_ and scripting_, to which its level scene holds plain
    // pointers.
    engine_.reset();
    services_.reset();
    scripting_.reset();
    SoundsManager::Clear();
    UserDataManager::Clear();
    LocalizationManager::Clear();
    LocationManager::Clear();
    StoreManager::Clear();
    ResourceManager::SetRoot(savedRoot_);
    std::error_code ec;
    fs::remove_all(data_, ec);
  }

  // One frame `kFrame` later, taking `events` at its start; the devices advance after it.
  void Frame(std::vector<engine::InputEvent> events = {}) {
    pending_ = std::move(events);
    clock_->Advance(kFrame);
    engine_->RunFrame();
    video_.Update(kFrame);
    audio_.Update(kFrame);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Runs whole frames until the time is reached, so it rounds up: 0.4 s is 12.8 frames and takes
  // 13, or 0.40625 s. The small tolerance prevents an extra frame when rounding leaves the clock
  // just short.
  void Seconds(double seconds) {
    const double until = clock_->Now() + seconds;
    while (clock_->Now() < until - 1e-9) Frame();
  }
  // A tap at the middle of a widget, as a player makes it.
  void Tap(const engine::Component& widget) {
    // Corners 0 and 2 lie opposite each other, so their mean is the middle. Canvas units serve as
    // pointer positions without a scale factor, which relies on the 1280 by 720 size given in
    // SetUp.
    engine::Vec2 corners[4];
    widget.GetObject().GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
    const float x = (corners[0].x + corners[2].x) / 2;
    const float y = (corners[0].y + corners[2].y) / 2;
    Frame({engine::InputEvent::Pointer(engine::InputEventType::PointerDown, 0, x, y),
           engine::InputEvent::Pointer(engine::InputEventType::PointerUp, 0, x, y)});
  }
  void Escape() { Frame({engine::InputEvent::Key(engine::InputEventType::KeyDown, engine::KeyCode::Escape)}); }

  // False also when the manager has no view object for the type.
  template <class T>
  bool Shown() const {
    const engine::Object* view = manager_->ViewObject<T>();
    return view && view->ActiveSelf();
  }
  template <class TView, class TScreen>
  TView& ViewOf() const {
    return *static_cast<TView*>(manager_->View<TScreen, CommonPayloadData>());
  }
  // Not reached through ViewOf, which looks up views with the common payload only.
  VideoScreenView& VideoView() const {
    return *static_cast<VideoScreenView*>(manager_->View<VideoScreen, VideoScreenPayloadData>());
  }
  UserDataManager& UserData() const { return *UserDataManager::Instance(); }
  RuntimeInfo& Selection() const { return UserDataManager::RuntimeInfo(); }
  // Null while no level is loaded.
  LevelMainController* Level() const { return LevelMainController::current(); }
  // Counts from the start of the test, so tests compare it with an earlier count.
  int Clicks() const {
    int count = 0;
    for (const engine::PlayedEffect& e : audio_.PlayedEffects()) count += e.name == "ui_click";
    return count;
  }
  int TrackEvents(std::string_view value) const {
    int count = 0;
    for (const auto& event : services_->events) count += event.event == "Track" && event.value == value;
    return count;
  }

  engine::LogCapture log_;
  fs::path data_;
  AnimationLibrary library_;
  std::unique_ptr<TriggerScripting> scripting_;
  engine::HeadlessAudio audio_;
  engine::HeadlessVideo video_;
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<InterfaceLevelServices> services_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<ScreenManager> manager_;
  std::vector<engine::InputEvent> pending_;

 private:
  fs::path savedRoot_;
};

}  // namespace freerun::ui::play_testing
