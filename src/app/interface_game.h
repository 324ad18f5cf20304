#pragma once
// The game through its interface, in the window: the catalogues, the save, the languages and the sound
// service; the interface scene with every registered screen; the level scene the pre-game screen loads on
// top of it; the video device; the level's drawing with the level's display and the interface over it.
// Mouse clicks and drags reach the interface and, as swipes, the level; the arrow keys are swipes; Escape is
// the device back key; the window's close button ends the game, and so does --quit-after.
//
// STAND-IN start, until the application's start-up reaches this branch: the intro clip plays, then the
// pre-game screen of the selected story (the first Downtown story) shows with the menu music. The lobby and
// the result screen are stand-ins too while they are not registered: each passes straight on to the story
// selection.

#include <cstdint>
#include <functional>
#include <ostream>

#include "app/game_options.h"

namespace freerun {

namespace engine {
class Engine;
class SdlAudio;
class Video;
}  // namespace engine

namespace ui {
class ScreenManager;
}

// What the window tests watch and do.
struct InterfaceGameHooks {
  // Before each frame, with the fixed steps run so far: tests push window events here.
  std::function<void(std::uint32_t steps)> beforeFrame;
  // After each frame.
  std::function<void(ui::ScreenManager& screens, engine::Engine& engine, std::uint32_t steps)> afterFrame;
  // The video device the game plays its clips on and the sound device (null: none opened), once made.
  std::function<void(engine::Video& video, engine::SdlAudio* audio)> devicesReady;
};

// Plays until the window closes or --quit-after's steps have run; the exit code. A summary of the steps
// played and the errors logged goes to `err`.
int RunInterfaceGame(const GameOptions& options, std::ostream& out, std::ostream& err,
                     const InterfaceGameHooks& hooks = {});

}  // namespace freerun
