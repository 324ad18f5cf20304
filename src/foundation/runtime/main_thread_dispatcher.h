#pragma once
// A queue of callbacks that any thread may fill and that the main thread drains once per frame
// through the routine host.
//
// The drain takes the queued callbacks out under the lock and runs them outside it: producers
// never wait for a callback to finish, and a callback enqueued during a drain runs in the next.

#include <functional>
#include <memory>

#include "foundation/runtime/action_extenstions.h"

namespace freerun {

class MainThreadDispatcher {
 public:
  // Registers the drain with the routine host (main thread).
  MainThreadDispatcher();
  virtual ~MainThreadDispatcher();
  MainThreadDispatcher(const MainThreadDispatcher&) = delete;
  MainThreadDispatcher& operator=(const MainThreadDispatcher&) = delete;

  // Any thread. After Dispose the callback is dropped.
  void Enqueue(std::function<void()> action);
  // Main thread: removes the drain from the routine host and drops what is queued; callbacks of
  // a drain in progress that have not run yet do not run.
  virtual void Dispose();

 private:
  struct Queue;
  std::shared_ptr<Queue> _executionQueue;  // shared with the drain callback
  Action drain_;
};

}  // namespace freerun
