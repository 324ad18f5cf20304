/*
 * Runs step sequences as coroutines: a scheduler entry owns each started coroutine frame, and the
 * wait stored in the coroutine's promise decides when it is resumed. Starting a sequence runs its
 * first step at once; after that the two frame passes poll the waits and resume those that are
 * over. A nested sequence gets an entry of its own, and when it ends control passes straight back
 * to the one awaiting it. Stopping only marks an entry. Frames are destroyed in Collect, which
 * does nothing while a coroutine is running or a pass is walking the entries.
 */
#include "engine/sequence.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/object.h"

namespace freerun::engine {
namespace detail {

// Shared by an entry and its handles, so a handle can outlive the entry: Collect clears `entry`,
// after which Stop on the handle does nothing.
struct SequenceControl {
  bool running = true;
  SequenceEntry* entry = nullptr;
};

struct SequenceEntry {
  SequenceScheduler* scheduler = nullptr;
  Sequence::Handle handle;
  Ref<Object> host;
  const Object* hostObject = nullptr;
  const Component* hostComponent = nullptr;
  std::shared_ptr<SequenceControl> control;
  SequenceEntry* parent = nullptr;  // the sequence awaiting this one as a nested step
  SequenceEntry* child = nullptr;   // the nested sequence this one awaits
  bool stopped = false;
};

}  // namespace detail

using detail::SequenceEntry;

// --- Handle -----------------------------------------------------------------------------------

bool SequenceHandle::IsRunning() const { return control_ && control_->running; }

void SequenceHandle::Stop() {
  if (!control_ || !control_->entry) return;
  SequenceScheduler& scheduler = *control_->entry->scheduler;
  // Stop only marks, and Collect holds back while a coroutine is running, so a sequence that stops
  // itself runs on to its next suspension.
  scheduler.Stop(*control_->entry);
  scheduler.Collect();
}

// --- Coroutine type ---------------------------------------------------------------------------

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  // Without this test a self-move would destroy the frame and then keep the handle to it.
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

// Returning normally from here takes the coroutine to its final suspend, so a parent awaiting a
// failed nested sequence goes on as if it had ended by itself.
void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string("Step sequence failed: ") + e.what());
  } catch (...) {
    Log::Exception("Step sequence failed with an unknown error");
  }
}

std::coroutine_handle<> Sequence::FinalAwaiter::await_suspend(Handle finished) noexcept {
  SequenceEntry* entry = finished.promise().entry;
  // Cleared now rather than in Collect, so a sequence waiting on this handle can see the end later
  // in the same pass.
  entry->control->running = false;
  SequenceEntry* parent = entry->parent;
  if (parent && !parent->stopped) {
    parent->child = nullptr;
    // None is never ready, so no pass resumes the parent until it sets a new wait.
    parent->handle.promise().wait = WaitKind::None;
    return parent->handle;
  }
  return std::noop_coroutine();
}

std::coroutine_handle<> Sequence::NestedAwaiter::await_suspend(Handle parent) {
  SequenceEntry* parentEntry = parent.promise().entry;
  SequenceScheduler& scheduler = *parentEntry->scheduler;
  Object* host = parentEntry->host.Get();
  if (!host) {
    // The host went away during this step; the parent is stopped and will not be resumed.
    return std::noop_coroutine();
  }
  // The scheduler's entry takes over the frame; if the awaiter kept it, its destructor would
  // destroy it a second time.
  Handle child = this->child.Release();
  SequenceEntry& childEntry = scheduler.AddEntry(child, *host, parentEntry->hostComponent);
  childEntry.parent = parentEntry;
  parentEntry->child = &childEntry;
  parent.promise().wait = WaitKind::Child;
  return child;  // runs the nested sequence's first step now
}

namespace detail {

void SetWait(Sequence::promise_type& promise, WaitKind kind, double seconds) {
  const SequenceScheduler& scheduler = *promise.entry->scheduler;
  const GameTime& time = scheduler.engine_.Time();
  const std::uint64_t frame = time.FrameCount();
  promise.wait = kind;
  // In frame 7 a NextFrame wait gets 8. EndOfFrame gets 7 when set before the end-of-frame pass,
  // and 8 when set during it, so a sequence looping on EndOfFrame runs once per frame.
  promise.resumeFrame = kind == WaitKind::EndOfFrame && !scheduler.inEndOfFrame_ ? frame : frame + 1;
  if (kind == WaitKind::Seconds) promise.until = time.Time() + seconds;
  if (kind == WaitKind::RealSeconds) promise.until = time.UnscaledTime() + seconds;
}

}  // namespace detail

SequenceHandle StartSequence(Object& host, Sequence sequence) {
  return host.GetEngine().Sequences().Start(host, nullptr, std::move(sequence));
}

SequenceHandle StartSequence(Component& host, Sequence sequence) {
  return host.GetEngine().Sequences().Start(host.GetObject(), &host, std::move(sequence));
}

// --- Scheduler --------------------------------------------------------------------------------

SequenceScheduler::SequenceScheduler(Engine& engine) : engine_(engine) {}

SequenceScheduler::~SequenceScheduler() {
  StopAll();
  // Collect returns early unless both of these are clear, which would leave coroutine frames
  // undestroyed.
  depth_ = 0;
  iterating_ = false;
  Collect();
}

SequenceEntry& SequenceScheduler::AddEntry(Sequence::Handle handle, Object& host, const Component* hostComponent) {
  // Held by pointer so that its address survives growth of entries_: the promise, the control and
  // the parent and child links all point at it.
  auto entry = std::make_unique<SequenceEntry>();
  entry->scheduler = this;
  entry->handle = handle;
  entry->host = Ref<Object>(host);
  entry->hostObject = &host;
  entry->hostComponent = hostComponent;
  entry->control = std::make_shared<detail::SequenceControl>();
  entry->control->entry = entry.get();
  handle.promise().entry = entry.get();
  entries_.push_back(std::move(entry));
  return *entries_.back();
}

SequenceHandle SequenceScheduler::Start(Object& host, const Component* hostComponent, Sequence sequence) {
  if (!sequence.Valid()) {
    Log::Error("Step sequence not started: it is empty");
    return {};
  }
  if (host.IsDestroyed() || !host.ActiveInHierarchy() || (hostComponent && hostComponent->IsDestroyed())) {
    Log::Error("Step sequence not started: host \"" + host.Name() + "\" is inactive or destroyed");
    return {};
  }
  SequenceEntry& entry = AddEntry(sequence.Release(), host, hostComponent);
  // Taken before the first step, since that step may end the sequence and Collect then deletes the
  // entry.
  SequenceHandle handle(entry.control);
  Resume(entry);
  Collect();
  return handle;
}

void SequenceScheduler::Stop(SequenceEntry& entry) {
  if (entry.stopped) return;
  entry.stopped = true;
  entry.control->running = false;
  if (entry.child) Stop(*entry.child);
}

void SequenceScheduler::StopAllOn(const void* host) {
  for (auto& e : entries_) {
    if (e->hostObject == host || e->hostComponent == host) Stop(*e);
  }
  Collect();
}

void SequenceScheduler::StopInactive() {
  for (auto& e : entries_) {
    Object* host = e->host.Get();
    if (!host || !host->ActiveInHierarchy()) Stop(*e);
  }
  Collect();
}

void SequenceScheduler::StopAll() {
  for (auto& e : entries_) Stop(*e);
  Collect();
}

size_t SequenceScheduler::RunningCount() const {
  return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                           [](const auto& e) { return e->control->running; }));
}

bool SequenceScheduler::IsReady(const Sequence::promise_type& p) const {
  const GameTime& time = engine_.Time();
  const std::uint64_t frame = time.FrameCount();
  if (frame < p.resumeFrame) return false;
  switch (p.wait) {
    case WaitKind::NextFrame: return true;
    case WaitKind::Seconds: return time.Time() >= p.until;
    case WaitKind::RealSeconds: return time.UnscaledTime() >= p.until;
    case WaitKind::Until: return !p.predicate || p.predicate();
    case WaitKind::Handle: return !p.awaited.IsRunning();
    case WaitKind::EndOfFrame: return inEndOfFrame_;
    // A parent waiting on a child is resumed by the child's final suspend, never by polling.
    case WaitKind::None:
    case WaitKind::Child: return false;
  }
  return false;
}

void SequenceScheduler::Resume(SequenceEntry& entry) {
  Engine::BusyScope busy(engine_);
  // Counts above one when a step starts another sequence; Collect waits until the outermost resume
  // has returned.
  ++depth_;
  entry.handle.resume();
  --depth_;
}

void SequenceScheduler::RunFrameStep() {
  iterating_ = true;
  // Entries started during the pass are appended and seen too; their waits keep them for later.
  for (size_t i = 0; i < entries_.size(); ++i) {
    SequenceEntry& e = *entries_[i];
    if (e.stopped || e.handle.done()) continue;
    if (!e.host) {
      Stop(e);
      continue;
    }
    auto& promise = e.handle.promise();
    if (promise.wait == WaitKind::EndOfFrame || !IsReady(promise)) continue;
    Resume(e);
  }
  iterating_ = false;
  Collect();
}

void SequenceScheduler::RunEndOfFrameStep() {
  // Lets IsReady pass EndOfFrame waits, and makes SetWait put new ones off to the next frame.
  inEndOfFrame_ = true;
  iterating_ = true;
  for (size_t i = 0; i < entries_.size(); ++i) {
    SequenceEntry& e = *entries_[i];
    if (e.stopped || e.handle.done() || e.handle.promise().wait != WaitKind::EndOfFrame) continue;
    if (!e.host) {
      Stop(e);
      continue;
    }
    if (IsReady(e.handle.promise())) Resume(e);
  }
  iterating_ = false;
  inEndOfFrame_ = false;
  Collect();
}

void SequenceScheduler::Collect() {
  if (depth_ > 0 || iterating_) return;
  std::vector<std::unique_ptr<SequenceEntry>> dead;
  // Stable, so the sequences left keep being resumed in the order they were started.
  auto alive = std::stable_partition(entries_.begin(), entries_.end(),
                                     [](const auto& e) { return !e->stopped && !e->handle.done(); });
  std::move(alive, entries_.end(), std::back_inserter(dead));
  entries_.erase(alive, entries_.end());
  for (auto& e : dead) {
    e->control->running = false;
    e->control->entry = nullptr;
    if (e->child) e->child->parent = nullptr;
    if (e->parent && e->parent->child == e.get()) e->parent->child = nullptr;
  }
  // Frames are destroyed after the entries are unlinked: their locals' destructors may start or
  // stop sequences.
  for (auto& e : dead) e->handle.destroy();
}

}  // namespace freerun::engine
