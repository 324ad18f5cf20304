/*
 * Holds the latest key for a limited number of renders and passes accepted keys on to the figure's
 * tutorial, trick and trigger handling. A newer key replaces the held one and restarts its age.
 */
#include "character/input/controller_keys.h"

namespace freerun {

void ControllerKeys::SetKeyVariable(const freerun::KeyVariables& key) {
  if (!isPlay_) return;
  SetKeyVariable_force(key);
  if (model_.TutorialRefuses(key)) return;
  // The notice does not stop the key: Up still reaches the trigger zones.
  if (key.IsEqual(Key::Up) && model_.TrickNotBought()) model_.ShowTrickNotBought();
  model_.ReportKeyToTriggers(key.ToString());
}

void ControllerKeys::SetKeyVariable_force(const freerun::KeyVariables& key) {
  keyVariables_ = key;
  onInterval_ = 0;
}

void ControllerKeys::Render() {
  if (!keyVariables_) return;
  if (onInterval_ < kInterval) {
    ++onInterval_;
  } else {
    keyVariables_.reset();
  }
}

void ControllerKeys::StartStop() {
  isPlay_ = !isPlay_;
  if (!isPlay_) keyVariables_.reset();
}

void ControllerKeys::Reset() {
  keyVariables_.reset();
  isPlay_ = true;
}

const std::vector<AnimationReaction*>* ControllerKeys::GetValidateReactions(
    const std::optional<freerun::KeyVariables>& key, const AnimationEventKey& event, int sign) {
  // No key and a key that does not match give the same null.
  if (!key || !event.IsKey(key->Key(), sign)) return nullptr;
  return &event.Reaction();
}

}  // namespace freerun
