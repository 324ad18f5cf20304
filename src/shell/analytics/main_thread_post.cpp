/*
 * Collects actions from any thread and runs them on the thread that drains. The mutex guards only
 * the pending list and is not held while actions run.
 */
#include "shell/analytics/main_thread_post.h"

#include "foundation/runtime/action_extenstions.h"

namespace freerun {

void ManualMainThreadQueue::Post(std::function<void()> action) {
  if (!action) return;
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(action));
  }
  posted_.notify_all();
}

int ManualMainThreadQueue::Drain() {
  std::vector<std::function<void()>> running;
  {
    std::lock_guard lock(mutex_);
    // Taking the whole list lets an action call Post without deadlock, and leaves what it posts
    // for the next drain.
    running.swap(pending_);
  }
  for (auto& action : running) ActionExtenstions::InvokeSafe(Action(std::move(action)));
  return static_cast<int>(running.size());
}

bool ManualMainThreadQueue::DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  // One deadline covers all rounds; a zero timeout still drains once.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    Drain();
    if (done()) return true;
    std::unique_lock lock(mutex_);
    if (!posted_.wait_until(lock, deadline, [this] { return !pending_.empty(); })) return done();
  }
}

}  // namespace freerun
