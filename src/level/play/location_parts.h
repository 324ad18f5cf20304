#pragma once
// The parts of a level that the location steps but other modules build: the manager of moving objects, the
// trigger actions still running, the items a figure can pick up and the coins whose values each run
// chooses. The location holds each through these interfaces and skips what is missing, so a
// level plays before and without them.

#include "foundation/util/color_utils.h"

namespace freerun {

class ModelHuman;

// Runs the level's moving objects.
class LocationTransformations {
 public:
  virtual ~LocationTransformations() = default;
  // Every running transformation moves its objects by one frame.
  virtual void Update() = 0;
  // No transformation keeps running.
  virtual void Clear() = 0;
};

// The trigger actions still running.
class LocationTriggerActions {
 public:
  virtual ~LocationTriggerActions() = default;
  virtual void Render() = 0;
  // Running actions are dropped.
  virtual void Reset() = 0;
};

// An item of the level (a runner of Sets::Items) with a pick-up test.
class CollidingItem {
 public:
  virtual ~CollidingItem() = default;
  virtual void Collision(ModelHuman& model) = 0;
};

// A coin of the level (a runner of Sets::Items) whose score and colour each run chooses.
class LevelCoin {
 public:
  virtual ~LevelCoin() = default;
  // Chosen for this run.
  virtual bool IsCoinEnabled() const = 0;
  virtual void SetCoinScore(int score) = 0;
  virtual void SetCoinColor(const Color& color) = 0;
};

}  // namespace freerun
