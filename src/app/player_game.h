#pragma once
// The game as a player starts it, on whatever devices it is given: the start scene with the preloader (the
// consent, the load bar), the interface scene and the application object's start (the intro, the lobby, the
// menu music), and the level scene that the level-load sequence loads over the interface. The remote
// services are the ones the data folder's "Services.json" chooses (the local stand-ins by default).
//
// Input: every frame's events go to the interface root of the moment and to the level's touch and key
// watchers; Escape (or Back) is the device back key. The game wants to end (QuitRequested) when it is asked
// to quit from inside (the lobby's quit question, a withdrawn consent, a start-up that cannot go on) or the
// window is closed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/level_session.h"
#include "character/animation/animation_library.h"
#include "character/input/input_frame.h"
#include "engine/devices/renderer.h"
#include "engine/engine.h"
#include "foundation/util/random.h"
#include "shell/ads/ad_placeholder.h"
#include "shell/analytics/service_settings.h"
#include "triggers/level/trigger_level.h"

namespace freerun {

namespace engine {
struct HeadlessDevices;
class Alert;
class Audio;
class Browser;
class Http;
class ImageCodec;
class Input;
class Locale;
class Video;
}  // namespace engine

namespace ui {
class InterfaceAdPresentation;
class ScreenManager;
}  // namespace ui

class AdServices;
class AnalyticsServices;
class DispatcherPost;
class LevelMainController;
class ShellLevelServices;
class UserDataHooks;

// What the game plays on; none is owned, each outlives the game. Every pointer but `input` may be null.
struct PlayerDevices {
  engine::Input* input = nullptr;
  engine::Audio* audio = nullptr;
  engine::Http* http = nullptr;
  const engine::ImageCodec* images = nullptr;
  engine::Alert* alert = nullptr;
  engine::Browser* browser = nullptr;
  const engine::Locale* locale = nullptr;
  // The video screen's clips play here.
  engine::Video* video = nullptr;
  // The persistent data folder (the save, the house ad's cache, the services' settings and records).
  std::filesystem::path dataFolder;
  // Why the platform gave none, when `dataFolder` is empty (engine::Storage::WhyNoFolder); may be empty.
  std::string whyNoDataFolder;
  engine::ViewportSize viewport{1280, 720};
};

// The game's devices over the headless ones (tests and offscreen pictures), with a real picture decoder.
PlayerDevices HeadlessPlayerDevices(const engine::HeadlessDevices& headless, const engine::ImageCodec* images);

class PlayerGame {
 public:
  static constexpr const char* kLevelScene = "Scenes/Level";

  // Builds the start scene at once: the preloader has taken its first step when this returns. `seed` seeds
  // the shell's generator and the session's first start of a level, which so plays as `freerun --level` does
  // with that seed; each later start (a replay, another story) takes the next draw of the shell's generator.
  PlayerGame(const PlayerDevices& devices, const std::filesystem::path& content, std::unique_ptr<engine::Clock> clock,
             std::uint32_t seed = 1);
  ~PlayerGame();
  PlayerGame(const PlayerGame&) = delete;
  PlayerGame& operator=(const PlayerGame&) = delete;

  void RunFrame();

  engine::Engine& Engine() { return *engine_; }
  // The screen manager, once the application object has made it.
  ui::ScreenManager* Screens() const;
  // The running level; none outside a level.
  LevelMainController* Level() const;
  // This frame's input events.
  const InputFrame& Input() const { return inputFrame_; }
  // Fixed ticks run since the start.
  std::uint32_t Steps() const { return steps_; }
  bool QuitRequested() const { return quit_; }
  // Why the start-up stopped; nothing while it has not.
  const std::optional<std::string>& StartFailure() const { return startFailure_; }
  // Why the save file does not hold the session's progress now, naming the folder; nothing while it does (or
  // before the save is read).
  std::optional<std::string> ProgressNotKept() const;
  AnalyticsServices& Analytics() { return *analytics_; }
  AdServices& Ads() { return *ads_; }
  // The local ad stand-in's video while one plays; the window draws it over everything.
  const AdPlaceholderBoard& AdPlaceholder() const { return adPlaceholder_; }

  // Called at the start of each frame, before the input device is read (the window pumps its events here).
  std::function<void()> pollEvents;
  // Called before each fixed tick with the step it is about to make.
  std::function<void(std::uint32_t step)> beforeStep;
  // Called once per frame to draw.
  std::function<void()> draw;

 private:
  void RouteInput();
  void BuildLevelScene(engine::Scene& scene);
  // The seed of a level start's generator: the session's seed the first time, then a draw of the shell's.
  std::uint32_t NextLevelSeed();

  PlayerDevices devices_;
  std::uint32_t seed_;
  bool levelStarted_ = false;
  // Declared before the engine: the level and the screens find them while the engine tears down.
  ContentRootScope root_;
  AnimationLibrary library_;
  TriggerScripting scripting_;
  InputFrame inputFrame_;
  ServiceSettings settings_;
  // The shell's generator: the ads' chances and the seeds of the later level starts.
  Random random_;
  std::uint32_t steps_ = 0;
  bool quit_ = false;
  std::optional<std::string> startFailure_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<DispatcherPost> post_;
  std::unique_ptr<AnalyticsServices> analytics_;
  std::unique_ptr<UserDataHooks> saveHooks_;
  std::unique_ptr<ui::InterfaceAdPresentation> presentation_;
  // Before the ads: their service's thread writes to it until they go.
  AdPlaceholderBoard adPlaceholder_;
  std::unique_ptr<AdServices> ads_;
  std::unique_ptr<ShellLevelServices> levelServices_;
};

}  // namespace freerun
