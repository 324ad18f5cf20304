#include "engine/frame_loop.h"

#include <cmath>

namespace freerun::engine {
namespace {
// Frame lengths are sums of binary fractions that rarely add up to a tick exactly (two frames
// of 1/60 s may sum to a hair under 1/30 s); this tolerance keeps such a tick from slipping
// into the next frame.
constexpr double kTolerance = 1e-9;
}  // namespace

FixedTimestep::FixedTimestep(double step, int maxTicksPerFrame)
    : step_(step), maxTicksPerFrame_(maxTicksPerFrame < 1 ? 1 : maxTicksPerFrame) {}

int FixedTimestep::Advance(double seconds) {
  if (seconds > 0) accumulator_ += seconds;
  int ticks = 0;
  while (accumulator_ + kTolerance >= step_ && ticks < maxTicksPerFrame_) {
    accumulator_ -= step_;
    ++ticks;
  }
  if (accumulator_ + kTolerance >= step_) {
    // Over the cap: keep only the fraction of a tick.
    accumulator_ -= std::floor((accumulator_ + kTolerance) / step_) * step_;
  }
  if (accumulator_ < 0) accumulator_ = 0;
  return ticks;
}

double FixedTimestep::Alpha() const { return accumulator_ / step_; }

}  // namespace freerun::engine
