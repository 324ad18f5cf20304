/*
 * Runs per-frame and once-a-second callbacks from a single component that the static Routiner
 * functions create on demand and reach through a weak reference. The engine's Update drives both
 * lists, each through SafeIterateActionsList.
 */
#include "foundation/runtime/routiner.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"

namespace freerun {
namespace {

constexpr size_t kInitialCapacity = 64;

// Matches by Callback identity, so the caller must pass a copy of the action it added; a new
// Callback made from the same lambda is not found, and nothing is removed.
void RemoveFirst(std::vector<Action>& list, const Action& action) {
  auto it = std::find(list.begin(), list.end(), action);
  if (it != list.end()) list.erase(it);
}

}  // namespace

engine::Ref<RoutinerBehaviour> Routiner::_instance;

RoutinerBehaviour::RoutinerBehaviour() {
  _everyUpdateActions.reserve(kInitialCapacity);
  _everySecondActions.reserve(kInitialCapacity);
  _tmpActionsList.reserve(kInitialCapacity);
}

void RoutinerBehaviour::AddUpdate(Action action) { _everyUpdateActions.push_back(std::move(action)); }
void RoutinerBehaviour::RemoveUpdate(const Action& action) { RemoveFirst(_everyUpdateActions, action); }
void RoutinerBehaviour::AddSecondTick(Action action) { _everySecondActions.push_back(std::move(action)); }
void RoutinerBehaviour::RemoveSecondTick(const Action& action) { RemoveFirst(_everySecondActions, action); }

void RoutinerBehaviour::Update() {
  const double now = GetEngine().Time().UnscaledTime();
  // The next second is counted from the frame that ran, not from a fixed grid: after a run at
  // 10.0, a frame at 11.02 runs the list and the next run comes after 12.02. A long stall gives
  // one run, with no catching up.
  if (now > _lastTimeTick + 1) {
    _lastTimeTick = now;
    SafeIterateActionsList(_everySecondActions);
  }
  SafeIterateActionsList(_everyUpdateActions);
}

void RoutinerBehaviour::SafeIterateActionsList(const std::vector<Action>& list) {
  // Iterating the copy keeps the loop valid when a callback adds to or removes from the list,
  // which could otherwise reallocate it mid-loop. Both lists can share this buffer because Update
  // finishes one before starting the other, and reusing it keeps its capacity.
  _tmpActionsList.clear();
  _tmpActionsList.insert(_tmpActionsList.end(), list.begin(), list.end());
  for (const Action& action : _tmpActionsList) {
    // Calling an empty Callback would dereference a null pointer.
    if (!action) continue;
    try {
      action();
    } catch (const std::exception& e) {
      engine::Log::Exception(e.what());
    } catch (...) {
      engine::Log::Exception("Unknown error in a routine callback");
    }
  }
  _tmpActionsList.clear();
}

void RoutinerBehaviour::OnDestroy() {
  // Its step sequences and owned tweens stop with the object.
  engine::Log::Info("Routiner OnDestory");
}

RoutinerBehaviour& Routiner::instance() {
  if (RoutinerBehaviour* host = _instance.Get()) return *host;
  engine::Object& object = engine::Engine::Current().CreateObject("_routine");
  RoutinerBehaviour& host = object.AddComponent<RoutinerBehaviour>();
  object.DontDestroyOnLoad();
  _instance = &host;
  return host;
}

bool Routiner::HasInstance() { return static_cast<bool>(_instance); }

engine::SequenceHandle Routiner::Go(engine::Sequence routine) {
  return engine::StartSequence(instance(), std::move(routine));
}

void Routiner::AddUpdate(Action action) { instance().AddUpdate(std::move(action)); }

void Routiner::RemoveUpdate(const Action& action) {
  if (RoutinerBehaviour* host = _instance.Get()) host->RemoveUpdate(action);
}

void Routiner::Clear() {
  engine::Log::Info("Routiner Clear");
  if (RoutinerBehaviour* host = _instance.Get()) {
    // Reset before the destruction, so code that runs during it no longer finds the dying host
    // through HasInstance or instance().
    _instance.Reset();
    host->GetObject().DestroyImmediate();
  }
}

}  // namespace freerun
