#pragma once
// A detector entered a platform (On, with the quad side it came in by) or left one (Off, side -1). The
// platform controller raises it to the animation player.

#include "character/animation/detector_event_type.h"
#include "character/model/detector_line.h"
#include "foundation/geometry/vector3d.h"

namespace freerun {

class QuadRunner;

struct DetectorEvent {
  DetectorLine* Detector = nullptr;
  DetectorEventType Type = DetectorEventType::None;
  // 0 top, 1 right, 2 bottom, 3 left; -1 for an off event.
  int Side = -1;

  // The platform the detector node stands on.
  QuadRunner* Platform() const { return Detector ? Detector->Platform() : nullptr; }
  bool IsVertical() const { return Detector && Detector->Type == DetectorLine::DetectorType::Vertical; }
  bool IsHorizontal() const { return Detector && Detector->Type == DetectorLine::DetectorType::Horizontal; }
  ModelNode* Node() const { return Detector ? Detector->Node : nullptr; }

  // On events only: moves the detector node onto the line of the edge it came in by, plus `velocity`, without
  // giving it velocity.
  void DeltaPosition(const Vector3d& velocity) const;
};

}  // namespace freerun
