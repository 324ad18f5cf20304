#pragma once
// What one figure did in the current run: distance, moves started, how the run ended, gadget uses, bonuses,
// tricks, coins and broken glass. The player's counts go to the save's lifetime statistics.

#include <map>
#include <string_view>

#include "character/controllers/gadget_type.h"
#include "character/game_end_type.h"
#include "foundation/geometry/vector3d.h"

namespace freerun {

class AnimationInfo;

class ControllerStatistics {
 public:
  // Each step, with the centre of mass: adds |x - previous x| in single precision. The previous x starts at
  // 0, so the first step after construction or Reset adds |x|. `sign` is not used.
  void SetPosition(const Vector3d& start, int sign);
  // A move was started.
  void SetAnimation(const AnimationInfo& info);
  void SetGameOver(GameEndType type);
  void SetGadget(GadgetType type);
  void SetBonus() { ++_bonusesCollected; }
  void SetTrick() { ++_trickCollected; }
  // A coin of that score was collected.
  void SetCoin(int score) { _coinsCollected += score; }
  // A trigger zone fired actions for this figure; counts broken glass when its Statistic is exactly "Glass".
  void SetTrigger(std::string_view statistic);
  void Reset();

  // Sum of the start counts of the moves of that SubType.
  int GetAnimationCountBySubtype(int subtype) const;

  float distance() const { return _position / 100; }
  int Jumps() const;
  int Slides() const;
  int bonusCollected() const { return _bonusesCollected; }
  int coinsCollected() const { return _coinsCollected; }
  int trickCollected() const { return _trickCollected; }
  int brokenGlass() const { return _glassBroken; }
  int killedHunter() const { return GadgetCount(GadgetType::KillBot); }
  // Every way the run ended.
  int death() const;
  int deathFromHunter() const { return EndCount(GameEndType::GE_MURDER) + EndCount(GameEndType::GE_ARREST); }
  int deathBoneBreak() const { return EndCount(GameEndType::GE_DEATH); }

 private:
  int EndCount(GameEndType type) const;
  int GadgetCount(GadgetType type) const;

  std::map<const AnimationInfo*, int> _animations;
  std::map<GameEndType, int> _gameOvers;
  std::map<GadgetType, int> _gadgets;
  float _position = 0;
  float _prevPositions = 0;
  int _glassBroken = 0;
  int _bonusesCollected = 0;
  int _trickCollected = 0;
  int _coinsCollected = 0;
};

}  // namespace freerun
