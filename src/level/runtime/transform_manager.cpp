#include "level/runtime/transform_manager.h"

#include <algorithm>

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
  for (TransformSystem* ended : flushStorage_) {
    if (const auto it = std::find(storage_.begin(), storage_.end(), ended); it != storage_.end()) storage_.erase(it);
    if (const auto it = std::find_if(copies_.begin(), copies_.end(), [ended](const auto& c) { return c.get() == ended; });
        it != copies_.end()) {
      copies_.erase(it);
    }
  }
  flushStorage_.clear();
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
  flushStorage_.clear();
  copies_.clear();
}

bool TransformManager::IsRunning(const TransformSystem& system) const {
  return std::find(storage_.begin(), storage_.end(), &system) != storage_.end() &&
         std::find(flushStorage_.begin(), flushStorage_.end(), &system) == flushStorage_.end();
}

std::vector<TransformSystem*> TransformManager::Find(std::string_view name) const {
  std::vector<TransformSystem*> found;
  for (TransformSystem* system : storage_) {
    if (system->Name() == name) found.push_back(system);
  }
  return found;
}

}  // namespace freerun
