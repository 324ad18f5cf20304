#pragma once
// A level played straight from the command line, as the game window and the screenshot tool play it: the
// content root, the moves and their frames, the level's services, an engine with the level scene and the
// location's camera, and the key script pressed at its steps. One step is one fixed tick of the engine; the
// script's key for step N is pressed just before the tick that makes step N (as freerun-sim does), whatever
// the frame rate.
//
// Played this way (no interface) the level runs on the headless level services: they keep the coins and
// screens it asks for, and delays run on the engine's tweens.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "character/animation/animation_library.h"
#include "character/input/input_frame.h"
#include "engine/engine.h"
#include "level/play/level_services.h"
#include "level/play/level_simulation.h"
#include "level/play/playable_level.h"
#include "shell/play/sound_level_services.h"
#include "triggers/level/trigger_level.h"

namespace freerun {

class KeyboardController;
class LevelMainController;
class TouchController;

namespace engine {
class Input;
}

class LevelSession {
 public:
  // Loads the moves and builds the level of `options` (its content, level, mode, seed and keys; its step
  // limit is the caller's). `input` (may be null: no player input) feeds swipes and keys to the level
  // through the touch and keyboard watchers; the caller fills it before each frame. None, with `error`
  // set, when the content or the level cannot be read.
  static std::unique_ptr<LevelSession> Start(const SimulationOptions& options, std::unique_ptr<engine::Clock> clock,
                                             engine::Input* input, std::string& error);
  ~LevelSession();
  LevelSession(const LevelSession&) = delete;
  LevelSession& operator=(const LevelSession&) = delete;

  // One engine frame: events, as many fixed ticks as the clock gives, the frame update and the draw hook.
  void RunFrame();

  engine::Engine& Engine() { return *engine_; }
  // The running level; none once the scene has gone.
  LevelMainController* Level() const;
  HeadlessLevelServices& Services() { return services_; }
  // This frame's input events (empty without an input device).
  const InputFrame& Input() const { return inputFrame_; }
  // Fixed ticks run since the start.
  std::uint32_t Steps() const { return steps_; }

  // Called at the start of each frame, before the input device is read (the window pumps its events here).
  std::function<void()> pollEvents;
  // Called before each tick with the step it is about to make, after the script's keys for it.
  std::function<void(std::uint32_t step)> beforeStep;
  // Called once per frame to draw.
  std::function<void()> draw;

 private:
  LevelSession(const SimulationOptions& options, std::unique_ptr<engine::Clock> clock, engine::Input* input);

  void BeforeTick();

  // Declared before the engine: the level finds them while the engine tears down.
  ContentRootScope root_;
  AnimationLibrary library_;
  SoundLevelServices services_;
  // The level's trigger scripts; made after the content root is set, since it reads the templates file.
  TriggerScripting scripting_;
  InputFrame inputFrame_;
  engine::Input* input_;
  std::vector<SimulationKey> keys_;
  std::size_t nextKey_ = 0;
  std::uint32_t steps_ = 0;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace freerun
