#include "level/runtime/transform_manager.h"

#include <algorithm>
#include <utility>

#include "level/build/runner.h"
#include "level/runtime/transform_system.h"

namespace freerun {

TransformManager::TransformManager() = default;
TransformManager::~TransformManager() = default;

TransformName& TransformManager::Name(std::string_view text) {
  auto it = names_.find(text);
  if (it == names_.end()) {
    auto name = std::make_unique<TransformName>();
    name->text = std::string(text);
    it = names_.emplace(name->text, std::move(name)).first;
  }
  TransformName& name = *it->second;
  // Room for every system of the level to run, so that starting one allocates nothing.
  if (++name.systems > name.running.capacity()) name.running.reserve(2 * name.systems);
  if (++systems_ > storage_.capacity()) storage_.reserve(2 * systems_);
  return name;
}

void TransformManager::Add(TransformSystem& system) {
  system.ForEachRunner([this, &system](Runner& runner) {
    ++work_;
    for (const auto& move : system.Storage()) {
      runner.AddMoveSystem(move.get());
      runner.TransformationStart();
    }
  });
  storage_.push_back(&system);
  if (system.stored_++ == 0) JoinRunning(system);
}

void TransformManager::Remove(TransformSystem& system) {
  system.ForEachRunner([this, &system](Runner& runner) {
    ++work_;
    for (const auto& move : system.Storage()) {
      runner.RemoveMoveSystem(move.get());
      runner.TransformationEnd();
    }
  });
  ++system.ending_;
  ++ended_;
}

void TransformManager::Update() {
  // By index, the count read anew: a system started during the walk is stepped in this step too.
  for (std::size_t i = 0; i < storage_.size(); ++i) {
    TransformSystem& system = *storage_[i];
    work_ += static_cast<long long>(system.RunnersMoved());
    if (!system.Update()) Remove(system);
  }
  Flush();
}

void TransformManager::Flush() {
  if (ended_ == 0) return;
  // Each ended system leaves storage_ as often as it ended (its first occurrences), in one walk.
  std::erase_if(storage_, [](TransformSystem* system) {
    if (system->ending_ == 0) return false;
    --system->ending_;
    if (--system->stored_ == 0) LeaveRunning(*system);
    return true;
  });
  ended_ = 0;
}

void TransformManager::Clear() {
  for (TransformSystem* system : storage_) {
    system->Reset();
    // The runners' resets have emptied their lists already; this keeps a runner the reload did not reset
    // from listing a move that no longer runs.
    system->ForEachRunner([system](Runner& runner) {
      for (const auto& move : system->Storage()) runner.RemoveMoveSystem(move.get());
    });
    if (system->stored_ > 0) LeaveRunning(*system);
    system->stored_ = 0;
    system->ending_ = 0;
  }
  storage_.clear();
  ended_ = 0;
}

bool TransformManager::IsRunning(const TransformSystem& system) const {
  return system.stored_ > 0 && system.ending_ == 0;
}

std::vector<TransformSystem*> TransformManager::Find(std::string_view name) const {
  std::vector<TransformSystem*> found;
  for (TransformSystem* system : storage_) {
    if (system->Name() == name) found.push_back(system);
  }
  return found;
}

void TransformManager::JoinRunning(TransformSystem& system) {
  std::vector<TransformSystem*>& running = system.name_->running;
  system.runningAt_ = running.size();
  running.push_back(&system);
}

void TransformManager::LeaveRunning(TransformSystem& system) {
  std::vector<TransformSystem*>& running = system.name_->running;
  TransformSystem* last = running.back();
  running[system.runningAt_] = last;
  last->runningAt_ = system.runningAt_;
  running.pop_back();
}

}  // namespace freerun
