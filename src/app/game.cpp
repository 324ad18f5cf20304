#include "app/game.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <optional>

#include "app/error_count.h"
#include "app/focus_pause.h"
#include "app/level_drawing.h"
#include "app/level_session.h"
#include "app/player_game.h"
#include "app/window_alert.h"
#include "character/animation/animation_loader.h"
#include "engine/devices/devices.h"
#include "engine/log.h"
#include "engine/headless/headless_audio.h"
#include "engine/sdl/curl_http.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/sdl/sdl_image_codec.h"
#include "engine/sdl/sdl_devices.h"
#include "engine/sdl/sdl_input.h"
#include "engine/sdl/sdl_video.h"
#include "engine/sdl/sdl_window_renderer.h"
#include "level/play/level_main_controller.h"
#include "level/play/playable_level.h"
#include "shell/save/data_folder.h"
#include "shell/services/sound_startup.h"
#include "shell/sound/sounds_manager.h"
#include "ui/ad_placeholder_view.h"
#include "ui/framework/ui_root.h"
#include "ui/level_scene.h"
#include "ui/startup/preloader.h"
#include "ui/widgets/in_level_display.h"

namespace freerun {

namespace {

// After a recorded run has ended, the window stays on it this long so that it can be seen.
constexpr std::uint32_t kStepsShownAfterEnd = 60;
constexpr double kFrameSeconds = 1.0 / 60.0;

bool IsQuit(const engine::InputEvent& event) {
  return event.type == engine::InputEventType::Quit ||
         (event.type == engine::InputEventType::KeyDown && event.key == engine::KeyCode::Escape);
}

bool IsPlayOn(const engine::InputEvent& event) {
  return event.type == engine::InputEventType::PointerDown || event.type == engine::InputEventType::KeyDown;
}

void DrawHeldNotice(engine::Renderer& renderer) {
  const engine::ViewportSize size = renderer.Viewport();
  renderer.SetView(engine::ViewTransform::Pixels(size));
  renderer.FillRect({{0.0f, size.height / 2.0f - 40.0f}, {static_cast<float>(size.width), size.height / 2.0f + 40.0f},
                     {0.0f, 0.0f, 0.0f, 0.55f}, 1 << 30});
  engine::TextDraw text;
  text.text = "Paused: click or press a key to play on";
  text.size = 32;
  text.color = {1.0f, 0.93f, 0.8f, 1.0f};
  text.position = {size.width / 2.0f, size.height / 2.0f - 20.0f};
  text.align = engine::TextAlign::Center;
  text.sortOrder = (1 << 30) + 1;
  renderer.DrawText(std::move(text));
}

// The sound device, or silence when it cannot be opened.
std::unique_ptr<engine::Audio> OpenAudio(const std::filesystem::path& content) {
  std::string error;
  std::unique_ptr<engine::Audio> audio = engine::SdlAudio::Open(content, error);
  if (audio) return audio;
  engine::Log::Warning("No sound: " + error);
  auto silence = std::make_unique<engine::HeadlessAudio>();
  silence->Silence();
  return silence;
}

// A slow frame makes up its ticks, but never past the step the game is to quit at.
void CapTicksBeforeQuit(engine::Engine& engine, std::optional<std::uint32_t> quitAfter, std::uint32_t steps,
                        int maxTicks) {
  if (!quitAfter) return;
  const std::uint32_t left = *quitAfter > steps ? *quitAfter - steps : 1;
  engine.Timestep().SetMaxTicksPerFrame(static_cast<int>(std::min<std::uint32_t>(left, maxTicks)));
}

double SecondsSince(Uint64 start) {
  return static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Without vsync the loop sleeps out the rest of a 60 Hz frame.
void WaitOutFrame(const engine::SdlWindowRenderer& window, Uint64 frameStart) {
  if (window.HasVsync()) return;
  const double spent = SecondsSince(frameStart);
  if (spent < kFrameSeconds) SDL_Delay(static_cast<Uint32>((kFrameSeconds - spent) * 1000.0));
}

// Why the content folder of the command line cannot be played, or nothing when it can: it is not there, it is
// no content pack (it lacks the moves file every start reads), or a level start's level cannot be played (its
// file, or a file its run needs, is missing or damaged). Said before anything opens or is made (the window, the
// data folder, the sound device), with a display or without one.
std::optional<std::string> ContentFault(const GameOptions& options) {
  namespace fs = std::filesystem;
  const fs::path& content = options.play.content;
  std::error_code ec;
  if (!fs::is_directory(content, ec)) return "content folder \"" + content.string() + "\" does not exist";
  const fs::path moves = fs::path(AnimationLoader::kFolder) / AnimationLoader::kFile;
  if (!fs::is_regular_file(content / moves, ec)) {
    return "content folder \"" + content.string() + "\" is no content pack: it has no " + moves.string();
  }
  if (options.playerStart) return std::nullopt;
  // The level is built once headless, as the simulator builds it, so that a refusal opens no window. Its lines
  // are held back for good: the window's own build of the level says them.
  const engine::ConsoleHold lines;
  std::string error;
  if (!LevelSession::Start(options.play, std::make_unique<engine::ManualClock>(), nullptr, error)) return error;
  return std::nullopt;
}

// A --data folder that cannot be made is refused in one line.
bool MakeTheDataFolder(const GameOptions& options, std::ostream& err) {
  std::string error;
  if (options.dataFolder.empty() || MakeDataFolder(options.dataFolder, error)) return true;
  err << "freerun: " << error << "\n";
  return false;
}

// The window and the devices on it, as both ways of starting the game open them.
struct GameWindow {
  std::unique_ptr<engine::SdlWindowRenderer> window;
  engine::SdlInput input;
  engine::Devices devices;
  std::unique_ptr<engine::Audio> audio;
};

// The window, its input, the platform services (the save goes to the data folder: one that cannot be made
// shows at start) and the sound device; none, with the reason written to `err`, without a window.
std::unique_ptr<GameWindow> OpenGameWindow(const GameOptions& options, std::ostream& err) {
  std::string error;
  auto game = std::make_unique<GameWindow>();
  game->window = engine::SdlWindowRenderer::Open({}, error);
  if (!game->window) {
    err << "freerun: " << error << "\n";
    return nullptr;
  }
  game->input.SetWindowSize(game->window->Viewport().width, game->window->Viewport().height);
  engine::InstallSdlServices(game->devices, options.dataFolder, game->window->Window());
  game->audio = OpenAudio(options.play.content);
  return game;
}

}  // namespace

int RunGame(const GameOptions& options, std::ostream& out, std::ostream& err, const GameHooks& hooks) {
  if (const std::optional<std::string> fault = ContentFault(options)) {
    err << "freerun: " << *fault << "\n";
    return 1;
  }
  if (!MakeTheDataFolder(options, err)) return 1;
  const ErrorCount errors;
  const std::unique_ptr<GameWindow> opened = OpenGameWindow(options, err);
  if (!opened) return kExitNoWindow;
  engine::SdlWindowRenderer* const window = opened->window.get();
  engine::SdlInput& input = opened->input;
  engine::Audio* const audio = opened->audio.get();

  // The sound service exists before the level is built, so that the level's music starts with it.
  StartSoundService(*audio);
  struct SoundServiceEnd {
    ~SoundServiceEnd() { SoundsManager::Clear(); }
  } soundServiceEnd;  // the service goes before the device it plays on

  std::string error;
  std::unique_ptr<LevelSession> session =
      LevelSession::Start(options.play, std::make_unique<engine::SteadyClock>(), &input, error);
  if (!session) {
    err << "freerun: " << error << "\n";
    return 1;
  }
  LevelDrawing drawing(*window, options.play.content);
  // A level played by hand holds while the window is out of focus. One played by a key script (a recorded run,
  // --keys) does not: its keys fall on its steps, which must come out the same whatever has the focus.
  const FocusPause* focus = nullptr;
  if (options.play.keys.empty() && !options.expect && !hooks.inputAtFixedSteps) {
    focus = &session->Engine().CreatePersistentObject("Focus Pause").AddComponent<FocusPause>();
  }

  session->pollEvents = [&] { window->PumpEvents(input, &session->Engine()); };
  // The run's outcome is read before the step after its end, as freerun-sim does (a recorded run's also after
  // its last step), so it is the run's own even when the game plays on after it.
  std::optional<RunOutcome> outcome;
  std::optional<std::uint32_t> endedAt;
  session->beforeStep = [&](std::uint32_t step) {
    const LevelMainController* level = session->Level();
    if (level && !endedAt && (level->LastEnd() != RunEnd::None || (options.expect && step >= options.play.steps))) {
      endedAt = step;
      outcome = OutcomeOf(*level, step);
    }
    if (hooks.beforeStep) hooks.beforeStep(step);
  };
  bool heldByLevel = false;
  session->draw = [&] {
    drawing.DrawFrame(*session, [&](engine::Renderer& renderer) {
      if (heldByLevel) DrawHeldNotice(renderer);
    });
  };

  const int maxTicks = session->Engine().Timestep().MaxTicksPerFrame();
  bool quit = false;
  Uint64 previousFrameStart = SDL_GetPerformanceCounter();
  while (!quit) {
    const Uint64 frameStart = SDL_GetPerformanceCounter();
    CapTicksBeforeQuit(session->Engine(), options.quitAfter, session->Steps(), maxTicks);
    session->RunFrame();
    audio->Update(static_cast<double>(frameStart - previousFrameStart) / static_cast<double>(SDL_GetPerformanceFrequency()));
    previousFrameStart = frameStart;
    LevelMainController* level = session->Level();
    for (const engine::InputEvent& event : session->Input().Events()) {
      if (IsQuit(event)) quit = true;
      // The level holds itself after a failed run without a key: a click or a key plays on.
      if (heldByLevel && level && IsPlayOn(event)) level->SetPauseRender(false);
    }
    heldByLevel = level && level->pauseRender() && !(focus && focus->IsHolding());
    const std::uint32_t steps = session->Steps();
    if (options.expect && endedAt && steps >= *endedAt + kStepsShownAfterEnd) quit = true;
    if (options.quitAfter && steps >= *options.quitAfter) quit = true;
    if (hooks.afterFrame) hooks.afterFrame(*session);
    WaitOutFrame(*window, frameStart);
  }
  const std::uint32_t steps = session->Steps();
  if (!outcome && session->Level()) outcome = OutcomeOf(*session->Level(), steps);
  session.reset();
  if (outcome) out << OutcomeJson(*outcome) << "\n";
  err << "freerun: played " << steps << " steps; " << errors.Count() << " errors logged\n";
  if (!options.expect) return 0;
  if (!outcome) {
    err << "freerun: the run ended before its level could be read\n";
    return 1;
  }
  const std::string differences = CheckOutcome(*options.expect, *outcome);
  if (!differences.empty()) {
    err << "freerun: the run did not come out as recorded: " << differences << "\n";
    return 1;
  }
  return 0;
}

void DrawPlayerFrame(LevelDrawing& drawing, PlayerGame& game, const std::function<void(engine::Renderer&)>& over) {
  drawing.DrawFrame(game.Engine(), game.Level(), [&game, &over](engine::Renderer& renderer) {
    // The level's own display (messages, trick texts, hints, the hunter marker) under the interface.
    if (const ui::InLevelDisplay* display = ui::CurrentLevelDisplay(game.Engine())) display->Draw(renderer);
    if (const ui::UiRoot* root = ui::UiRoot::Instance()) root->Draw(renderer);
    ui::DrawAdPlaceholder(renderer, game.AdPlaceholder());
    if (over) over(renderer);
  });
}

int RunPlayerGame(const GameOptions& options, std::ostream&, std::ostream& err, const PlayerGameHooks& hooks) {
  if (const std::optional<std::string> fault = ContentFault(options)) {
    err << "freerun: " << *fault << "\n";
    // The player is told in the start-up's alert, as of any start-up that stops; a game bounded in steps opens
    // no window to tell it in.
    engine::SdlAlert nativeBox;
    engine::Alert* alert = options.quitAfter ? nullptr : hooks.alert ? hooks.alert : &nativeBox;
    if (alert) alert->Show(ui::StartFailureAlert(*fault), {});
    return 1;
  }
  if (!MakeTheDataFolder(options, err)) return 1;
  const ErrorCount errors;
  const std::unique_ptr<GameWindow> opened = OpenGameWindow(options, err);
  if (!opened) return kExitNoWindow;
  engine::SdlWindowRenderer* const window = opened->window.get();
  engine::SdlInput& input = opened->input;
  const engine::Devices& devices = opened->devices;
  engine::Audio* const audio = opened->audio.get();
  engine::CurlHttp http;
  const engine::SdlImageCodec images;

  PlayerDevices on;
  on.input = &input;
  on.audio = audio;
  on.http = &http;
  on.images = &images;
  // The start-up's alert: the window's native box holds the frame loop until it is answered, so a game that
  // ends at a step draws its own, which that step closes.
  WindowAlert windowAlert;
  on.alert = hooks.alert ? hooks.alert : options.quitAfter ? &windowAlert : devices.alert.get();
  on.browser = devices.browser.get();
  on.locale = devices.locale.get();
  on.dataFolder = devices.storage->DataFolder();
  on.whyNoDataFolder = devices.storage->WhyNoFolder();
  on.viewport = window->Viewport();
  // The clips' sound goes to the sound device's clip channel; silent clips without one.
  engine::SdlVideo video(options.play.content, dynamic_cast<engine::SdlAudio*>(audio));
  on.video = &video;
  std::uint32_t steps = 0;
  std::optional<std::string> startFailure;
  std::optional<std::string> progressNotKept;
  {
    PlayerGame game(on, options.play.content, hooks.clock ? hooks.clock() : std::make_unique<engine::SteadyClock>(),
                    options.play.seed);
    LevelDrawing drawing(*window, options.play.content);
    game.pollEvents = [&] { window->PumpEvents(input, &game.Engine()); };
    game.beforeStep = [&](std::uint32_t step) {
      if (hooks.beforeStep) hooks.beforeStep(step);
    };
    game.draw = [&] {
      DrawPlayerFrame(drawing, game, [&](engine::Renderer& renderer) { windowAlert.Draw(renderer); });
    };
    const int maxTicks = game.Engine().Timestep().MaxTicksPerFrame();
    Uint64 previousFrameStart = SDL_GetPerformanceCounter();
    bool quit = false;
    while (!quit) {
      const Uint64 frameStart = SDL_GetPerformanceCounter();
      CapTicksBeforeQuit(game.Engine(), options.quitAfter, game.Steps(), maxTicks);
      game.RunFrame();
      windowAlert.Process(game.Input().Events());
      const double elapsed = static_cast<double>(frameStart - previousFrameStart) /
                             static_cast<double>(SDL_GetPerformanceFrequency());
      video.Update(elapsed);
      audio->Update(elapsed);
      previousFrameStart = frameStart;
      if (hooks.afterFrame) hooks.afterFrame(game);
      quit = game.QuitRequested() || (options.quitAfter && game.Steps() >= *options.quitAfter);
      WaitOutFrame(*window, frameStart);
    }
    steps = game.Steps();
    startFailure = game.StartFailure();
    progressNotKept = game.ProgressNotKept();
  }
  err << "freerun: played " << steps << " steps; " << errors.Count() << " errors logged\n";
  if (startFailure) {
    err << "freerun: the game could not start: " << *startFailure << "\n";
    return 1;
  }
  if (progressNotKept) {
    err << "freerun: the progress of this session was not kept: " << *progressNotKept << "\n";
    return kExitProgressNotKept;
  }
  return 0;
}

int GameMain(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<GameOptions> options = ParseGameArguments(args, error);
  if (!options) {
    err << "freerun: " << error << "\n";
    return kExitBadArguments;
  }
  if (options->help) {
    out << GameOptions::kUsage << "\n\n"
        << "Starts the game in a window as a player does: the load bar, the consent, the intro and the lobby.\n"
           "Escape is the device back key (in the lobby it asks whether to quit); the window's close button\n"
           "quits. For level makers, --level plays a level straight away (with its mode, seed and key script,\n"
           "keys as freerun-sim takes them) and --run a recorded run (tests/runs/X.json, which quits once the\n"
           "run has ended and fails when it does not come out as recorded); there Escape quits. Mouse drags and\n"
           "the arrow keys are swipes; --quit-after STEPS quits after that many fixed steps (60 a second; at most\n"
           "216000, an hour). A level whose content lacks a file its run needs is refused in one line naming it.\n"
           "--data DIR keeps the game's data there instead of the user's folder.\n\n"
           "Exit codes:\n"
           "  0  the game ended: the player quit, --quit-after was reached, or the run came out as recorded\n"
           "  1  refused or failed: content that is no content pack or lacks a file the level needs, a --data\n"
           "     folder that cannot be made, a start-up that stops, a run that does not come out as recorded\n"
           "  2  bad arguments (a number past its bound included)\n"
           "  3  no display\n"
           "  4  the game was played, but the save could not keep the session's progress (the player is told\n"
           "     in the game)\n";
    return 0;
  }
  engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
  if (options->playerStart) return RunPlayerGame(*options, out, err);
  return RunGame(*options, out, err);
}

}  // namespace freerun
