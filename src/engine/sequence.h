#pragma once
// Step sequences: C++20 coroutines that the engine resumes once per frame.
//
//   engine::Sequence FadeIn(Image& image) {
//     for (float a = 0; a < 1; a += 0.1f) { image.alpha = a; co_await engine::NextFrame{}; }
//   }
//   engine::SequenceHandle h = engine::StartSequence(hostObject, FadeIn(image));
//
// A sequence's first step runs within the StartSequence call; each later step runs when its wait
// is over, checked once per frame after the components' Update (EndOfFrame: after drawing).
// Every wait lasts at least until the next frame, except EndOfFrame. A sequence stops when it
// returns, when stopped through its handle, or when its host is destroyed or deactivated; its
// coroutine frame is then destroyed. An exception escaping a sequence is logged and ends it.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace freerun::engine {

class Engine;
class Object;
class Component;
class SequenceScheduler;

namespace detail {
struct SequenceEntry;
struct SequenceControl;
}  // namespace detail

// A running (or finished) sequence. Copies refer to the same sequence; an empty handle is never
// running.
class SequenceHandle {
 public:
  SequenceHandle() = default;
  bool IsRunning() const;
  // Stops the sequence (and the sequence it is awaiting, if any). Safe on a finished sequence.
  void Stop();

 private:
  friend class SequenceScheduler;
  explicit SequenceHandle(std::shared_ptr<detail::SequenceControl> control) : control_(std::move(control)) {}
  std::shared_ptr<detail::SequenceControl> control_;
};

// What a suspended sequence waits for.
enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, Handle, Child };

// The return type of a step-sequence coroutine. Until started it owns the coroutine frame.
class Sequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() const noexcept {}
  };

  struct promise_type {
    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    // Wait state, set by the awaitables and read by the scheduler.
    WaitKind wait = WaitKind::None;
    std::uint64_t resumeFrame = 0;  // earliest frame to resume in
    double until = 0;               // for Seconds / RealSeconds
    std::function<bool()> predicate;
    SequenceHandle awaited;
    detail::SequenceEntry* entry = nullptr;  // set by the scheduler when started
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Sequence& operator=(Sequence&& other) noexcept;
  ~Sequence();
  bool Valid() const { return static_cast<bool>(handle_); }

  // Awaiting a sequence runs it as a nested step of the awaiting one, on the same host: its first
  // step runs at once and the awaiting sequence goes on in the step in which it ends.
  struct NestedAwaiter;
  NestedAwaiter operator co_await() &&;

 private:
  friend class SequenceScheduler;
  explicit Sequence(Handle handle) : handle_(handle) {}
  Handle Release() { return std::exchange(handle_, {}); }
  Handle handle_;
};

struct Sequence::NestedAwaiter {
  Sequence child;
  bool await_ready() const noexcept { return !child.Valid(); }
  std::coroutine_handle<> await_suspend(Handle parent);
  void await_resume() const noexcept {}
};
inline Sequence::NestedAwaiter Sequence::operator co_await() && { return NestedAwaiter{std::move(*this)}; }

namespace detail {
// Sets the wait of the awaiting sequence; shared by the awaitables below.
void SetWait(Sequence::promise_type& promise, WaitKind kind, double seconds = 0);
}  // namespace detail

// Waits until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { detail::SetWait(h.promise(), WaitKind::NextFrame); }
  void await_resume() const noexcept {}
};

// Waits until after the current frame has been drawn (the next frame's, if already past that).
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { detail::SetWait(h.promise(), WaitKind::EndOfFrame); }
  void await_resume() const noexcept {}
};

// Waits `seconds` of scaled game time (so a time scale of 0 waits forever).
struct WaitSeconds {
  explicit WaitSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { detail::SetWait(h.promise(), WaitKind::Seconds, seconds); }
  void await_resume() const noexcept {}
};

// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds {
  explicit WaitRealSeconds(double s) : seconds(s) {}
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) const { detail::SetWait(h.promise(), WaitKind::RealSeconds, seconds); }
  void await_resume() const noexcept {}
};

// Waits until `predicate` is true; it is first checked in the next frame, then once per frame.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle h) {
    h.promise().predicate = std::move(predicate);
    detail::SetWait(h.promise(), WaitKind::Until);
  }
  void await_resume() const noexcept {}
};

// co_await on a handle waits (checked once per frame) until that sequence is no longer running.
struct HandleAwaiter {
  SequenceHandle handle;
  bool await_ready() const { return !handle.IsRunning(); }
  void await_suspend(Sequence::Handle h) {
    h.promise().awaited = handle;
    detail::SetWait(h.promise(), WaitKind::Handle);
  }
  void await_resume() const noexcept {}
};
inline HandleAwaiter operator co_await(SequenceHandle handle) { return HandleAwaiter{std::move(handle)}; }

// Starts `sequence` on a host; returns an empty handle (and logs an error) when the host is
// inactive or the sequence empty. A component host stops the sequence also when the component
// alone is destroyed.
SequenceHandle StartSequence(Object& host, Sequence sequence);
SequenceHandle StartSequence(Component& host, Sequence sequence);

// Owns the running sequences of one engine; the engine drives it.
class SequenceScheduler {
 public:
  explicit SequenceScheduler(Engine& engine);
  ~SequenceScheduler();
  SequenceScheduler(const SequenceScheduler&) = delete;
  SequenceScheduler& operator=(const SequenceScheduler&) = delete;

  SequenceHandle Start(Object& host, const Component* hostComponent, Sequence sequence);
  // Stops every sequence hosted on `host` (an Object or a Component).
  void StopAllOn(const void* host);
  // Stops the sequences whose host object is no longer active in the hierarchy.
  void StopInactive();
  void StopAll();
  size_t RunningCount() const;

  // Frame phases, called by the engine.
  void RunFrameStep();
  void RunEndOfFrameStep();

 private:
  friend struct Sequence::NestedAwaiter;
  friend struct Sequence::FinalAwaiter;
  friend class SequenceHandle;
  friend void detail::SetWait(Sequence::promise_type&, WaitKind, double);

  detail::SequenceEntry& AddEntry(Sequence::Handle handle, Object& host, const Component* hostComponent);
  void Stop(detail::SequenceEntry& entry);
  bool IsReady(const Sequence::promise_type& promise) const;
  void Resume(detail::SequenceEntry& entry);
  void Collect();

  Engine& engine_;
  std::vector<std::unique_ptr<detail::SequenceEntry>> entries_;
  int depth_ = 0;            // nested resumes in progress
  bool iterating_ = false;   // a frame pass is walking entries_
  bool inEndOfFrame_ = false;
};

}  // namespace freerun::engine
