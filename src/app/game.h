#pragma once
// The game in its window, at 60 fixed steps a second whatever the frame rate, with mouse drags and the arrow
// keys as swipes.
//
// As a player starts it (RunPlayerGame): the load bar, the consent, the intro and the lobby, and from there
// the whole game (PlayerGame); Escape is the device back key, and the game ends when it is quit from inside
// or the window is closed.
//
// Straight into a level for level makers (RunGame): the level or recorded run of the command line. The level
// reloads itself after a failure; when it holds itself because the player gave no key during a failed run, a
// click or key plays on. Losing the window's focus pauses the level until the focus comes back. The window's
// close button or Escape ends the game, and so does a recorded run once it has ended (or run its steps).
//
// Either way --quit-after ends it after that many fixed steps, a start-up that has stopped included.

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>

#include "app/game_options.h"

namespace freerun {

// Exit codes beyond 0 (success) and 1 (a content folder that is no content pack, a --data folder that cannot
// be made, a start-up that stopped, a level that cannot be played, or a recorded run that did not come out as
// expected).
inline constexpr int kExitBadArguments = 2;
inline constexpr int kExitNoWindow = 3;
// A player's session whose progress the save file does not hold at its end (the save could not be read or
// written); the player was told at the start.
inline constexpr int kExitProgressNotKept = 4;

class LevelDrawing;
class LevelSession;
class PlayerGame;

namespace engine {
class Alert;
class Clock;
class Renderer;
}

struct GameHooks {
  // Before each fixed step, after the key script's keys for it: tests push window events here.
  std::function<void(std::uint32_t step)> beforeStep;
  // After each frame, to watch the level.
  std::function<void(LevelSession& session)> afterFrame;
  // The hooks press the level's keys at fixed steps, as a key script does: the level then plays on when the
  // window loses the focus (to another window of the display), as a key script's does.
  bool inputAtFixedSteps = false;
};

struct PlayerGameHooks {
  // Before each fixed step: tests push window events here.
  std::function<void(std::uint32_t step)> beforeStep;
  // After each frame, to watch the game.
  std::function<void(PlayerGame& game)> afterFrame;
  // In place of the alert of a start-up that fails (the window's native box, which blocks until someone
  // answers it; with --quit-after the one the window draws, which that step closes): tests answer it
  // themselves.
  engine::Alert* alert = nullptr;
  // Makes the game's clock in place of the steady one: a test that takes pictures moves its own a fixed time a
  // frame, so that a frame shows the same in every run whatever the machine's pace.
  std::function<std::unique_ptr<engine::Clock>()> clock;
};

// One frame of the player's game as its window shows it: the level, its display, the interface, the ad
// stand-in's video, then `over` (may be empty).
void DrawPlayerFrame(LevelDrawing& drawing, PlayerGame& game,
                     const std::function<void(engine::Renderer&)>& over = {});

// The game as a player starts it, until it ends; the exit code. A summary of steps played and errors logged
// goes to `err`, and so does the reason of a start-up that stopped (the exit code is then 1) or, naming the
// folder, of progress that was not kept (kExitProgressNotKept). A content folder that is no content pack is
// refused before anything opens, in one line and, unless --quit-after bounds the game, in the start-up's alert.
int RunPlayerGame(const GameOptions& options, std::ostream& out, std::ostream& err, const PlayerGameHooks& hooks = {});

// A level straight from the command line, until the game ends; the exit code. The level's outcome (a recorded
// run's when it has ended) goes to `out` as one JSON line, a summary of steps played and errors logged to
// `err`. A level that cannot be played is refused in one line before the window opens.
int RunGame(const GameOptions& options, std::ostream& out, std::ostream& err, const GameHooks& hooks = {});

// The whole program: arguments, --help, then RunPlayerGame or, with --level or --run, RunGame.
int GameMain(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace freerun
