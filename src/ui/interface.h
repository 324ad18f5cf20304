#pragma once
// The whole interface in one call: the root (canvas, parents, fade image), the input blocker and the screen
// manager with every screen and popup pair built so far, registered in the game's order.

#include <filesystem>
#include <memory>

#include "engine/devices/renderer.h"
#include "shell/analytics/service_settings.h"
#include "ui/framework/screen_manager.h"

namespace freerun::engine {
class Browser;
class Engine;
class Http;
class ImageCodec;
class Video;
}  // namespace freerun::engine

namespace freerun::ui {

class UiRoot;

// The devices and settings the screens use around them; every pointer may be null (the screen then does
// without: no house ad, no browser) and must outlive the screen manager.
struct InterfaceContext {
  engine::Http* http = nullptr;
  const engine::ImageCodec* images = nullptr;
  engine::Browser* browser = nullptr;
  // The application's persistent data folder (the house ad's cache); empty: nothing is cached.
  std::filesystem::path dataFolder;
  AddressSettings addresses;
  // The device the video screen plays its clips on; none: every clip ends at once.
  engine::Video* video = nullptr;
};

// Registers the pairs in their order (within each parent, a later one is drawn over an earlier one).
void RegisterInterfacePairs(ScreenManager& manager, const InterfaceContext& context = {});

// Makes the root and the blocker in the engine's active scene (as the interface scene does).
UiRoot& BuildInterfaceRoot(engine::Engine& engine, engine::ViewportSize viewport);
// The manager with every pair, over the root of the interface scene.
std::unique_ptr<ScreenManager> BuildScreenManager(UiRoot& root, const InterfaceContext& context = {});

// Both: the root and the blocker, then the manager over them. The save and localization managers should exist
// first: the wallets and the translated texts read them when made.
std::unique_ptr<ScreenManager> BuildInterface(engine::Engine& engine, engine::ViewportSize viewport,
                                              const InterfaceContext& context = {});

}  // namespace freerun::ui
