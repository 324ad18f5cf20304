#pragma once
// Fixtures for the selection screens and the purchase popups: the interface over a small catalogue of every
// kind of lock rule (tests/data/ui/selection), a save in a scratch folder, the sound service on a headless
// device, and plain views for the screens that other parts of the interface build (lobby, pre-game), which
// count their showings.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/headless/headless_audio.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "shell/sound/sounds_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/interface.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/lobby_screen.h"
#include "ui_test_support.h"

namespace freerun::ui_testing {

namespace fs = std::filesystem;

inline const fs::path kSelectionContent = fs::path(FREERUN_TEST_DATA_DIR) / "ui" / "selection";

// A view that counts how often it was filled.
template <class TScreen>
class CountingView : public ui::ScreenViewWithCommonPayload<TScreen> {
 public:
  void Init(TScreen&) override {}
  void PreShow(const ui::CommonPayloadData&) override { ++preShows; }
  int preShows = 0;
};

template <class TScreen>
engine::Object& MakeCountingView(engine::Object& parent) {
  engine::Object& root = ui::MakeWidget(parent, TScreen::kViewPath);
  root.AddComponent<CountingView<TScreen>>();
  return root;
}

// The shell the screens read, over the content root `root`: both catalogues, the language list (English
// chosen), a fresh selection and a save in the scratch folder `data`, which is made empty. Dropped, with the
// previous content root put back, when it goes.
class ShellOnContent {
 public:
  ShellOnContent(const fs::path& root, fs::path data) : data_(std::move(data)), savedRoot_(ResourceManager::Root()) {
    fs::remove_all(data_);
    fs::create_directories(data_);
    ResourceManager::SetRoot(root);
    StoreManager::Init();
    LocationManager::Init();
    if (LocalizationManager* localization = LocalizationManager::Init()) localization->ChangeLocale("eng");
    UserDataManager::RuntimeInfo() = RuntimeInfo{};
    UserDataManager::Init(UserDataSettings{data_, {}, nullptr});
  }
  ~ShellOnContent() {
    UserDataManager::Clear();
    LocalizationManager::Clear();
    LocationManager::Clear();
    StoreManager::Clear();
    ResourceManager::SetRoot(savedRoot_);
    fs::remove_all(data_);
  }
  ShellOnContent(const ShellOnContent&) = delete;
  ShellOnContent& operator=(const ShellOnContent&) = delete;

  bool Ready() const {
    return StoreManager::IsInited() && LocationManager::IsInited() && LocalizationManager::IsInited() &&
           UserDataManager::IsInited();
  }
  const fs::path& DataFolder() const { return data_; }

 private:
  fs::path data_;
  fs::path savedRoot_;
};

// A scratch folder named for the running test.
inline fs::path ScratchFolder(const char* prefix) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return fs::temp_directory_path() /
         (std::string(prefix) + info->test_suite_name() + "_" + info->name() + "_" + std::to_string(::getpid()));
}

// The interface's pairs and counting views of the screens other parts of the interface build.
inline void RegisterWithStandIns(ui::ScreenManager& m) {
  ui::RegisterInterfacePairs(m);
  m.Register<ui::LobbyScreen, ui::CommonPayloadData>(ui::ViewParent::Screens, MakeCountingView<ui::LobbyScreen>);
  m.Register<ui::PreGameplayScreen, ui::CommonPayloadData>(ui::ViewParent::Screens, MakeCountingView<ui::PreGameplayScreen>);
}

class SelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell_ = std::make_unique<ShellOnContent>(Content(), ScratchFolder("freerun_ui_"));
    ASSERT_TRUE(shell_->Ready());
    data = UserDataManager::Instance();
    sounds_ = SoundsManager::Init(audio_);
    auto clock = std::make_unique<engine::ManualClock>();
    clock_ = clock.get();
    engine_ = std::make_unique<engine::Engine>(std::move(clock));
    ui::UiRoot& root = ui::UiRoot::Create(*engine_, {1280, 720});
    root.Events().onBack = [this] { manager->Back(); };
    manager = std::make_unique<ui::ScreenManager>(root, RegisterWithStandIns);
    log_.Clear();  // the start's notes are not the test's
  }
  void TearDown() override {
    manager.reset();
    engine_.reset();
    SoundsManager::Clear();
    shell_.reset();
  }
  // The content root the shell reads.
  virtual fs::path Content() const { return kSelectionContent; }

  void Frame(const std::vector<engine::InputEvent>& events = {}) {
    clock_->Advance(kFrame);
    engine_->RunFrame();
    if (!events.empty()) ui::UiRoot::Instance()->ProcessInput(events);
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Long enough for a fade in and out and a snap.
  void Settle() { Frames(40); }
  // A press and release at the middle of a widget, as a player makes them.
  void Tap(const engine::Component& widget) {
    const engine::Vec2 at = Middle(widget);
    Frame({engine::InputEvent::Pointer(engine::InputEventType::PointerDown, 0, at.x, at.y),
           engine::InputEvent::Pointer(engine::InputEventType::PointerUp, 0, at.x, at.y)});
  }
  static engine::Vec2 Middle(const engine::Component& widget) {
    engine::Vec2 corners[4];
    widget.GetObject().GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
    return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  }
  // A press and release at a canvas point.
  void TapAt(float x, float y) {
    Frame({engine::InputEvent::Pointer(engine::InputEventType::PointerDown, 0, x, y),
           engine::InputEvent::Pointer(engine::InputEventType::PointerUp, 0, x, y)});
  }
  void BackKey() { Frame({engine::InputEvent::Key(engine::InputEventType::KeyDown, engine::KeyCode::Escape)}); }

  template <class T>
  bool Shown() const {
    const engine::Object* view = manager->ViewObject<T>();
    return view && view->ActiveSelf();
  }
  // The view of model T (registered with payload P), as its view class TView.
  template <class TView, class T = typename TView::Model, class P = typename TView::Payload>
  TView& ViewOf() const {
    return *static_cast<TView*>(manager->View<T, P>());
  }
  template <class T>
  int PreShows() const {
    return static_cast<CountingView<T>*>(manager->View<T, ui::CommonPayloadData>())->preShows;
  }
  int Clicks() const {
    int count = 0;
    for (const engine::PlayedEffect& e : audio_.PlayedEffects()) count += e.name == "ui_click";
    return count;
  }
  // Records with these stars (and 100 points a star).
  void SetStars(const std::map<std::string, int>& stars) {
    GameStats::TrackStats records;
    for (const auto& [id, count] : stars) records[id] = Record{count * 100, count, 0};
    data->GameStats().SetTrackStats(std::move(records));
  }
  int Coins() const { return data->MainData().GetCoins(); }
  // The save as written to the file, read back by a fresh manager.
  template <class Fn>
  void InSavedDocument(Fn&& fn) {
    UserDataManager::Clear();
    UserDataManager* reread = UserDataManager::Init(UserDataSettings{shell_->DataFolder(), {}, nullptr});
    ASSERT_NE(reread, nullptr);
    fn(*reread);
  }

  engine::LogCapture log_;
  std::unique_ptr<ShellOnContent> shell_;
  engine::HeadlessAudio audio_;
  SoundsManager* sounds_ = nullptr;
  engine::ManualClock* clock_ = nullptr;
  std::unique_ptr<engine::Engine> engine_;
  UserDataManager* data = nullptr;
  std::unique_ptr<ui::ScreenManager> manager;
};

}  // namespace freerun::ui_testing
