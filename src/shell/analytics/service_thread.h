#pragma once
// The worker thread of a local service stand-in: it runs posted tasks one after another, each after its
// delay in real time, so the stand-ins raise their events from a thread of their own as the remote
// services' libraries do.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace freerun {

class ServiceThread {
 public:
  ServiceThread();
  // Stops the thread: a task under way finishes, the others are dropped.
  ~ServiceThread();
  ServiceThread(const ServiceThread&) = delete;
  ServiceThread& operator=(const ServiceThread&) = delete;

  // Any thread. `task` runs `delaySeconds` after the task before it has run (or after now, when idle).
  void Post(double delaySeconds, std::function<void()> task);
  // Waits until every posted task has run; false when `timeout` passed first.
  bool WaitIdle(std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool IsCurrentThread() const { return std::this_thread::get_id() == thread_.get_id(); }

 private:
  struct Task {
    double delaySeconds = 0;
    std::function<void()> run;
  };
  void Run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Task> tasks_;
  bool running_ = false;  // a task has been taken and has not finished
  bool stopping_ = false;
  std::thread thread_;  // last: starts once the state above exists
};

}  // namespace freerun
