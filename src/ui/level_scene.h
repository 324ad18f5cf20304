#pragma once
// The level scene of the game ("Scenes/Level"), which the level-load sequence loads on top of the interface
// scene: the level scene controller, whose level is held from its build until the sequence lets it step, and
// the level's own display, which the controller drives.

#include <cstdint>
#include <functional>

#include "engine/devices/renderer.h"

namespace freerun {
class KeyboardController;
class LevelScriptingFactory;
class LevelServices;
class TouchController;
}  // namespace freerun

namespace freerun::engine {
class Engine;
class Scene;
}  // namespace freerun::engine

namespace freerun::ui {

class InLevelDisplay;

struct LevelSceneSetup {
  // The running level's services; must outlive every level scene.
  LevelServices* services = nullptr;
  // The player's swipes and arrow keys (either may be null); they must outlive the scenes.
  KeyboardController* keyboard = nullptr;
  TouchController* touch = nullptr;
  // The trigger scripts (null: none run); must outlive the scenes.
  LevelScriptingFactory* scripting = nullptr;
  // The seed of each new level's generator.
  std::function<std::uint32_t()> seed;
  // The window's size when a scene is built; the display follows later sizes through SetViewport.
  std::function<engine::ViewportSize()> viewport;
};

// Builds the scene's level and display into `scene`.
void BuildLevelScene(engine::Scene& scene, const LevelSceneSetup& setup);
// Registers that build with the engine.
void RegisterLevelScene(engine::Engine& engine, LevelSceneSetup setup);
// The display of the level scene now loaded; none without one.
InLevelDisplay* CurrentLevelDisplay(engine::Engine& engine);

}  // namespace freerun::ui
