/*
 * Fills a run summary from the level's totals, the collected counts and a step count turned into
 * time.
 */
#include "level/build/level_result.h"

#include "level/build/sets.h"

namespace freerun {

LevelResult LevelResult::LastLevelResult;

LevelResult::LevelResult(const Sets& level, Collected collected, std::uint32_t frameCount)
    : timeSpan(RunTime(frameCount)),
      pointsCollected(collected.points),
      pointsMax(level.totalPoints()),
      bonusCollected(collected.bonuses),
      bonusMax(level.totalBonus()),
      trickCollected(collected.tricks),
      trickMax(level.totalTricks()) {}

LevelResult::TimeSpan LevelResult::RunTime(std::uint32_t frameCount) {
  const float milliseconds = static_cast<float>(frameCount) * 16.666666f;
  // Adding a half before the cut rounds to the nearest millisecond: one step, 16.67 ms, becomes 17
  // ms, or 170,000 ticks.
  const auto whole = static_cast<std::int64_t>(milliseconds + 0.5f);
  return std::chrono::duration_cast<TimeSpan>(std::chrono::milliseconds(whole));
}

}  // namespace freerun
