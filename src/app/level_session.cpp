/*
 * Plays one level on an engine of its own and presses scripted keys as its ticks come round. Start
 * checks the level file, loads the moves, creates the level scene and hooks, then runs a first
 * frame to build the level; a failure returns null and tears down what was made. After that each
 * frame drains input into the shared input frame, and BeforeTick runs ahead of each fixed tick to
 * press keys and count steps.
 */
#include "app/level_session.h"

#include "character/input/keyboard_controller.h"
#include "character/input/key_variables.h"
#include "character/input/touch_controller.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_scene_controller.h"
#include "level/play/playable_level.h"

namespace freerun {

LevelSession::LevelSession(const SimulationOptions& options, std::unique_ptr<engine::Clock> clock,
                           engine::Input* input)
    : root_(options.content),
      services_(LevelSelection{options.level, options.hunterMode}),
      input_(input),
      keys_(options.keys),
      engine_(std::make_unique<engine::Engine>(std::move(clock))) {
  // Without the player's save the level plays as a new player's run, as freerun-sim plays it.
  services_.OwnStartingTricks();
}

LevelSession::~LevelSession() {
  // The level scene goes first, while the moves, the services and the content root are still there.
  engine_.reset();
}

std::unique_ptr<LevelSession> LevelSession::Start(const SimulationOptions& options,
                                                  std::unique_ptr<engine::Clock> clock, engine::Input* input,
                                                  std::string& error) {
  if (!CheckLevelFile(options.content, options.level, error)) return nullptr;
  std::unique_ptr<LevelSession> session(new LevelSession(options, std::move(clock), input));
  if (!LoadMovesAndFrames(session->library_, options.content, error)) return nullptr;

  engine::Engine& engine = *session->engine_;
  KeyboardController* keyboard = nullptr;
  TouchController* touch = nullptr;
  if (input) {
    engine::Object& watchers = engine.CreateObject("Input");
    keyboard = &watchers.AddComponent<KeyboardController>(&session->inputFrame_);
    touch = &watchers.AddComponent<TouchController>(&session->inputFrame_);
  }
  engine.CreateObject("Level").AddComponent<LevelSceneController>(session->services_, options.seed, keyboard, touch,
                                                                   &session->scripting_);
  // The hooks hold a raw pointer to the session; it stays valid because the session owns the
  // engine and lives at one heap address.
  engine.Hooks().onEvents = [s = session.get()] {
    if (s->pollEvents) s->pollEvents();
    if (s->input_) s->inputFrame_.Drain(*s->input_);
  };
  engine.Hooks().onFixedTick = [s = session.get()] { s->BeforeTick(); };
  engine.Hooks().onDraw = [s = session.get()] {
    if (s->draw) s->draw();
  };
  // A first frame builds the level; with a still clock it makes no step.
  if (!BuildPlayableLevel([&engine] { engine.RunFrame(); }, options.level, error)) return nullptr;
  return session;
}

LevelMainController* LevelSession::Level() const { return LevelMainController::current(); }

void LevelSession::RunFrame() { engine_->RunFrame(); }

void LevelSession::BeforeTick() {
  if (LevelMainController* level = Level()) {
    // Presses each key that is due, so two keys for step 5 both go before that tick, and keys that
    // fell due while there was no level go at the first tick that has one. The script must be in
    // step order, since a later step holds back what follows it.
    for (; nextKey_ < keys_.size() && keys_[nextKey_].step <= steps_; ++nextKey_) {
      level->KeysVariables(KeyVariables(keys_[nextKey_].key));
    }
  }
  if (beforeStep) beforeStep(steps_);
  ++steps_;
}

}  // namespace freerun
