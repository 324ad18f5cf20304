/*
 * Shifts a detector in a single move, adding the edge offset to the velocity first; without a
 * platform the velocity alone counts.
 */
#include "character/animation/player_detector_event.h"

#include "level/runtime/quad_runner.h"

namespace freerun {

void DetectorEvent::DeltaPosition(const Vector3d& velocity) const {
  if (Type != DetectorEventType::On || !Detector) return;
  Vector3d delta = velocity;
  if (const QuadRunner* platform = Platform()) delta.Add(platform->DeltaEdge(*Detector->Node->Start, Side));
  Detector->DeltaPosition(delta);
}

}  // namespace freerun
