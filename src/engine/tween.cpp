/*
 * Moves float values, delays and timed sequences along each frame and calls their callbacks. The
 * manager owns the top-level tweens and adds the frame's time to each; StepTo turns that time into
 * a position, renders it and completes the tween at the end. A sequence is itself a tween that
 * passes its time on to the tweens placed in it, which the manager then drops from its own list.
 * Handles hold weak references, so calls on a tween that is gone do nothing. Killing only marks a
 * tween finished; the manager removes it at the end of an update.
 */
#include "engine/tween.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/tweeny.h"

namespace freerun::engine {

// The ends are returned without running the curve, so a finished tween lands exactly on `to`. In
// between, InQuad from 10 to 20 at t 0.5 gives f 0.25 and a result of 12.5.
float Evaluate(Ease ease, float from, float to, float t) {
  if (!(t > 0)) return from;  // also NaN
  if (t >= 1) return to;
  using E = tweeny::easing;
  float f = t;
  // Eased on [0, 1] and then scaled: some curves misbehave when run with a non-zero start.
  switch (ease) {
    case Ease::Linear: f = E::linear.run(t, 0.f, 1.f); break;
    case Ease::InSine: f = E::sinusoidalIn.run(t, 0.f, 1.f); break;
    case Ease::OutSine: f = E::sinusoidalOut.run(t, 0.f, 1.f); break;
    case Ease::InOutSine: f = E::sinusoidalInOut.run(t, 0.f, 1.f); break;
    case Ease::InQuad: f = E::quadraticIn.run(t, 0.f, 1.f); break;
    case Ease::OutQuad: f = E::quadraticOut.run(t, 0.f, 1.f); break;
    case Ease::InOutQuad: f = E::quadraticInOut.run(t, 0.f, 1.f); break;
    case Ease::InCubic: f = E::cubicIn.run(t, 0.f, 1.f); break;
    case Ease::OutCubic: f = E::cubicOut.run(t, 0.f, 1.f); break;
    case Ease::InOutCubic: f = E::cubicInOut.run(t, 0.f, 1.f); break;
    case Ease::InQuart: f = E::quarticIn.run(t, 0.f, 1.f); break;
    case Ease::OutQuart: f = E::quarticOut.run(t, 0.f, 1.f); break;
    case Ease::InOutQuart: f = E::quarticInOut.run(t, 0.f, 1.f); break;
    case Ease::InQuint: f = E::quinticIn.run(t, 0.f, 1.f); break;
    case Ease::OutQuint: f = E::quinticOut.run(t, 0.f, 1.f); break;
    case Ease::InOutQuint: f = E::quinticInOut.run(t, 0.f, 1.f); break;
    case Ease::InExpo: f = E::exponentialIn.run(t, 0.f, 1.f); break;
    case Ease::OutExpo: f = E::exponentialOut.run(t, 0.f, 1.f); break;
    case Ease::InOutExpo: f = E::exponentialInOut.run(t, 0.f, 1.f); break;
    case Ease::InCirc: f = E::circularIn.run(t, 0.f, 1.f); break;
    case Ease::OutCirc: f = E::circularOut.run(t, 0.f, 1.f); break;
    case Ease::InOutCirc: f = E::circularInOut.run(t, 0.f, 1.f); break;
    case Ease::InBack: f = E::backIn.run(t, 0.f, 1.f); break;
    case Ease::OutBack: f = E::backOut.run(t, 0.f, 1.f); break;
    case Ease::InOutBack: f = E::backInOut.run(t, 0.f, 1.f); break;
    case Ease::InElastic: f = E::elasticIn.run(t, 0.f, 1.f); break;
    case Ease::OutElastic: f = E::elasticOut.run(t, 0.f, 1.f); break;
    case Ease::InOutElastic: f = E::elasticInOut.run(t, 0.f, 1.f); break;
    case Ease::InBounce: f = E::bounceIn.run(t, 0.f, 1.f); break;
    case Ease::OutBounce: f = E::bounceOut.run(t, 0.f, 1.f); break;
    case Ease::InOutBounce: f = E::bounceInOut.run(t, 0.f, 1.f); break;
  }
  return from + (to - from) * f;
}

namespace detail {

class TweenCore {
 public:
  virtual ~TweenCore() = default;
  virtual double Duration() const = 0;
  // Applies the state at `position` seconds into the tween, 0 <= position <= Duration().
  virtual void Render(double position) = 0;
  virtual void OnStart() {}
  // Ends the tween without calling onComplete; StepTo does that itself after reaching the end.
  virtual void MarkFinished() { finished = true; }

  // A tween that never had an owner also has an empty `owner`, hence the separate flag.
  bool OwnerGone() const { return hasOwner && !owner; }
  bool IsActive() const { return !finished && !OwnerGone(); }

  // Moves to `time` seconds after the tween was placed (its delay included).
  void StepTo(double time) {
    if (finished) return;
    if (OwnerGone()) {
      MarkFinished();
      return;
    }
    // With delay 0.5 and duration 1, time 0.2 is still in the delay and nothing starts, while time
    // 1.8 gives 1.3 and is cut to 1.
    double position = time - delay;
    if (position < 0) return;
    const double duration = Duration();
    if (position > duration) position = duration;
    // Started only once the delay has passed, so OnStart reads the value the tween really begins
    // from.
    if (!started) {
      started = true;
      OnStart();
    }
    Render(position);
    if (onUpdate) onUpdate();
    // The setter or onUpdate may have killed the tween, in which case onComplete must not run.
    if (position >= duration && !finished) {
      // Finished before the callback runs, so a Kill from inside it does nothing.
      MarkFinished();
      if (onComplete) {
        // Moved out first: the callback may set a new OnComplete on this very tween.
        auto callback = std::move(onComplete);
        callback();
      }
    }
  }

  double delay = 0;
  // This and `paused` are read only by the manager, so they have no effect on a tween placed in a
  // sequence.
  bool unscaled = false;
  bool paused = false;
  bool hasOwner = false;
  Ref<Object> owner;
  const void* id = nullptr;
  Ease ease = Ease::OutQuad;
  std::function<void()> onUpdate;
  std::function<void()> onComplete;
  bool started = false;
  bool finished = false;
  bool nested = false;  // driven by a sequence
  std::uint64_t createdFrame = 0;
  double elapsed = 0;  // top-level tweens: seconds advanced so far, delay included
};

class FloatTween final : public TweenCore {
 public:
  FloatTween(float from, float to, double duration, std::function<float()> getter, std::function<void(float)> setter)
      : from_(from), to_(to), duration_(duration < 0 ? 0 : duration), getter_(std::move(getter)),
        setter_(std::move(setter)) {}
  double Duration() const override { return duration_; }
  void OnStart() override {
    if (getter_) from_ = getter_();
  }
  void Render(double position) override {
    // A zero duration jumps straight to the end instead of dividing by zero.
    const float t = duration_ > 0 ? static_cast<float>(position / duration_) : 1.0f;
    if (setter_) setter_(Evaluate(ease, from_, to_, t));
  }

 private:
  float from_;
  float to_;
  double duration_;
  std::function<float()> getter_;
  std::function<void(float)> setter_;
};

class DelayTween final : public TweenCore {
 public:
  explicit DelayTween(double seconds) : seconds_(seconds < 0 ? 0 : seconds) {}
  double Duration() const override { return seconds_; }
  void Render(double) override {}

 private:
  double seconds_;
};

class SequenceCore final : public TweenCore {
 public:
  // Holds either a tween or a callback. `fired` keeps a callback from running again, since
  // RenderAt visits past entries each time.
  struct Item {
    double time = 0;
    std::shared_ptr<TweenCore> tween;
    std::function<void()> callback;
    bool fired = false;
  };

  double Duration() const override { return end_; }

  bool Place(double time, const std::shared_ptr<TweenCore>& tween) {
    if (started) {
      Log::Error("Tween sequence: entries can only be added before it starts");
      return false;
    }
    // A tween can have one driver only, and one that has run cannot be placed at a new time.
    if (!tween || tween.get() == this || tween->nested || tween->started || tween->finished) {
      Log::Error("Tween sequence: the tween is missing, already running or already nested");
      return false;
    }
    // Makes the manager drop it at its next update; items_ then keeps it alive.
    tween->nested = true;
    items_.push_back({time, tween, {}, false});
    lastStart_ = time;
    // Measured once, here, so a delay or entry added to the tween later does not move end_. With
    // end_ at 1, appending a tween of delay 0.2 and duration 0.5 moves it to 1.7.
    const double length = tween->delay + tween->Duration();
    end_ = std::max(end_, time + length);
    return true;
  }
  void AddCallback(double time, std::function<void()> callback) {
    if (started) {
      Log::Error("Tween sequence: entries can only be added before it starts");
      return;
    }
    items_.push_back({time, nullptr, std::move(callback), false});
    lastStart_ = time;
    end_ = std::max(end_, time);
  }
  void AddInterval(double seconds) {
    // lastStart_ stays, so a Join after an interval still lines up with the entry before it.
    if (!started && seconds > 0) end_ += seconds;
  }
  double End() const { return end_; }
  double LastStart() const { return lastStart_; }

  // Carries the end down to every entry, so a killed sequence leaves no tween inside it active.
  void MarkFinished() override {
    finished = true;
    for (auto& item : items_) {
      if (item.tween) item.tween->MarkFinished();
    }
  }

  // Walks from the last position to `position` through every start, end and callback time in
  // between, so that callbacks and completions happen in time order even in one long frame.
  void Render(double position) override {
    // From 0.9 to 1.5, with one tween ending at 1 and another starting there, this renders at 1, 1
    // and 1.5. The first tween completes before the second starts, provided it was placed first.
    // Repeated times are kept, so setters and onUpdate may run several times in a frame.
    breakpoints_.clear();
    for (const auto& item : items_) {
      const double start = item.time;
      AddBreakpoint(start, position);
      if (item.tween) AddBreakpoint(start + item.tween->delay + item.tween->Duration(), position);
    }
    std::sort(breakpoints_.begin(), breakpoints_.end());
    breakpoints_.push_back(position);
    for (double at : breakpoints_) RenderAt(at);
    rendered_ = position;
  }

 private:
  void AddBreakpoint(double at, double position) {
    if (at > rendered_ && at < position) breakpoints_.push_back(at);
  }
  void RenderAt(double at) {
    // Index loop: a callback may not add entries (the sequence has started), but may kill it.
    for (size_t i = 0; i < items_.size() && !finished; ++i) {
      Item& item = items_[i];
      if (at < item.time) continue;
      if (item.tween) {
        item.tween->StepTo(at - item.time);
      } else if (!item.fired) {
        item.fired = true;
        if (item.callback) item.callback();
      }
    }
  }

  std::vector<Item> items_;
  std::vector<double> breakpoints_;
  double end_ = 0;
  double lastStart_ = 0;
  // Below zero, so entries at time 0 count as not yet passed on the first render.
  double rendered_ = -1;
};

}  // namespace detail

using detail::TweenCore;

// --- Handles ----------------------------------------------------------------------------------

bool TweenHandle::IsActive() const {
  auto t = tween_.lock();
  return t && t->IsActive();
}

// Completing steps the tween to its very end, which applies the final value and calls onUpdate and
// onComplete; a plain kill calls neither. A tween whose owner is gone is never completed.
void TweenHandle::Kill(bool complete) {
  auto t = tween_.lock();
  if (!t || t->finished) return;
  if (complete && !t->OwnerGone()) {
    const double end = t->delay + t->Duration();
    if (!t->nested) t->elapsed = end;
    t->StepTo(end);
  }
  t->MarkFinished();
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto t = tween_.lock()) t->ease = ease;
  return *this;
}
TweenHandle& TweenHandle::SetDelay(double seconds) {
  // Ignored after the start, when the position has already been worked out from the old delay.
  if (auto t = tween_.lock(); t && !t->started) t->delay = seconds < 0 ? 0 : seconds;
  return *this;
}
TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
  if (auto t = tween_.lock()) t->unscaled = unscaled;
  return *this;
}
TweenHandle& TweenHandle::SetPaused(bool paused) {
  if (auto t = tween_.lock()) t->paused = paused;
  return *this;
}
TweenHandle& TweenHandle::SetOwner(Object& owner) {
  if (auto t = tween_.lock()) {
    t->hasOwner = true;
    t->owner = Ref<Object>(owner);
  }
  return *this;
}
TweenHandle& TweenHandle::SetId(const void* id) {
  if (auto t = tween_.lock()) t->id = id;
  return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
  if (auto t = tween_.lock()) t->onUpdate = std::move(callback);
  return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
  if (auto t = tween_.lock()) t->onComplete = std::move(callback);
  return *this;
}

detail::SequenceCore* TweenSequence::Core() const {
  // The cast relies on a TweenSequence being built around a SequenceCore, as
  // TweenManager::Sequence does. The locked reference ends on return, so the pointer is good only
  // while the manager or an enclosing sequence keeps the tween.
  return static_cast<detail::SequenceCore*>(tween_.lock().get());
}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
  if (auto* core = Core()) core->Place(core->End(), tween.tween_.lock());
  return *this;
}
TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
  if (auto* core = Core()) core->Place(core->LastStart(), tween.tween_.lock());
  return *this;
}
TweenSequence& TweenSequence::Insert(double time, const TweenHandle& tween) {
  if (auto* core = Core()) core->Place(time < 0 ? 0 : time, tween.tween_.lock());
  return *this;
}
TweenSequence& TweenSequence::AppendInterval(double seconds) {
  if (auto* core = Core()) core->AddInterval(seconds);
  return *this;
}
TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
  if (auto* core = Core()) core->AddCallback(core->End(), std::move(callback));
  return *this;
}
TweenSequence& TweenSequence::InsertCallback(double time, std::function<void()> callback) {
  if (auto* core = Core()) core->AddCallback(time < 0 ? 0 : time, std::move(callback));
  return *this;
}
double TweenSequence::Duration() const {
  auto* core = Core();
  return core ? core->Duration() : 0;
}

// --- Manager ----------------------------------------------------------------------------------

TweenManager::TweenManager() = default;

TweenManager::~TweenManager() { KillAll(); }

TweenHandle TweenManager::Add(std::shared_ptr<TweenCore> tween) {
  tween->createdFrame = currentFrame_;
  TweenHandle handle{std::weak_ptr<TweenCore>(tween)};
  tweens_.push_back(std::move(tween));
  return handle;
}

TweenHandle TweenManager::Float(float from, float to, double duration, std::function<void(float)> setter) {
  return Add(std::make_shared<detail::FloatTween>(from, to, duration, nullptr, std::move(setter)));
}

TweenHandle TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                             double duration) {
  return Add(std::make_shared<detail::FloatTween>(0.f, to, duration, std::move(getter), std::move(setter)));
}

TweenSequence TweenManager::Sequence() {
  return TweenSequence(Add(std::make_shared<detail::SequenceCore>()).tween_);
}

TweenHandle TweenManager::DelayedCall(double seconds, std::function<void()> callback) {
  TweenHandle handle = Add(std::make_shared<detail::DelayTween>(seconds));
  handle.OnComplete(std::move(callback));
  return handle;
}

void TweenManager::KillAll(const void* id) {
  for (auto& t : tweens_) {
    // Nested tweens are left to their sequence. A null id matches the tweens that were never given
    // one.
    if (t->id == id && !t->nested) t->MarkFinished();
  }
}

void TweenManager::KillAll() {
  for (auto& t : tweens_) t->MarkFinished();
}

size_t TweenManager::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return !t->nested && t->IsActive(); }));
}

void TweenManager::Update(double deltaTime, double unscaledDeltaTime, std::uint64_t frame) {
  currentFrame_ = frame;
  // Over a copy: callbacks may make or kill tweens.
  snapshot_.assign(tweens_.begin(), tweens_.end());
  for (auto& t : snapshot_) {
    // Tweens finished earlier in this pass are still in the copy. One made during frame 5's update
    // is stamped 5 and first moves in frame 6, so it does not take in frame 5's time.
    if (t->finished || t->nested || t->createdFrame >= frame) continue;
    if (t->paused) {
      // Still dies with its owner.
      if (t->OwnerGone()) t->MarkFinished();
      continue;
    }
    // A paused tween never gets here, so it resumes where it stopped.
    t->elapsed += t->unscaled ? unscaledDeltaTime : deltaTime;
    t->StepTo(t->elapsed);
  }
  // Drops the shared references, so tweens erased below can be freed.
  snapshot_.clear();
  std::erase_if(tweens_, [](const auto& t) { return t->finished || t->nested; });
}

}  // namespace freerun::engine
