/*
 * Builds the level scene from a controller and its display, registers that build under the scene's
 * path, and finds the display again once the scene is loaded.
 */
#include "ui/level_scene.h"

#include "engine/engine.h"
#include "engine/scene.h"
#include "level/play/level_scene_controller.h"
#include "ui/screens/pre_gameplay_screen.h"
#include "ui/widgets/in_level_display.h"

namespace freerun::ui {

void BuildLevelScene(engine::Scene& scene, const LevelSceneSetup& setup) {
  // Without a seed function each level gets seed 1, and so the same seed every time.
  const std::uint32_t seed = setup.seed ? setup.seed() : 1;
  engine::Object& root = scene.CreateObject("Level");
  LevelSceneController& controller =
      root.AddComponent<LevelSceneController>(*setup.services, seed, setup.keyboard, setup.touch, setup.scripting);
  controller.startHeld = true;
  InLevelDisplay& display =
      InLevelDisplay::Create(scene, setup.viewport ? setup.viewport() : engine::ViewportSize{1280, 720});
  controller.SetDisplay(&display);
}

void RegisterLevelScene(engine::Engine& engine, LevelSceneSetup setup) {
  // The setup is copied into the builder, but its pointers still refer to the caller's objects.
  engine.Scenes().RegisterScene(kLevelScenePath, [setup](engine::Scene& scene) { BuildLevelScene(scene, setup); });
}

InLevelDisplay* CurrentLevelDisplay(engine::Engine& engine) {
  const engine::Scene* scene = engine.Scenes().GetScene(kLevelScenePath);
  if (!scene) return nullptr;
  // Only root objects are searched, so a display placed under a parent would not be found.
  for (const auto& root : scene->RootObjects()) {
    if (InLevelDisplay* display = root->GetComponent<InLevelDisplay>()) return display;
  }
  return nullptr;
}

}  // namespace freerun::ui
