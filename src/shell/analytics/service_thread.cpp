/*
 * Runs queued tasks one at a time on a worker thread. Post appends under the mutex, Run takes the
 * front task once its delay has passed, and one condition variable signals a new task, a finished
 * one and the stop.
 */
#include "shell/analytics/service_thread.h"

#include "foundation/runtime/action_extenstions.h"

namespace freerun {

ServiceThread::ServiceThread() : thread_([this] { Run(); }) {}

ServiceThread::~ServiceThread() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void ServiceThread::Post(double delaySeconds, std::function<void()> task) {
  if (!task) return;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    tasks_.push_back({delaySeconds > 0 ? delaySeconds : 0, std::move(task)});
  }
  changed_.notify_all();
}

bool ServiceThread::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [this] { return stopping_ || (tasks_.empty() && !running_); });
}

void ServiceThread::Run() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (stopping_) return;
    // The delay counts from the moment the worker turns to this task, so delays of 0.3 and 0.2
    // posted together fire after about 0.3 and 0.5 seconds.
    const auto due = std::chrono::steady_clock::now() + std::chrono::duration<double>(tasks_.front().delaySeconds);
    // Woken early only to stop; tasks posted meanwhile queue behind this one.
    if (changed_.wait_until(lock, due, [this] { return stopping_; })) return;
    Task task = std::move(tasks_.front());
    tasks_.pop_front();
    running_ = true;
    // The task runs unlocked so that it can call Post itself; running_ keeps WaitIdle waiting
    // although the queue may already be empty.
    lock.unlock();
    ActionExtenstions::InvokeSafe(Action(std::move(task.run)));
    lock.lock();
    running_ = false;
    changed_.notify_all();
  }
}

}  // namespace freerun
