#pragma once
// The running transformations of a location, stepped first thing in every location step. Starting a
// system registers its moves on their runners and raises the runners' start (a quad leaves its grid cells
// for the moving set); ending it does the reverse. The copies made for an object node's run belong here
// and go when they end.

#include <memory>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "level/play/location_parts.h"

namespace freerun {

class TransformSystem;

class TransformManager : public LocationTransformations {
 public:
  TransformManager() = default;
  ~TransformManager() override;
  TransformManager(const TransformManager&) = delete;
  TransformManager& operator=(const TransformManager&) = delete;

  // Every move is registered on its runner and raises its start; the system is stepped from the next
  // Update on.
  void Add(TransformSystem& system);
  // The same for a copy, which the manager keeps until it ends.
  void Add(std::unique_ptr<TransformSystem> copy);
  // Every move is taken off its runner and raises its end; the system leaves at the end of the step.
  void Remove(TransformSystem& system);
  // Steps every running system in the order started (systems started during the walk included); those
  // that finish are removed.
  void Update() override;
  // Resets every running system and forgets them all, raising no end events (the reload has reset the
  // runners and the grid already).
  void Clear() override;

  // Running and not removed in this step. Looked up, not searched: a rerun asks it of every copy running.
  bool IsRunning(const TransformSystem& system) const;
  // The running systems named `name`, in the order started.
  std::vector<TransformSystem*> Find(std::string_view name) const;
  const std::vector<TransformSystem*>& Storage() const { return storage_; }

 private:
  void Flush();

  std::vector<TransformSystem*> storage_;
  // How often each system is in storage_ (an element's system ended in this step and started again is in
  // it twice until the step ends).
  std::unordered_map<const TransformSystem*, int> stored_;
  // Systems that ended during the current step, in the order they ended, and as a set.
  std::vector<TransformSystem*> flushStorage_;
  std::unordered_set<const TransformSystem*> ended_;
  std::vector<std::unique_ptr<TransformSystem>> copies_;
};

}  // namespace freerun
