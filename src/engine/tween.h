#pragma once
// Tweens: values moved over time with an easing curve, timed sequences of them, and delayed calls.
// The easing curves are tweeny's.
//
//   engine.Tweens().Float(0, 1, 0.4, [&](float a) { image.alpha = a; }).SetEase(Ease::InSine);
//   auto seq = engine.Tweens().Sequence();
//   seq.Append(fade).AppendInterval(0.1).AppendCallback([] { ... });
//
// A tween made during a frame first advances in the next frame, by that frame's delta (scaled,
// or real with SetUnscaledTime). It completes in the first frame whose accumulated time reaches
// its delay plus duration: the final value is applied exactly, then OnComplete runs.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/ref.h"

namespace freerun::engine {

class Object;

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The eased value between `from` and `to` at progress t (clamped to [0, 1]); exactly `to` at 1.
float Evaluate(Ease ease, float from, float to, float t);

namespace detail {
class TweenCore;
class SequenceCore;
}  // namespace detail

// A tween owned by the TweenManager. Handles are weak: once the tween completes or is killed,
// IsActive is false and the setters do nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  // Not yet completed, not killed, and its owner (if any) still exists.
  bool IsActive() const;
  // Stops the tween. With `complete`, it first jumps to its end (final value, OnComplete).
  void Kill(bool complete = false);

  TweenHandle& SetEase(Ease ease);           // Float tweens only; OutQuad by default
  TweenHandle& SetDelay(double seconds);     // before the tween starts
  TweenHandle& SetUnscaledTime(bool unscaled = true);
  // A paused tween keeps its place and does not advance until it is resumed (tweens nested in a sequence
  // follow the sequence).
  TweenHandle& SetPaused(bool paused);
  // The tween dies with `owner`: it is killed (without completing) once the owner is destroyed.
  TweenHandle& SetOwner(Object& owner);
  // Tag for TweenManager::KillAll(id); any address unique to the caller will do.
  TweenHandle& SetId(const void* id);
  TweenHandle& OnUpdate(std::function<void()> callback);
  TweenHandle& OnComplete(std::function<void()> callback);

 protected:
  friend class TweenManager;
  friend class TweenSequence;
  explicit TweenHandle(std::weak_ptr<detail::TweenCore> tween) : tween_(std::move(tween)) {}
  std::weak_ptr<detail::TweenCore> tween_;
};

// A timeline of tweens, intervals and callbacks. Entries are placed while the sequence is built,
// before its first advance. Nested tweens are driven by the sequence, not on their own.
class TweenSequence : public TweenHandle {
 public:
  TweenSequence() = default;
  // Places `tween` at the current end of the sequence.
  TweenSequence& Append(const TweenHandle& tween);
  // Places `tween` at the start time of the entry placed last.
  TweenSequence& Join(const TweenHandle& tween);
  // Places `tween` at `time` seconds from the sequence's start.
  TweenSequence& Insert(double time, const TweenHandle& tween);
  // Moves the end of the sequence by `seconds`.
  TweenSequence& AppendInterval(double seconds);
  TweenSequence& AppendCallback(std::function<void()> callback);
  TweenSequence& InsertCallback(double time, std::function<void()> callback);
  // Total length without the sequence's own delay.
  double Duration() const;

 private:
  friend class TweenManager;
  explicit TweenSequence(std::weak_ptr<detail::TweenCore> tween) : TweenHandle(std::move(tween)) {}
  detail::SequenceCore* Core() const;
};

// Owns and advances the tweens of one engine (once per frame, by the engine).
class TweenManager {
 public:
  TweenManager();
  ~TweenManager();
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Moves a float from `from` to `to` over `duration` seconds, calling `setter` on each advance.
  TweenHandle Float(float from, float to, double duration, std::function<void(float)> setter);
  // The same, starting from `getter()` as read when the tween starts (after its delay).
  TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to, double duration);
  TweenSequence Sequence();
  // Calls `callback` once `seconds` have passed (scaled time unless SetUnscaledTime).
  TweenHandle DelayedCall(double seconds, std::function<void()> callback);

  void KillAll(const void* id);
  void KillAll();
  // Tweens neither completed nor killed, nested ones excluded.
  size_t ActiveCount() const;

  // Advances every tween; `frame` is the frame being run.
  void Update(double deltaTime, double unscaledDeltaTime, std::uint64_t frame);
  // The frame tweens made from now on belong to (they first advance in a later frame).
  void SetCurrentFrame(std::uint64_t frame) { currentFrame_ = frame; }

 private:
  TweenHandle Add(std::shared_ptr<detail::TweenCore> tween);

  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  std::vector<std::shared_ptr<detail::TweenCore>> snapshot_;  // reused by Update
  std::uint64_t currentFrame_ = 0;
};

}  // namespace freerun::engine
