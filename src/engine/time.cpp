/*
 * Turns a clock's seconds into scaled and unscaled frame time, sampled once per frame.
 */
#include "engine/time.h"

namespace freerun::engine {

double SteadyClock::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

GameTime::GameTime(const Clock& clock) : clock_(clock), start_(clock.Now()) {}

double GameTime::RealtimeSinceStartup() const { return clock_.Now() - start_; }

void GameTime::BeginFrame() {
  const double real = RealtimeSinceStartup();
  // A clock that steps back must not run game time backwards.
  unscaledDeltaTime_ = real > lastReal_ ? real - lastReal_ : 0;
  // The highest reading is kept: after 5.0, a reading of 4.8 gives a delta of 0, and 5.1 then
  // gives 0.1.
  lastReal_ = real > lastReal_ ? real : lastReal_;
  unscaledTime_ = lastReal_;
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  ++frameCount_;
}

}  // namespace freerun::engine
