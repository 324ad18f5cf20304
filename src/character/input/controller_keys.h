#pragma once
// A figure's key holder: the one game key the figure is currently allowed to use, with its short life.
// The animation player reads the held key each step and tries it against the current move's key events.

#include <optional>
#include <string>
#include <vector>

#include "character/animation/animation_event.h"
#include "character/input/key_variables.h"

namespace freerun {

class AnimationReaction;

// What a key holder asks of its figure and the running level when the player gives a key. The figure
// implements it, so the holder is tested without a figure or a level.
class KeyContext {
 public:
  virtual ~KeyContext() = default;

  // True when a tutorial area is active and refuses `key`. Only the area's own key passes; passing
  // it releases the area and the tutorial pause, so this is asked once per key.
  virtual bool TutorialRefuses(const KeyVariables& key) = 0;
  // True when the figure may do tricks and stands in a trick area whose trick is not bought.
  virtual bool TrickNotBought() const = 0;
  // Shows the level's trick-not-bought notice.
  virtual void ShowTrickNotBought() = 0;
  // Raises a key event with `text` ("Up", ...) for every trigger zone the figure is inside.
  virtual void ReportKeyToTriggers(const std::string& text) = 0;
};

class ControllerKeys {
 public:
  // Renders a key survives: set at age 0, it is present for the next 21 renders, gone at the 22nd.
  static constexpr int kInterval = 21;

  // No key held, keys accepted.
  explicit ControllerKeys(KeyContext& model) : model_(model) {}

  // The held key, or none.
  const std::optional<freerun::KeyVariables>& KeyVariables() const { return keyVariables_; }
  // Renders the held key has aged.
  int OnInterval() const { return onInterval_; }

  // Whether keys are accepted (switched by the Control trigger action). Switching off keeps a held key.
  bool Enable() const { return isPlay_; }
  void SetEnable(bool enable) { isPlay_ = enable; }

  // The player's key: held at age 0 (so the animation player may use it whatever follows), then, unless
  // an active tutorial area refuses it, the trick-not-bought notice for Up in an unbought trick area and
  // the key event for the trigger zones. Ignored entirely while keys are not accepted.
  void SetKeyVariable(const freerun::KeyVariables& key);
  // Holds `key` at age 0 with no test, no notice and no trigger event (the Press trigger action).
  void SetKeyVariable_force(const freerun::KeyVariables& key);

  // Ages the held key by one step; the figure calls it only while a move plays.
  void Render();
  // Drops the held key.
  void ClearAnimation() { keyVariables_.reset(); }
  // Toggles Enable, dropping the held key when keys are switched off.
  void StartStop();
  // Drops the held key and accepts keys again (figure reset).
  void Reset();

  // The event's reactions when `key` is given and answers the event for facing `sign`, else null.
  static const std::vector<AnimationReaction*>* GetValidateReactions(
      const std::optional<freerun::KeyVariables>& key, const AnimationEventKey& event, int sign);

 private:
  KeyContext& model_;
  int onInterval_ = 0;
  std::optional<freerun::KeyVariables> keyVariables_;
  bool isPlay_ = true;
};

}  // namespace freerun
