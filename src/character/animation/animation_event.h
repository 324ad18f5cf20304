#pragma once
// The events of an interval: a condition the animation player checks, with the reactions that may follow it
// and, for key-frame events, sounds to play.

#include <vector>

#include "character/animation/animation_sound.h"
#include "character/animation/detector_event_type.h"
#include "character/input/key.h"

namespace freerun {

class AnimationReaction;

struct AnimationEventParam {
  // The event's own reactions, then those of its reaction groups; empty when it has none. The reactions are
  // owned by the animation library and may be shared with other events.
  std::vector<AnimationReaction*> Reaction;
  std::vector<AnimationSound> Sound;
};

struct AnimationEvent {
  AnimationEventParam Param;

  const std::vector<AnimationReaction*>& Reaction() const { return Param.Reaction; }
  const std::vector<AnimationSound>& Sound() const { return Param.Sound; }
};

struct AnimationEventKey : AnimationEvent {
  freerun::Key Key = freerun::Key::None;

  // Whether `pressed` answers this event for a figure facing `sign`: events are written facing right, so for
  // sign -1 a pressed Left counts as Right and the reverse. None never matches.
  bool IsKey(freerun::Key pressed, int sign) const;
};

struct AnimationEventDetector : AnimationEvent {
  DetectorEventType Type = DetectorEventType::None;
};

struct AnimationEventCollision : AnimationEvent {
  enum class Type { Quad = 1, Primitive = 2, PrimitiveAnimated = 3 };
  // Empty: every kind.
  std::vector<Type> Types;
};

struct AnimationEventFrame : AnimationEvent {
  int Frame = 0;
};

struct AnimationEventArea : AnimationEvent {};

struct AnimationEventEnd : AnimationEvent {};

}  // namespace freerun
