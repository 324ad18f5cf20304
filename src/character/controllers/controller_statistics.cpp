/*
 * Accumulates one figure's run counts through the setters and derives the reported totals from
 * them on request. Moves are keyed by the address of their description, which the subtype sums
 * read later, so each description must outlive its entry, even across Reset.
 */
#include "character/controllers/controller_statistics.h"

#include <cmath>

#include "character/animation/animation_info.h"

namespace freerun {

void ControllerStatistics::SetPosition(const Vector3d& start, int /*sign*/) {
  const float x = static_cast<float>(start.X);
  // Movement either way adds up: from 0 to 150 and back to 120 gives 150 + 30 = 180, which
  // distance() reports as 1.8.
  _position += std::fabs(x - _prevPositions);
  _prevPositions = x;
}

void ControllerStatistics::SetAnimation(const AnimationInfo& info) { ++_animations[&info]; }

// A missing entry is created at zero before the increment.
void ControllerStatistics::SetGameOver(GameEndType type) { ++_gameOvers[type]; }

void ControllerStatistics::SetGadget(GadgetType type) { ++_gadgets[type]; }

void ControllerStatistics::SetTrigger(std::string_view statistic) {
  if (statistic == "Glass") ++_glassBroken;
}

void ControllerStatistics::Reset() {
  // The moves' entries stay, at zero, so that the runs after a reload count without allocating.
  std::map<const AnimationInfo*, int> animations = std::move(_animations);
  *this = ControllerStatistics();
  for (auto& entry : animations) entry.second = 0;
  _animations = std::move(animations);
}

int ControllerStatistics::GetAnimationCountBySubtype(int subtype) const {
  int count = 0;
  for (const auto& [info, n] : _animations) {
    if (info->SubType == subtype) count += n;
  }
  return count;
}

int ControllerStatistics::Jumps() const { return GetAnimationCountBySubtype(AnimationInfo::Jumps); }
int ControllerStatistics::Slides() const { return GetAnimationCountBySubtype(AnimationInfo::Slides); }

int ControllerStatistics::death() const {
  int count = 0;
  for (const auto& entry : _gameOvers) count += entry.second;
  return count;
}

int ControllerStatistics::EndCount(GameEndType type) const {
  // Looked up with find, so asking about an ending that never happened adds no entry.
  auto it = _gameOvers.find(type);
  return it == _gameOvers.end() ? 0 : it->second;
}

int ControllerStatistics::GadgetCount(GadgetType type) const {
  auto it = _gadgets.find(type);
  return it == _gadgets.end() ? 0 : it->second;
}

}  // namespace freerun
