#pragma once
// Where the remote services hand their continuations back to the main thread. The game posts through the
// main-thread dispatcher (drained once per frame); a run without frames (the simulator's start-up) drains
// a queue of its own.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

#include "foundation/runtime/main_thread_dispatcher.h"

namespace freerun {

class MainThreadPost {
 public:
  virtual ~MainThreadPost() = default;
  // Any thread. `action` runs later on the main thread, never within this call.
  virtual void Post(std::function<void()> action) = 0;
};

// Through the main-thread dispatcher: the action runs in the next frame's drain. Made on the main thread
// while an engine is alive.
class DispatcherPost final : public MainThreadPost {
 public:
  void Post(std::function<void()> action) override { dispatcher_.Enqueue(std::move(action)); }

 private:
  MainThreadDispatcher dispatcher_;
};

// A queue that its owner drains on the main thread.
class ManualMainThreadQueue final : public MainThreadPost {
 public:
  void Post(std::function<void()> action) override;
  // Runs the actions queued now, each guarded; what they post waits for the next drain (as for the next
  // frame). The number run.
  int Drain();
  // Drains, waiting for posts in between, until `done` answers true or `timeout` has passed; the last
  // answer of `done`.
  bool DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);

 private:
  std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<std::function<void()>> pending_;
};

}  // namespace freerun
