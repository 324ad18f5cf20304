#pragma once
// The frame loop's pieces: back-end hooks and the fixed-step accumulator ("Fix Your Timestep":
// simulation in fixed 1/60 s ticks, frames as often as the display allows).
//
// One frame (Engine::RunFrame), in order:
//   1. sample the clock; complete pending scene loads and unloads;
//   2. hooks.onEvents (input and window events);
//   3. N fixed ticks, each: hooks.onFixedTick, then components' FixedUpdate;
//   4. components' Start (first frame only) and Update; step sequences; tweens; LateUpdate;
//   5. objects destroyed with Destroy() go;
//   6. hooks.onDraw;
//   7. sequences waiting for EndOfFrame; objects they destroyed go.

#include <functional>

namespace freerun::engine {

// Lets the device back ends plug into the loop without the engine knowing them.
struct FrameHooks {
  std::function<void()> onEvents;
  std::function<void()> onFixedTick;
  std::function<void()> onDraw;
};

// Turns frame lengths into a whole number of fixed ticks, carrying the remainder.
class FixedTimestep {
 public:
  explicit FixedTimestep(double step = 1.0 / 60.0, int maxTicksPerFrame = 10);

  // Adds `seconds` and returns how many ticks to run now. At most maxTicksPerFrame; time beyond
  // that is dropped (whole ticks only), so a slow machine slows the game instead of falling
  // ever further behind.
  int Advance(double seconds);
  // The carried fraction of a tick, in [0, 1), for drawing between ticks.
  double Alpha() const;
  double Step() const { return step_; }
  int MaxTicksPerFrame() const { return maxTicksPerFrame_; }
  void SetMaxTicksPerFrame(int maxTicks) { maxTicksPerFrame_ = maxTicks < 1 ? 1 : maxTicks; }

 private:
  double step_;
  int maxTicksPerFrame_;
  double accumulator_ = 0;
};

}  // namespace freerun::engine
