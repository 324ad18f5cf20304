#pragma once
// The menu screens on the game's content: the interface root, the screen manager with every pair, and the
// managers the screens read (localization, a save in a fresh data folder, the catalogues, sound on a headless
// device). The back key goes to the manager's Back as the application object sends it.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/headless/headless_audio.h"
#include "engine/headless/headless_browser.h"
#include "foundation/resources/resource_manager.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "shell/services/shell_service_hooks.h"
#include "shell/sound/sounds_manager.h"
#include "shell/startup/platform_services.h"
#include "ui/framework/screen_manager.h"
#include "ui/interface.h"
#include "ui_test_support.h"

namespace freerun::ui_testing {

class MenuTest : public UiTest {
 protected:
  void SetUp() override {
    savedRoot_ = ResourceManager::Root();
    ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
    data_ = std::filesystem::temp_directory_path() /
            ("freerun_menu_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(data_);
    UiTest::SetUp();
    LocalizationManager::Init();
    SoundsManager::Init(audio_);
    save_ = UserDataManager::Init(UserDataSettings{data_, {}, &hooks_});
    ASSERT_TRUE(StoreManager::Init() && LocationManager::Init());
    Utils::SetQuitHandler([this] { ++quits_; });
    context_.browser = &browser_;
    context_.dataFolder = data_;
    Rebuild();
    root_->Events().onBack = [this] { manager_->Back(); };
    log_.Clear();
  }
  // A new screen manager (every view made afresh) over the context as Configure sets it now.
  void Rebuild() {
    manager_.reset();
    Configure(context_);
    manager_ = std::make_unique<ui::ScreenManager>(*root_, [this](ui::ScreenManager& manager) { Register(manager); });
  }
  void TearDown() override {
    manager_.reset();
    UiTest::TearDown();
    UserDataManager::Clear();
    StoreManager::Clear();
    LocationManager::Clear();
    LocalizationManager::Clear();
    SoundsManager::Clear();
    Utils::SetQuitHandler(nullptr);
    ResourceManager::SetRoot(savedRoot_);
    std::error_code ec;
    std::filesystem::remove_all(data_, ec);
  }

  // A fixture adds the devices its screens use, and may register more pairs after the game's.
  virtual void Configure(ui::InterfaceContext&) {}
  virtual void Register(ui::ScreenManager& manager) { ui::RegisterInterfacePairs(manager, context_); }

  // A tap at the middle of a widget, as a player makes it.
  void TapOn(const engine::Component& widget) {
    engine::Vec2 corners[4];
    widget.GetObject().GetComponent<uikit::RectTransform>()->CanvasCorners(corners);
    const float scale = root_->GetCanvas().ScaleFactor();
    const float x = (corners[0].x + corners[2].x) / 2 * scale;
    const float y = (corners[0].y + corners[2].y) / 2 * scale;
    Frame({Down(x, y), Up(x, y)});
  }
  // Whether the view of a model type is shown.
  template <class TScreen>
  bool Shown() const {
    const engine::Object* view = manager_->ViewObject<TScreen>();
    return view && view->ActiveSelf();
  }
  // The effects played since the last call, by name.
  std::vector<std::string> Sounds() {
    std::vector<std::string> names;
    for (std::size_t i = soundsSeen_; i < audio_.PlayedEffects().size(); ++i) names.push_back(audio_.PlayedEffects()[i].name);
    soundsSeen_ = audio_.PlayedEffects().size();
    return names;
  }
  // Runs frames (and lets real time pass) until `done`, at most `seconds` of real time.
  template <class F>
  bool FramesUntil(F&& done, double seconds = 15) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > end) return false;
      Frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::filesystem::path savedRoot_;
  std::filesystem::path data_;
  engine::HeadlessAudio audio_;
  // The save's volumes and switches reach the sound service, its language the localization.
  ShellServiceHooks hooks_{&audio_, nullptr};
  engine::HeadlessBrowser browser_;
  ui::InterfaceContext context_;
  UserDataManager* save_ = nullptr;
  std::unique_ptr<ui::ScreenManager> manager_;
  std::size_t soundsSeen_ = 0;
  int quits_ = 0;
};

}  // namespace freerun::ui_testing
