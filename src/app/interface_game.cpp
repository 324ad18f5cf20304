/*
 * Runs the windowed game from start to exit code: it opens the window and devices, starts the
 * managers, builds the interface and then loops over engine frames until something sets the quit
 * flag. The engine calls back into local lambdas for events, fixed ticks and drawing, and these
 * share the step counter, the input frame and the quit flag by reference. The order in which the
 * locals are declared therefore matters, and small guard structs end the sound service and the
 * interface at the right moment.
 */
#include "app/interface_game.h"

#include <SDL.h>

#include <memory>
#include <system_error>

#include "app/error_count.h"
#include "app/focus_pause.h"
#include "app/game.h"
#include "app/level_drawing.h"
#include "app/level_session.h"
#include "character/animation/animation_library.h"
#include "character/input/input_frame.h"
#include "character/input/keyboard_controller.h"
#include "character/input/touch_controller.h"
#include "engine/devices/devices.h"
#include "engine/engine.h"
#include "engine/headless/headless_audio.h"
#include "engine/log.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_devices.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_video.h"
#include "engine/sdl/sdl_window_renderer.h"
#include "level/play/level_main_controller.h"
#include "shell/catalogue/location_manager.h"
#include "shell/catalogue/store_manager.h"
#include "shell/localization/localization_manager.h"
#include "shell/save/user_data_manager.h"
#include "shell/services/sound_startup.h"
#include "shell/sound/sounds_manager.h"
#include "triggers/level/trigger_level.h"
#include "ui/framework/screen_manager.h"
#include "ui/framework/ui_root.h"
#include "ui/interface.h"
#include "ui/interface_level_services.h"
#include "ui/level_scene.h"
#include "ui/screens/basic_screens.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/screens/select_story_screen.h"
#include "ui/screens/video_screen.h"
#include "ui/widgets/in_level_display.h"

namespace freerun {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

// STAND-IN, until the lobby and the result screen reach this branch: a screen that passes straight on to
// the story selection in the frame after it shows, so that the window game never ends on an empty screen.
template <class TScreen>
class OnToTheStories : public ui::ScreenViewWithCommonPayload<TScreen> {
 public:
  void Init(TScreen& screen) override { manager_ = &screen.screenManager; }
  // Showing another screen is left to Update, and the flag is cleared before that call, so one
  // showing leads to one switch.
  void PostShow(const ui::CommonPayloadData&) override { pending_ = true; }
  void Update() override {
    if (!pending_) return;
    pending_ = false;
    manager_->Show<ui::SelectStoryScreen>(true, false);
  }

 private:
  ui::ScreenManager* manager_ = nullptr;
  bool pending_ = false;
};

template <class TScreen>
engine::Object& MakeOnToTheStoriesView(engine::Object& parent) {
  engine::Object& root = ui::MakeWidget(parent, TScreen::kViewPath);
  root.AddComponent<OnToTheStories<TScreen>>();
  return root;
}

template <class TScreen>
void RegisterStandIn(ui::ScreenManager& screens) {
  // A screen that already has a model keeps its own view, so the interface must be built before
  // this is called.
  if (!screens.Model<TScreen>()) {
    screens.Register<TScreen, ui::CommonPayloadData>(ui::ViewParent::Screens, MakeOnToTheStoriesView<TScreen>);
  }
}

// The shell's managers for the interface, made over the content root in order and cleared in reverse.
class Shell {
 public:
  Shell(const std::filesystem::path& dataFolder, std::string& error) {
    // A failed step returns early with ready_ still false, but the object is complete, so the
    // destructor runs and clears all four managers, including ones that were not reached.
    if (!StoreManager::Init() || !LocationManager::Init()) {
      error = "cannot read the store or location catalogue";
      return;
    }
    LocalizationManager* localization = LocalizationManager::Init();
    if (!localization) {
      error = "cannot read the language list";
      return;
    }
    localization->ChangeLocale("eng");
    UserDataManager::RuntimeInfo() = RuntimeInfo{};
    if (!UserDataManager::Init(UserDataSettings{dataFolder, {}, nullptr})) {
      error = "cannot open the save in \"" + dataFolder.string() + "\"";
      return;
    }
    ready_ = true;
  }
  ~Shell() {
    UserDataManager::Clear();
    LocalizationManager::Clear();
    LocationManager::Clear();
    StoreManager::Clear();
  }
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;
  bool Ready() const { return ready_; }

 private:
  bool ready_ = false;
};

}  // namespace

int RunInterfaceGame(const GameOptions& options, std::ostream& /*out*/, std::ostream& err,
                     const InterfaceGameHooks& hooks) {
  const ErrorCount errors;
  std::error_code ec;
  if (!std::filesystem::is_directory(options.play.content, ec)) {
    err << "freerun: content folder \"" << options.play.content.string() << "\" does not exist\n";
    return 1;
  }
  const ContentRootScope contentRoot(options.play.content);
  std::string error;
  std::unique_ptr<engine::SdlWindowRenderer> window = engine::SdlWindowRenderer::Open({}, error);
  if (!window) {
    err << "freerun: " << error << "\n";
    return kExitNoWindow;
  }
  const engine::ViewportSize viewport = window->Viewport();
  engine::SdlInput input;
  input.SetWindowSize(viewport.width, viewport.height);
  engine::Devices devices;
  engine::InstallSdlServices(devices, options.dataFolder, window->Window());

  std::unique_ptr<engine::SdlAudio> sdlAudio = engine::SdlAudio::Open(options.play.content, error);
  std::unique_ptr<engine::Audio> silence;
  // Without a sound device the game goes on with a silent one; the video device then gets null for
  // its sound.
  if (!sdlAudio) {
    engine::Log::Warning("No sound: " + error);
    silence = std::make_unique<engine::HeadlessAudio>();
  }
  engine::Audio& audio = sdlAudio ? static_cast<engine::Audio&>(*sdlAudio) : *silence;
  engine::SdlVideo video(options.play.content, sdlAudio.get());

  AnimationLibrary library;
  if (!library.Loader().Init()) {
    err << "freerun: cannot read the moves file under \"" << options.play.content.string() << "\"\n";
    return 1;
  }
  library.LoadAllFrames();
  const Shell shell(devices.storage ? devices.storage->DataFolder() : options.dataFolder, error);
  if (!shell.Ready()) {
    err << "freerun: " << error << "\n";
    return 1;
  }
  StartSoundService(audio);
  struct SoundServiceEnd {
    ~SoundServiceEnd() { SoundsManager::Clear(); }
  } soundServiceEnd;  // the service goes before the device it plays on

  TriggerScripting scripting;
  InputFrame inputFrame;
  std::uint32_t nextSeed = options.play.seed;
  std::unique_ptr<ui::InterfaceLevelServices> services;
  std::unique_ptr<ui::ScreenManager> screens;
  auto engine = std::make_unique<engine::Engine>(std::make_unique<engine::SteadyClock>());
  // The interface and the level go before the engine whose objects they hold, the services after the level.
  struct InterfaceEnd {
    std::unique_ptr<ui::ScreenManager>& screens;
    std::unique_ptr<engine::Engine>& engine;
    // The guard is declared after the pointers it refers to, so it runs before their own
    // destructors; these then find the screens and the engine already empty, and the services are
    // freed afterwards.
    ~InterfaceEnd() {
      screens.reset();
      engine.reset();
    }
  } interfaceEnd{screens, engine};

  screens = ui::BuildInterface(*engine, viewport);
  RegisterStandIn<ui::LobbyScreen>(*screens);
  RegisterStandIn<ui::PostGameplayWinScreen>(*screens);
  ui::UiRoot::Instance()->Events().onBack = [&screens] { screens->Back(); };
  services = std::make_unique<ui::InterfaceLevelServices>(*screens, *UserDataManager::Instance());

  engine::Object& watchers = engine->CreatePersistentObject("Input");
  KeyboardController& keyboard = watchers.AddComponent<KeyboardController>(&inputFrame);
  TouchController& touch = watchers.AddComponent<TouchController>(&inputFrame);
  // The level scene gets its seeds through the callback, which counts up: a start seed of 7 gives
  // 7, then 8, then 9. Seed and viewport are captured by reference and so must outlive the engine.
  ui::RegisterLevelScene(*engine, {services.get(), &keyboard, &touch, &scripting, [&nextSeed] { return nextSeed++; },
                                   [&viewport] { return viewport; }});
  engine->CreatePersistentObject("Focus Pause").AddComponent<FocusPause>();
  if (auto* view = static_cast<ui::VideoScreenView*>(screens->View<ui::VideoScreen, ui::VideoScreenPayloadData>())) {
    view->SetVideoDevice(&video);
  }
  if (hooks.devicesReady) hooks.devicesReady(video, sdlAudio.get());

  bool quit = false;
  std::uint32_t steps = 0;
  // The order matters: the hook may push window events, the pump reads them into the input device,
  // and draining gives the frame's events, which the quit check and the interface then share. Quit
  // just sets a flag, so the current frame still runs to its end.
  engine->Hooks().onEvents = [&] {
    if (hooks.beforeFrame) hooks.beforeFrame(steps);
    window->PumpEvents(input, engine.get());
    inputFrame.Drain(input);
    for (const engine::InputEvent& event : inputFrame.Events()) {
      if (event.type == engine::InputEventType::Quit) quit = true;
    }
    ui::UiRoot::Instance()->ProcessInput(inputFrame.Events());
  };
  engine->Hooks().onFixedTick = [&steps] { ++steps; };
  LevelDrawing drawing(*window, options.play.content);
  engine->Hooks().onDraw = [&] {
    // A null level is skipped by the drawing; the level's display comes next and the interface
    // last, so menus cover both.
    drawing.DrawFrame(*engine, LevelMainController::current(), [&](engine::Renderer& renderer) {
      if (const ui::InLevelDisplay* display = ui::CurrentLevelDisplay(*engine)) display->Draw(renderer);
      ui::UiRoot::Instance()->Draw(renderer);
    });
  };

  // STAND-IN start, until the application's start-up reaches this branch.
  ui::ScreenManager& manager = *screens;
  // The payload carries what comes after the clip, so the pre-game screen and its music are not
  // started here but when the video screen calls back.
  manager.Show<ui::VideoScreen, ui::VideoScreenPayloadData>(
      ui::VideoScreenPayloadData(ui::VideoType::Intro,
                                 [&manager] {
                                   manager.Show<ui::PreGameplayScreen>(true, false);
                                   if (SoundsManager* sounds = SoundsManager::Instance()) {
                                     sounds->PlayBackground(MusicType::menu);
                                   }
                                 }),
      false, false);

  Uint64 previousFrameStart = SDL_GetPerformanceCounter();
  while (!quit) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    engine->RunFrame();
    // The time from the last frame's start to this one's, so it includes any delay at the end of
    // the last frame; in the first pass it is close to zero. Starts 0.020 s apart give the video
    // and audio 0.020 s.
    const double elapsed = static_cast<double>(frameStart - previousFrameStart) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
    previousFrameStart = frameStart;
    video.Update(elapsed);
    audio.Update(elapsed);
    if (hooks.afterFrame) hooks.afterFrame(manager, *engine, steps);
    // Tested after the frame and in fixed ticks, so the count can pass the limit: with a limit of
    // 10, a frame that begins at 9 and makes 3 ticks ends the game at 12. A limit of 0 still plays
    // one frame.
    if (options.quitAfter && steps >= *options.quitAfter) quit = true;
    if (!window->HasVsync()) {
      const double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                           static_cast<double>(SDL_GetPerformanceFrequency());
      // Without vsync the loop has to pace itself, so the rest of a sixtieth of a second is slept
      // away. A frame that took 0.010 s leaves about 6.67 ms, which the cast cuts to 6.
      if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
    }
  }
  // The video stops while the audio device it was given still exists.
  video.Stop();
  err << "freerun: played " << steps << " steps; " << errors.Count() << " errors logged\n";
  return 0;
}

}  // namespace freerun
