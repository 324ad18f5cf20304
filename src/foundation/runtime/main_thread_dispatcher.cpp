#include "foundation/runtime/main_thread_dispatcher.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "foundation/runtime/routiner.h"

namespace freerun {

struct MainThreadDispatcher::Queue {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
  std::vector<std::function<void()>> running;  // reused by each drain
  std::atomic<bool> disposed = false;

  void Drain() {
    {
      std::lock_guard lock(mutex);
      running.swap(pending);
    }
    for (auto& action : running) {
      if (disposed) break;
      ActionExtenstions::InvokeSafe(Action(std::move(action)));
    }
    running.clear();
  }
};

MainThreadDispatcher::MainThreadDispatcher() : _executionQueue(std::make_shared<Queue>()) {
  // The drain holds the queue, not the dispatcher: a routine run already under way may still
  // call it after the dispatcher is gone.
  drain_ = Action([queue = _executionQueue] { queue->Drain(); });
  Routiner::AddUpdate(drain_);
}

MainThreadDispatcher::~MainThreadDispatcher() { Dispose(); }

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  if (!action) return;
  std::lock_guard lock(_executionQueue->mutex);
  if (_executionQueue->disposed) return;
  _executionQueue->pending.push_back(std::move(action));
}

void MainThreadDispatcher::Dispose() {
  if (_executionQueue->disposed.exchange(true)) return;
  Routiner::RemoveUpdate(drain_);
  std::lock_guard lock(_executionQueue->mutex);
  _executionQueue->pending.clear();
}

}  // namespace freerun
