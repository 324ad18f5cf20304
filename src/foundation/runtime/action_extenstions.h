#pragma once
// Callbacks with identity, multicast callbacks, and their safe invocation: every subscriber runs,
// in subscription order, and a subscriber's failure is logged instead of reaching the caller.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/log.h"

namespace freerun {

// A callable that compares equal to its copies (and only to them), so a subscriber can be
// removed by the same value it was added with.
template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}  // NOLINT: an empty callback
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, Callback> &&
                                              std::is_invocable_v<F&, Args...>>>
  Callback(F&& f)  // NOLINT: implicit, like std::function
      : fn_(std::make_shared<const std::function<void(Args...)>>(std::forward<F>(f))) {}

  void operator()(Args... args) const { (*fn_)(args...); }
  explicit operator bool() const { return fn_ && *fn_; }
  friend bool operator==(const Callback& a, const Callback& b) { return a.fn_ == b.fn_; }

 private:
  std::shared_ptr<const std::function<void(Args...)>> fn_;
};

using Action = Callback<>;

// A list of subscribers. Adding and removing are safe from any thread.
template <class... Args>
class Multicast {
 public:
  using Subscriber = Callback<Args...>;

  // An empty callback is not added.
  void Add(Subscriber subscriber) {
    if (!subscriber) return;
    std::lock_guard lock(mutex_);
    subscribers_.push_back(std::move(subscriber));
  }
  // Removes the last added occurrence of `subscriber`, if any.
  void Remove(const Subscriber& subscriber) {
    std::lock_guard lock(mutex_);
    for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it) {
      if (*it == subscriber) {
        subscribers_.erase(std::next(it).base());
        return;
      }
    }
  }
  Multicast& operator+=(Subscriber subscriber) {
    Add(std::move(subscriber));
    return *this;
  }
  Multicast& operator-=(const Subscriber& subscriber) {
    Remove(subscriber);
    return *this;
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    subscribers_.clear();
  }
  // A copy, in subscription order.
  std::vector<Subscriber> Subscribers() const {
    std::lock_guard lock(mutex_);
    return subscribers_;
  }
  bool Empty() const {
    std::lock_guard lock(mutex_);
    return subscribers_.empty();
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Subscriber> subscribers_;
};

class ActionExtenstions {
 public:
  // Calls `callback` unless it is empty; a failure is logged as an error.
  template <class... Args>
  static void InvokeSafe(const Callback<Args...>& callback, std::type_identity_t<Args>... args) {
    if (!callback) return;
    try {
      callback(args...);
    } catch (const std::exception& e) {
      engine::Log::Error(e.what());
    } catch (...) {
      engine::Log::Error("Unknown error in a callback");
    }
  }

  // Calls each subscriber of `multicast` (as subscribed when the call starts) separately.
  template <class... Args>
  static void InvokeSafe(const Multicast<Args...>& multicast, std::type_identity_t<Args>... args) {
    for (const auto& subscriber : multicast.Subscribers()) InvokeSafe<Args...>(subscriber, args...);
  }
};

}  // namespace freerun
