/*
 * Runs the game as a player meets it: the constructor wires devices, analytics, ads and start-up
 * callbacks around one engine, registers the interface and level scenes and builds the start
 * scene. Each frame reads input once into a shared input frame, routes it to the quit flag, the
 * back button and the interface, and leaves the same events for a level's controllers. The
 * destructor takes everything down in a strict order, because the services, screens and managers
 * were given pointers or references to one another.
 */
#include "app/player_game.h"

#include <limits>

#include "character/input/keyboard_controller.h"
#include "character/input/touch_controller.h"
#include "engine/headless/headless_devices.h"
#include "engine/log.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_scene_controller.h"
#include "shell/ads/ad_services.h"
#include "shell/analytics/analytics_services.h"
#include "shell/analytics/main_thread_post.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/localization/localization_manager.h"
#include "shell/play/shell_level_services.h"
#include "shell/save/user_data_manager.h"
#include "shell/services/shell_service_hooks.h"
#include "shell/sound/sounds_manager.h"
#include "shell/startup/back_button_manager.h"
#include "shell/startup/platform_services.h"
#include "shell/startup/ravlen_application_events_holder.h"
#include "ui/framework/ui_root.h"
#include "ui/interface.h"
#include "ui/interface_ad_presentation.h"
#include "ui/interface_level_services.h"
#include "ui/level_scene.h"
#include "ui/startup/game.h"
#include "ui/startup/preloader.h"

namespace freerun {

PlayerDevices HeadlessPlayerDevices(const engine::HeadlessDevices& headless, const engine::ImageCodec* images) {
  PlayerDevices devices;
  devices.input = headless.input;
  devices.audio = headless.audio;
  devices.http = headless.http;
  devices.images = images;
  devices.alert = headless.alert;
  devices.browser = headless.browser;
  devices.locale = headless.locale;
  // The headless devices must have a storage service, as its folder becomes the data folder.
  devices.dataFolder = headless.storage->DataFolder();
  return devices;
}

namespace {

// The save's hooks: sound and language as the shell's, and what the save cannot read goes to crash reporting.
class GameSaveHooks final : public ShellServiceHooks {
 public:
  GameSaveHooks(engine::Audio* audio, const engine::Locale* locale, AnalyticsHandler& analytics)
      : ShellServiceHooks(audio, locale), analytics_(analytics) {}
  void LogException(std::string_view text) override { analytics_.LogException(std::string(text)); }

 private:
  AnalyticsHandler& analytics_;
};

bool IsBackKey(const engine::InputEvent& event) {
  return event.type == engine::InputEventType::KeyDown &&
         (event.key == engine::KeyCode::Escape || event.key == engine::KeyCode::Back);
}

}  // namespace

PlayerGame::PlayerGame(const PlayerDevices& devices, const std::filesystem::path& content,
                       std::unique_ptr<engine::Clock> clock, std::uint32_t seed)
    : devices_(devices),
      seed_(seed),
      root_(content),
      settings_(ServiceSettings::Read(devices.dataFolder)),
      random_(seed),
      engine_(std::make_unique<engine::Engine>(std::move(clock))) {
  // The handler captures this object, so the destructor must take it out again.
  Utils::SetQuitHandler([this] { quit_ = true; });
  post_ = std::make_unique<DispatcherPost>();
  ApplicationEventsHolder& events = Utils::RavlenApplicationEventsHolder::InstanceApplicationEventsHolder();
  // Order counts from here: analytics takes the poster and the events holder, and the save hooks
  // and ads then take analytics.
  analytics_ = std::make_unique<AnalyticsServices>(settings_, devices.dataFolder, *post_, &events);
  saveHooks_ = std::make_unique<GameSaveHooks>(devices.audio, devices.locale, analytics_->Analytics());
  // The screen manager is looked up at each call, since the start scene is not built yet at this
  // point.
  presentation_ = std::make_unique<ui::InterfaceAdPresentation>([] { return ui::Game::Instance().ScreenManager(); });
  AdServicesContext ads;
  ads.presentation = presentation_.get();
  ads.random = &random_;
  ads.analytics = &analytics_->Analytics();
  ads.events = &events;
  ads.placeholder = &adPlaceholder_;
  ads_ = std::make_unique<AdServices>(settings_, ads);

  engine::SceneManager& scenes = engine_->Scenes();
  // Both scenes are registered before the start scene is built, so that they are known by name
  // once start-up runs; their builders reach the game through the captured pointer.
  scenes.RegisterScene(ui::StartupContext::kInterfaceScene, [this](engine::Scene&) {
    ui::BuildInterfaceRoot(*engine_, devices_.viewport);
  });
  scenes.RegisterScene(kLevelScene, [this](engine::Scene& scene) { BuildLevelScene(scene); });
  engine_->Hooks().onEvents = [this] {
    if (pollEvents) pollEvents();
    RouteInput();
  };
  engine_->Hooks().onFixedTick = [this] {
    if (beforeStep) beforeStep(steps_);
    ++steps_;
  };
  engine_->Hooks().onDraw = [this] {
    if (draw) draw();
  };

  ui::StartupContext startup;
  startup.save = UserDataSettings{devices.dataFolder, {}, saveHooks_.get()};
  startup.animations = &library_;
  startup.initRemoteServices = [this] {
    analytics_->Init();
    ads_->Init();
  };
  startup.ensureSoundService = [this] {
    // A second call finds the service running and leaves it as it is; without an audio device none
    // is made.
    if (!SoundsManager::IsInited() && devices_.audio) SoundsManager::Init(*devices_.audio);
  };
  startup.alert = devices.alert;
  startup.onFailed = [this](const std::string& what) { startFailure_ = what; };
  startup.interface = ui::InterfaceContext{devices.http, devices.images, devices.browser, devices.dataFolder,
                                           settings_.addresses, devices.video};
  ui::BuildStartScene(*engine_, devices.viewport, std::move(startup));
}

PlayerGame::~PlayerGame() {
  // The screens go first, then the scenes' objects (a level still running tells analytics it ends), while
  // the save and the services are there; then the services, which listen to the persistent application
  // events holder; then the engine with the persistent objects; last the managers.
  ui::Game::Clear();
  // References are gathered before anything is destroyed, because destroying an object can change
  // the lists being walked, and one object's end may take another with it; Get then gives null and
  // that one is skipped.
  std::vector<engine::Ref<engine::Object>> roots;
  for (const auto& scene : engine_->Scenes().LoadedScenes()) {
    for (const auto& object : scene->RootObjects()) roots.emplace_back(object.get());
  }
  for (const engine::Ref<engine::Object>& object : roots) {
    if (engine::Object* alive = object.Get()) alive->DestroyImmediate();
  }
  // Ads were given analytics, and analytics the poster, so they go in the reverse of the order
  // they were made.
  ads_.reset();
  analytics_.reset();
  post_.reset();
  engine_.reset();
  levelServices_.reset();
  Utils::RavlenApplicationEventsHolder::Clear();
  UserDataManager::Clear();
  StoreManager::Clear();
  LocationManager::Clear();
  LocalizationManager::Clear();
  SoundsManager::Clear();
  // The save was given a pointer to these hooks, so they stay until the save is cleared.
  saveHooks_.reset();
  Utils::SetQuitHandler(nullptr);
}

void PlayerGame::RunFrame() { engine_->RunFrame(); }

ui::ScreenManager* PlayerGame::Screens() const { return ui::Game::Instance().ScreenManager(); }

LevelMainController* PlayerGame::Level() const { return LevelMainController::current(); }

std::optional<std::string> PlayerGame::ProgressNotKept() const {
  // Before the save is opened there is nothing to report, so the answer is none, the same as for
  // progress that is kept.
  if (!UserDataManager::IsInited()) return std::nullopt;
  const UserDataManager& save = *UserDataManager::Instance();
  if (save.ProgressNotKept() == UserDataManager::NotKept::No) return std::nullopt;
  // The platform's own words name the folder it could not make.
  if (save.ProgressNotKept() == UserDataManager::NotKept::NoFolder && !devices_.whyNoDataFolder.empty()) {
    return save.NotKeptReason() + " (" + devices_.whyNoDataFolder + ")";
  }
  return save.NotKeptReason();
}

void PlayerGame::RouteInput() {
  // The input frame is drained once here, and the level's controllers hold a pointer to the same
  // frame. A back key goes both to the back button manager and, with the other events, to the
  // interface.
  if (devices_.input) inputFrame_.Drain(*devices_.input);
  const std::span<const engine::InputEvent> events = inputFrame_.Events();
  for (const engine::InputEvent& event : events) {
    if (event.type == engine::InputEventType::Quit) quit_ = true;
    if (IsBackKey(event)) BackButtonManager::ReportBackKey();
  }
  if (ui::UiRoot* root = ui::UiRoot::Instance(); root && !events.empty()) root->ProcessInput(events);
}

void PlayerGame::BuildLevelScene(engine::Scene& scene) {
  UserDataManager* userData = UserDataManager::IsInited() ? UserDataManager::Instance() : nullptr;
  if (!userData) {
    engine::Log::Error("The level scene needs the save; it stays empty");
    return;
  }
  // The services show the screens the level asks for (the pause screen, the end clip, the result screen).
  if (!levelServices_) {
    // Made for the first level and kept for later ones, so whichever kind is chosen here stays;
    // without a screen manager the shell's services are used instead.
    if (ui::ScreenManager* screens = Screens()) {
      levelServices_ = std::make_unique<ui::InterfaceLevelServices>(*screens, *userData, &analytics_->Analytics());
    } else {
      levelServices_ = std::make_unique<ShellLevelServices>(*userData, std::string(), &analytics_->Analytics());
    }
  }
  engine::Object& watchers = scene.CreateObject("Input");
  KeyboardController& keyboard = watchers.AddComponent<KeyboardController>(&inputFrame_);
  TouchController& touch = watchers.AddComponent<TouchController>(&inputFrame_);
  // Copied so that the callback holds its own size and does not depend on this function's local.
  const engine::ViewportSize viewport = devices_.viewport;
  ui::BuildLevelScene(scene, {levelServices_.get(), &keyboard, &touch, &scripting_, [this] { return NextLevelSeed(); },
                              [viewport] { return viewport; }});
}

std::uint32_t PlayerGame::NextLevelSeed() {
  // The first level gets the seed itself, so a session seeded with 42 starts its first level with
  // 42. Later seeds come from the generator, which is also handed to the ads, so a draw made there
  // changes which seeds follow.
  if (!levelStarted_) {
    levelStarted_ = true;
    return seed_;
  }
  return static_cast<std::uint32_t>(random_.NextInt(0, std::numeric_limits<int>::max()));
}

}  // namespace freerun
