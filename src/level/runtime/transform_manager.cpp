#include "level/runtime/transform_manager.h"

#include <utility>

#include "level/build/runner.h"
#include "level/runtime/transform_system.h"

namespace freerun {

TransformManager::~TransformManager() = default;

void TransformManager::Add(TransformSystem& system) {
  for (const auto& move : system.Storage()) {
    if (Runner* runner = move->GetRunner()) {
      runner->AddMoveSystem(move.get());
      runner->TransformationStart();
    }
  }
  storage_.push_back(&system);
  ++stored_[&system];
}

void TransformManager::Add(std::unique_ptr<TransformSystem> copy) {
  TransformSystem& system = *copy;
  copies_.push_back(std::move(copy));
  Add(system);
}

void TransformManager::Remove(TransformSystem& system) {
  for (const auto& move : system.Storage()) {
    if (Runner* runner = move->GetRunner()) {
      runner->RemoveMoveSystem(move.get());
      runner->TransformationEnd();
    }
  }
  flushStorage_.push_back(&system);
  ended_.insert(&system);
}

void TransformManager::Update() {
  // By index, the count read anew: a system started during the walk is stepped in this step too.
  for (std::size_t i = 0; i < storage_.size(); ++i) {
    TransformSystem& system = *storage_[i];
    if (!system.Update()) Remove(system);
  }
  Flush();
}

void TransformManager::Flush() {
  if (flushStorage_.empty()) return;
  // Each ended system leaves storage_ once (its first occurrence), in one walk whatever the number ended.
  std::unordered_map<const TransformSystem*, int> leaving;
  for (TransformSystem* ended : flushStorage_) ++leaving[ended];
  std::erase_if(storage_, [&leaving](TransformSystem* system) {
    const auto it = leaving.find(system);
    if (it == leaving.end() || it->second == 0) return false;
    --it->second;
    return true;
  });
  for (const TransformSystem* ended : flushStorage_) {
    if (const auto it = stored_.find(ended); it != stored_.end() && --it->second == 0) stored_.erase(it);
  }
  std::erase_if(copies_, [this](const auto& copy) { return ended_.contains(copy.get()); });
  flushStorage_.clear();
  ended_.clear();
}

void TransformManager::Clear() {
  for (TransformSystem* system : storage_) {
    system->Reset();
    // The runners' resets have emptied their lists already; this keeps a copy about to go from being listed.
    for (const auto& move : system->Storage()) {
      if (Runner* runner = move->GetRunner()) runner->RemoveMoveSystem(move.get());
    }
  }
  storage_.clear();
  stored_.clear();
  flushStorage_.clear();
  ended_.clear();
  copies_.clear();
}

bool TransformManager::IsRunning(const TransformSystem& system) const {
  return stored_.contains(&system) && !ended_.contains(&system);
}

std::vector<TransformSystem*> TransformManager::Find(std::string_view name) const {
  std::vector<TransformSystem*> found;
  for (TransformSystem* system : storage_) {
    if (system->Name() == name) found.push_back(system);
  }
  return found;
}

}  // namespace freerun
