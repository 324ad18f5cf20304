#pragma once
// The whole interface in one call: the root (canvas, parents, fade image), the input blocker and the screen
// manager with every screen and popup pair built so far, registered in the game's order.

#include <memory>

#include "engine/devices/renderer.h"
#include "ui/framework/screen_manager.h"

namespace freerun::engine {
class Engine;
}

namespace freerun::ui {

// Registers the pairs in their order (within each parent, a later one is drawn over an earlier one).
void RegisterInterfacePairs(ScreenManager& manager);

// Makes the root and the blocker in the engine's active scene and the manager over them. The save and
// localization managers should exist first: the wallets and the translated texts read them when made.
std::unique_ptr<ScreenManager> BuildInterface(engine::Engine& engine, engine::ViewportSize viewport);

}  // namespace freerun::ui
