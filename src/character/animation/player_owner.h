#pragma once
// What the animation player needs of the figure (or animated prop) that owns it. The figure implements it;
// tests use a fake. A prop answers IsHuman false and the player then skips keys, sorting and everything a
// reaction does to a figure.

#include <span>

#include "foundation/geometry/vector3d.h"

namespace freerun {

class AnimationReaction;
class ControllerKeys;
class QuadRunner;
struct AnimationDeltaData;

class PlayerOwner {
 public:
  virtual ~PlayerOwner() = default;

  virtual bool IsHuman() const = 0;
  // Bots hear their own move sounds louder when far and softer when near.
  virtual bool IsBot() const = 0;
  // The figure's key holder; null for a prop.
  virtual ControllerKeys* Keys() = 0;

  // The reaction held until the figure leaves the area or trigger it names, or null.
  virtual const AnimationReaction* DelayReaction() const = 0;
  virtual void SetDelayReaction(const AnimationReaction* reaction) = 0;

  // The reaction filter with the figure's inputs (its detectors, areas and velocity relative to
  // `platform`); `delta` is the collision data of a quad collision, else null.
  virtual AnimationReaction* SortAnimation(std::span<AnimationReaction* const> reactions,
                                           const AnimationDeltaData* delta, const QuadRunner* platform) = 0;
  // Starts the reaction's move from the figure's own move table with the reaction's Reverse and FirstFrame
  // (through ControllerAnimations::Play). A move the table lacks, or one Play refuses, changes nothing.
  virtual void PlayAnimation(const AnimationReaction& reaction) = 0;

  // The body goes limp (the player is cleared and physics takes over).
  virtual void StartPhysics() = 0;
  // The run ends for this figure after `delaySeconds`.
  virtual void Death(float delaySeconds) = 0;
  // A trick move started: the current trick area's trick counts for this figure.
  virtual void TrickGetByModel() = 0;
  // An arrest move started: the active catch area arrests its targets.
  virtual void Arrest() = 0;

  // The platform carry-along of this step, as the figure keeps it (X and Y used).
  virtual Vector3d VelocityQuadCurrent() const = 0;
  virtual void SetVelocityQuads(const Vector3d& value) = 0;
};

}  // namespace freerun
