#pragma once
// The running transformations of a location, stepped first thing in every location step. Starting a
// system registers its moves on every runner it moves and raises the runners' start (a quad leaves its
// grid cells for the moving set); ending it does the reverse. A system's own fields say whether it runs,
// so starting, ending and looking up cost what the system moves, whatever else runs, and steady running
// allocates nothing.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "level/play/location_parts.h"

namespace freerun {

struct TransformName;
class TransformSystem;

class TransformManager : public LocationTransformations {
 public:
  TransformManager();
  ~TransformManager() override;
  TransformManager(const TransformManager&) = delete;
  TransformManager& operator=(const TransformManager&) = delete;

  // The record of the transformations named `text`, made the first time the level asks for it; each call
  // counts one more system of that name.
  TransformName& Name(std::string_view text);

  // Every move is registered on each runner the system moves and raises its start, runner by runner in the
  // order the system gives them; the system is stepped from the next Update on.
  void Add(TransformSystem& system);
  // Every move is taken off each runner and raises its end; the system leaves at the end of the step.
  void Remove(TransformSystem& system);
  // Steps every running system in the order started (systems started during the walk included); those
  // that finish are removed.
  void Update() override;
  // Resets every running system and forgets them all, raising no end events (the reload has reset the
  // runners and the grid already).
  void Clear() override;

  // Running and not removed in this step.
  bool IsRunning(const TransformSystem& system) const;
  // The running systems named `name`, in the order started (walks them all: for tests and tools).
  std::vector<TransformSystem*> Find(std::string_view name) const;
  const std::vector<TransformSystem*>& Storage() const { return storage_; }
  // The work done so far: each runner started, stepped or ended (on every move of its system), and each
  // running system a pause reached.
  long long Work() const { return work_; }

 private:
  // Its pause counts its work here.
  friend class TransformSystem;

  void Flush();
  // The system is in storage_ (once or more) / no longer.
  static void JoinRunning(TransformSystem& system);
  static void LeaveRunning(TransformSystem& system);

  std::vector<TransformSystem*> storage_;
  // The systems the level holds (storage_ has room for them all).
  std::size_t systems_ = 0;
  // Systems that ended during the current step (each is counted in its own `ending_` too).
  std::size_t ended_ = 0;
  std::map<std::string, std::unique_ptr<TransformName>, std::less<>> names_;
  long long work_ = 0;
};

}  // namespace freerun
