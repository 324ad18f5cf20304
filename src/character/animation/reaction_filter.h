#pragma once
// The reaction filter: of the reactions that the events of a step offer, keeps those whose conditions hold
// for the figure's present situation (its detectors and the platforms under them, the areas it is in, its
// velocity relative to the platform) and picks one of the highest priority at random.
//
// Reactions are written for a figure facing right; for a figure facing left (sign -1) the filter exchanges
// sides 1 and 3, slope types 1 and 2 and corners 0<->1 and 2<->3, negates DeltaX and measures the right side
// of the platform for Height. Velocity X arrives already in the facing direction.

#include <span>
#include <vector>

#include "character/animation/animation_reaction.h"
#include "foundation/geometry/vector3d.h"

namespace freerun {

class ModelObject;
class QuadRunner;
class Random;

// What a detector or a collision offers the filter: the platform, the detector node's position (or the
// contact point) and the figure's facing.
struct AnimationDeltaData {
  const QuadRunner* Platform = nullptr;
  Vector3d Position;
  int Sign = 1;

  // Position - the platform's corner `corner` (0..3); NaN components for any other corner.
  Vector3d GetVector(int corner) const;
  // The quantity `name` measures; `corner` is already mirrored for the facing.
  double GetDeltaValue(AnimationDeltaName name, int corner, int sign, const Vector3d& velocity) const;
};

namespace reaction_delta {
// (Min open or value >= Min) and (Max open or value <= Max).
bool IsInterval(const AnimationDelta& delta, double value);
// The corner mirrored for a figure facing left: 0<->1, 2<->3; -1 and values above 3 unchanged.
int GetCorner(int corner, int sign);
// True for an empty list; false when the list has conditions and `data` is missing; else every one holds.
bool IsCheck(const AnimationDeltas& deltas, const AnimationDeltaData* data, int sign, const Vector3d& velocity);
}  // namespace reaction_delta

// True when `side` is -1 or the reaction lists no sides; otherwise `side` must be listed, with the listed
// sides 1 and 3 exchanged for a figure facing left.
bool IsSide(const AnimationReaction& reaction, int side, int sign);

// An area the figure's centre of mass is in, as far as reactions bound to area names care.
struct ReactionArea {
  enum class Kind { Plain, Trick, Catch };
  int NameHash = 0;
  Kind AreaKind = Kind::Plain;
  // Trick areas: the player owns the trick.
  bool TrickBought = false;
  // Catch areas: the area is switched on and a hunter inside has a target far enough behind.
  bool CatchArmed = false;

  // Whether the area offers its reactions: a trick area only with its trick bought and to a figure allowed
  // tricks, a catch area only while armed, any other area always.
  bool Offers(bool figureMayDoTricks) const;
};

// Whether `area` offers `reaction`: the area offers its reactions and its name is the reaction's TriggerName.
bool IsTriggerType(const AnimationReaction& reaction, const ReactionArea& area, bool figureMayDoTricks);

// Everything the filter measures the reactions against.
struct ReactionQuery {
  // Made from the horizontal and vertical detectors while they stand on a platform, else null.
  const AnimationDeltaData* DeltaH = nullptr;
  const AnimationDeltaData* DeltaV = nullptr;
  // Given only by a collision with a quad.
  const AnimationDeltaData* DeltaC = nullptr;
  std::span<const ReactionArea> Areas;
  bool FigureMayDoTricks = false;
  // Facing: 1 right, -1 left.
  int Sign = 1;
  // The figure's velocity relative to the platform involved, X in the facing direction.
  Vector3d Velocity;
};

class ReactionFilter {
 public:
  // The chosen reaction of `reactions` (in event order), or null when none survives. Draws from `random`
  // only to choose among two or more survivors. Reuses its own list, so a step allocates nothing once the
  // list has grown.
  AnimationReaction* GetReaction(std::span<AnimationReaction* const> reactions, const ReactionQuery& query,
                                 Random& random);

  // The filter inputs of a figure (ModelHuman::SortAnimation uses it): delta data from each detector that
  // stands on a platform, and the velocity = centre-of-mass velocity + the platform carry-along of this
  // step - the movement of `platform` this step (none: nothing subtracted), X multiplied by the facing.
  static ReactionQuery FigureQuery(const ModelObject& model, int sign, const Vector3d& velocityQuadCurrent,
                                   const QuadRunner* platform, AnimationDeltaData& deltaH,
                                   AnimationDeltaData& deltaV);

 private:
  std::vector<AnimationReaction*> survivors_;
};

}  // namespace freerun
