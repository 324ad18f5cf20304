#pragma once
// The routine host: one persistent component that runs a list of callbacks every frame and
// another once a second, each guarded so that a failing callback is logged and the others run,
// and that hosts step sequences for plain objects.

#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sequence.h"
#include "foundation/runtime/action_extenstions.h"

namespace freerun {

class RoutinerBehaviour : public engine::Component {
 public:
  static constexpr float EPSILON = 0.0001f;

  RoutinerBehaviour();

  // Duplicates are allowed: a callback added twice runs twice; a remove takes out the first one.
  virtual void AddUpdate(Action action);
  virtual void RemoveUpdate(const Action& action);
  virtual void AddSecondTick(Action action);
  virtual void RemoveSecondTick(const Action& action);
  // The once-a-second list runs in the first frame whose unscaled time is more than a second
  // after its last run (never twice in a frame), then the per-frame list runs.
  void Update() override;
  void OnDestroy() override;

 private:
  // Runs a copy of `list`: what a callback adds or removes counts from the next run on.
  void SafeIterateActionsList(const std::vector<Action>& list);

  std::vector<Action> _everyUpdateActions;
  std::vector<Action> _everySecondActions;
  std::vector<Action> _tmpActionsList;
  double _lastTimeTick = 0;
};

class Routiner {
 public:
  // The host, made on first use on an object "_routine" that survives scene loads.
  static RoutinerBehaviour& instance();
  static bool HasInstance();
  // Starts a step sequence on the host; its first step runs now.
  static engine::SequenceHandle Go(engine::Sequence routine);
  static void AddUpdate(Action action);
  // Never makes the host.
  static void RemoveUpdate(const Action& action);
  // Logs "Routiner Clear" and destroys the host at once; the next use makes a new one.
  static void Clear();

 private:
  // Weak: it turns empty when the host's object goes (also with its engine).
  static engine::Ref<RoutinerBehaviour> _instance;
};

}  // namespace freerun
