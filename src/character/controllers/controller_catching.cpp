/*
 * Turns closeness to a listed target into a catch. Render runs once per step for each other
 * figure: the first step in reach stores a countdown and starts the charge, later steps count it
 * down, and zero calls Catch. Leaving reach, or either figure going limp, erases the entry, so a
 * charge has to start over. The charge sound and sparks are shared by all targets through _IsPlay.
 */
#include "character/controllers/controller_catching.h"

#include <algorithm>
#include <cmath>

#include "character/animation/animation_library.h"
#include "character/controllers/controller_model_effect.h"
#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/node_names.h"

namespace freerun {

ControllerCatching::ControllerCatching(ModelHuman& model, CatchingHooks* hooks, const CatchingSettings* settings)
    : _Model(model), _Mureders(model.Murders()), hooks_(hooks), settings_(settings) {}

// Looked up at each use, so a library loaded later takes effect without remaking the controller.
const CatchingSettings& ControllerCatching::Settings() const {
  if (settings_) return *settings_;
  if (const AnimationLibrary* library = AnimationLibrary::Current()) return library->Catching;
  return InitialSettings;
}

// Also null for a listed target that is out of reach, since its entry is erased then. The pointer
// holds until that entry is erased; growth of the map does not move it.
const int* ControllerCatching::Countdown(const ModelHuman& target) const {
  auto it = _Targets.find(&target);
  return it == _Targets.end() ? nullptr : &it->second;
}

void ControllerCatching::Render(ModelHuman& other) {
  if (std::find(_Mureders.begin(), _Mureders.end(), other.Name()) == _Mureders.end()) return;
  auto target = _Targets.find(&other);
  if (IsActive(other)) {
    // The step that stores 18 does not count down, so the catch falls on the 19th step in reach.
    // An entry left at 0 goes to -1, which starts a new charge.
    if (target != _Targets.end() && target->second != -1) {
      if (--target->second == 0) Catch(other);
    } else {
      // A float product truncated: 18 steps for 0.3 s. A time of 0 gives 0, which the next step turns to
      // -1 and the one after back to 0, so such a taser never catches.
      _Targets[&other] = static_cast<int>(Settings().Timeout * 60.0f);
      if (!_IsPlay) Play();
    }
  } else if (target != _Targets.end()) {
    _Targets.erase(target);
    // Stops the taser even while another target is still being charged.
    Stop();
  }
}

bool ControllerCatching::IsActive(ModelHuman& other) const {
  if (!_Model.IsEnabled() || !other.IsEnabled()) return false;
  if (_Model.IsPhysics() || other.IsPhysics()) return false;
  if (_Model.LockInterval()) return false;
  const ModelNode* mine = _Model.GetNode(NodeName::CenterOfMass);
  const ModelNode* theirs = other.GetNode(NodeName::CenterOfMass);
  return mine && theirs && Distance(*mine, *theirs);
}

// With DistanceFactor 250 and HeightFactor 2, dx 150 and dy 100 give sqrt(150² + 200²) = 250,
// which is just out of reach because the comparison is strict.
bool ControllerCatching::Distance(const ModelNode& node1, const ModelNode& node2) const {
  const CatchingSettings& settings = Settings();
  const float dx = std::fabs(static_cast<float>(node2.Start->X) - static_cast<float>(node1.Start->X));
  const float dy =
      std::fabs(static_cast<float>(node2.Start->Y) - static_cast<float>(node1.Start->Y)) * settings.HeightFactor;
  return std::sqrt(dx * dx + dy * dy) < settings.DistanceFactor;
}

void ControllerCatching::Play() {
  PlaySound(ChargeSound);
  if (ControllerModelEffect* effects = ControllerModelEffect::Of(_Model)) effects->RunTaserEffect();
  _IsPlay = true;
}

void ControllerCatching::Stop() {
  if (ControllerModelEffect* effects = ControllerModelEffect::Of(_Model)) effects->StopTaserEffect();
  _IsPlay = false;
}

// Without hooks the target still goes limp and the effects still run. Hunter mode is asked only
// when the target is not the player, so one catch never reports both a murder and a win.
void ControllerCatching::Catch(ModelHuman& target) {
  Stop();
  target.StartPhysics();
  if (hooks_) {
    if (target.IsSelf()) {
      hooks_->Murder(target);
      hooks_->Vibrate();
    } else if (hooks_->IsHunterMode()) {
      hooks_->Win(_Model, WinDelay);
    }
  }
  PlaySound(DischargeSound);
  if (ControllerModelEffect* effects = ControllerModelEffect::Of(target)) effects->RunParalyzeEffect();
  if (ControllerModelEffect* effects = ControllerModelEffect::Of(_Model)) effects->RunTaserExplosion();
}

void ControllerCatching::PlaySound(std::string_view name) {
  if (hooks_) hooks_->PlaySound(name);
}

}  // namespace freerun
