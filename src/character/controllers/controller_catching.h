#pragma once
// A hunter's taser. In the collision pass the catcher looks at every other figure: one named in its Murders
// list is a target; while a target stays in reach for a short countdown (in steps) the taser charges, and
// when the countdown runs out the target is caught: it goes limp, the run ends with a murder when it is the
// player and, in Hunter mode, with a win for the catcher when it is another figure.

#include <string_view>
#include <unordered_map>
#include <vector>

#include "character/animation/animation_settings.h"
#include "character/model/model_human_parts.h"

namespace freerun {

class ModelHuman;
class ModelNode;

// What catching asks of the running level. The running level implements it; tests use a fake.
class CatchingHooks {
 public:
  virtual ~CatchingHooks() = default;
  virtual bool IsHunterMode() const = 0;
  // The player was caught: the run is lost (the level reloads after 0.5 s).
  virtual void Murder(ModelHuman& model) = 0;
  // `model` wins the run; the result follows after `delaySeconds`.
  virtual void Win(ModelHuman& model, float delaySeconds) = 0;
  // The device vibrates once.
  virtual void Vibrate() = 0;
  virtual void PlaySound(std::string_view name) = 0;
};

class ControllerCatching : public CatchingPart {
 public:
  static constexpr std::string_view ChargeSound = "enemy_charge";
  static constexpr std::string_view DischargeSound = "enemy_discharge";
  // Seconds from a catch of another figure in Hunter mode to the win.
  static constexpr float WinDelay = 1;
  // The reach and charge time before a moves file is read.
  static constexpr CatchingSettings InitialSettings{250, 0.35f, 2};

  // `settings`: the moves file's taser values (they must outlive the controller); null takes those of the
  // current animation library, or InitialSettings without one. `hooks` may be null: nothing goes up.
  ControllerCatching(ModelHuman& model, CatchingHooks* hooks, const CatchingSettings* settings = nullptr);

  // The catching step against one other figure; called for every other figure of the level in level order,
  // once per step of the catcher.
  void Render(ModelHuman& other) override;
  // Both figures are enabled and not limp, the catcher is not in a locked interval, and their centres of
  // mass are within reach.
  bool IsActive(ModelHuman& other) const;
  // In reach: sqrt(dx² + (dy × HeightFactor)²) < DistanceFactor, in single precision, so the reach is an
  // ellipse DistanceFactor across and DistanceFactor / HeightFactor up and down.
  bool Distance(const ModelNode& node1, const ModelNode& node2) const;
  // The charge sound and the catcher's fist sparks.
  void Play();
  // The fist sparks stop.
  void Stop() override;
  void Catch(ModelHuman& target);
  // The taser stops; the countdowns are kept.
  void Reset() { Stop(); }

  bool IsPlay() const { return _IsPlay; }
  // The countdown of a target in steps, or none when it is not a target.
  const int* Countdown(const ModelHuman& target) const;
  const CatchingSettings& Settings() const;

 private:
  void PlaySound(std::string_view name);

  ModelHuman& _Model;
  const std::vector<std::string>& _Mureders;
  bool _IsPlay = false;
  std::unordered_map<const ModelHuman*, int> _Targets;
  CatchingHooks* hooks_;
  const CatchingSettings* settings_;
};

}  // namespace freerun
