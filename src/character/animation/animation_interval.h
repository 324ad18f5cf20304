#pragma once
// A range of a move's key frames with its properties and animation events.

#include <span>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "character/animation/animation_event.h"
#include "character/animation/animation_event_type.h"
#include "foundation/geometry/point.h"
#include "foundation/geometry/rectangle.h"

namespace freerun {

class AnimationLibrary;

class AnimationInterval {
 public:
  // Reads an Interval element, then appends the events of each event group in `groups` (read once with
  // ReadEvents and shared by every interval naming it), in order, so that group events follow the
  // interval's own in every list. Reaction groups named by events are looked up in `library`, which also
  // owns the reactions read and counts what is built. Throws ContentError on bad content.
  static AnimationInterval Read(pugi::xml_node node, std::span<const AnimationInterval* const> groups,
                                AnimationLibrary& library);
  // The events of an event-group element (no interval attributes are read).
  static AnimationInterval ReadEvents(pugi::xml_node node, AnimationLibrary& library);

  // Debug names of the causes: "CONTROLLER" ... "ON_FRAME"; "" for anything else.
  static std::string TypeToString(AnimationEventType type);

  int BeginFrame = 0;
  // Last key frame, inclusive.
  int EndFrame = 0;
  bool IsSafe = false;
  bool IsLock = false;
  // Set by the mere presence of the Action attribute, whatever its value.
  bool IsAction = false;
  std::vector<AnimationEventDetector> DetectorHEvents;
  std::vector<AnimationEventDetector> DetectorVEvents;
  std::vector<AnimationEventEnd> EndEvents;
  std::vector<AnimationEventKey> KeyEvents;
  std::vector<AnimationEventCollision> CollisionEvents;
  std::vector<AnimationEventArea> AreaEvents;
  std::vector<AnimationEventFrame> FrameEvents;
  // The figure's box facing left (the mirror of the right one about x = 0) and facing right; empty without
  // LT/RB.
  Rectangle BoundingBoxLeft;
  Rectangle BoundingBoxRight;
  // An axis above 0 keeps that axis of the platform carry-along at its earlier value.
  Point NoPlatformBound;
  bool ConditionlessBoundH = false;
  bool ConditionlessBoundV = false;
  bool ConditionlessBoundC = false;
  bool ConditionlessPlatformBound = false;

 private:
  void PreParse(pugi::xml_node node);
  void Parse(pugi::xml_node node, AnimationLibrary& library);
  // Appends copies of `group`'s events to the interval read from `node`, counted in `library`.
  void Append(const AnimationInterval& group, pugi::xml_node node, AnimationLibrary& library);
  // Calls `f` with each event list.
  template <class F>
  void ForEachList(F&& f) const {
    f(DetectorHEvents);
    f(DetectorVEvents);
    f(EndEvents);
    f(KeyEvents);
    f(CollisionEvents);
    f(AreaEvents);
    f(FrameEvents);
  }
};

}  // namespace freerun
