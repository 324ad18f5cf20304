#pragma once
// Clocks and frame time. Game time is scaled by the time scale; real (unscaled) time is not.

#include <chrono>
#include <cstdint>

namespace freerun::engine {

// A source of seconds; only differences matter.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() const = 0;
};

class SteadyClock : public Clock {
 public:
  double Now() const override;

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// A clock that moves only when told to; tests step frames exactly with it.
class ManualClock : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

// The engine's view of time, sampled once at the start of each frame (except RealtimeSinceStartup).
class GameTime {
 public:
  static constexpr double kFixedDeltaTime = 1.0 / 60.0;

  explicit GameTime(const Clock& clock);

  // Scaled seconds since the engine started, as of the start of this frame.
  double Time() const { return time_; }
  // Scaled seconds of this frame.
  double DeltaTime() const { return deltaTime_; }
  double TimeScale() const { return timeScale_; }
  // Negative scales are taken as 0.
  void SetTimeScale(double scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // Real seconds since the engine started, as of the start of this frame.
  double UnscaledTime() const { return unscaledTime_; }
  double UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  // Real seconds since the engine started, read from the clock now.
  double RealtimeSinceStartup() const;
  double FixedDeltaTime() const { return kFixedDeltaTime; }
  // Frames begun so far: 0 before the first frame, 1 during it.
  std::uint64_t FrameCount() const { return frameCount_; }

  // Samples the clock for a new frame; the frame loop calls it.
  void BeginFrame();

 private:
  const Clock& clock_;
  double start_;
  double lastReal_ = 0;
  double time_ = 0;
  double deltaTime_ = 0;
  double timeScale_ = 1;
  double unscaledTime_ = 0;
  double unscaledDeltaTime_ = 0;
  std::uint64_t frameCount_ = 0;
};

}  // namespace freerun::engine
