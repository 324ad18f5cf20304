#pragma once
// What a figure asks of the running level: ending the run, the camera, sounds, the save and the areas that
// key input and moves consult. The running level implements it; tests use fakes. A figure without hooks
// simply skips these calls.

#include <string_view>

namespace freerun {

class ControllerStatistics;
class ModelHuman;
class KeyVariables;

class CharacterLevelHooks {
 public:
  virtual ~CharacterLevelHooks() = default;

  // The run ends for `model` by a fatal fall or hit; the level reloads after `delaySeconds`.
  virtual void Death(ModelHuman& model, float delaySeconds) = 0;
  // The level camera stops following its target.
  virtual void StopCamera() = 0;
  // Plays a sound effect of the sound service by name ("bodyfall1").
  virtual void PlaySound(std::string_view name) = 0;
  // Adds a coin's score to the save's coins and writes the save at once.
  virtual void AddCoins(int score) = 0;
  // Adds a finished run's statistics to the save and writes it (the player's own figure only).
  virtual void AddRunStatistics(const ControllerStatistics& statistics) = 0;

  // The active catch area, if any, arrests its targets.
  virtual void Arrest(ModelHuman& /*model*/) {}
  // A trick move started inside the current trick area.
  virtual void TrickGetByModel(ModelHuman& /*model*/) {}
  // Key input while a tutorial area is active: true when the area holds this key back.
  virtual bool TutorialRefuses(ModelHuman& /*model*/, const KeyVariables& /*key*/) { return false; }
  // Inside a trick area whose trick the player does not own.
  virtual bool TrickNotBought() const { return false; }
  virtual void ShowTrickNotBought() {}
};

}  // namespace freerun
