#pragma once
// The summary of a won run: the run time and what the player collected against what the level holds.
// The running level makes it at a win and keeps it as LastLevelResult for the result screen.

#include <chrono>
#include <cstdint>

namespace freerun {

class Sets;

class LevelResult {
 public:
  // 100-nanosecond ticks.
  using TimeSpan = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;

  // What the player's figure collected during the run.
  struct Collected {
    int points = 0;
    int bonuses = 0;
    int tricks = 0;
  };

  LevelResult() = default;
  // The level's totals come from `level`; the run time from `frameCount` steps of 1/60 s.
  LevelResult(const Sets& level, Collected collected, std::uint32_t frameCount);

  // frameCount × 16.666666 ms in single precision, rounded to whole milliseconds (half away from zero).
  static TimeSpan RunTime(std::uint32_t frameCount);

  // The result of the last won run.
  static LevelResult LastLevelResult;

  TimeSpan timeSpan{0};
  int pointsCollected = 0;
  int pointsMax = 0;
  int bonusCollected = 0;
  int bonusMax = 0;
  int trickCollected = 0;
  int trickMax = 0;
};

}  // namespace freerun
