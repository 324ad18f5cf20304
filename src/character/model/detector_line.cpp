/*
 * Keeps a detector's present and previous segments around its node, with the present ends
 * projected on the previous line. Update belongs once in a step, because each call turns the
 * present segment into the previous one.
 */
#include "character/model/detector_line.h"

namespace freerun {

DetectorLine::DetectorLine(ModelNode& node, DetectorType type)
    : Node(&node),
      Type(type),
      End(*node.Start, *node.Start),
      Start(*node.Start, *node.Start),
      Perpendicular(*node.Start, *node.Start) {}

void DetectorLine::Delta(double value) {
  if (Type == DetectorType::Vertical) {
    DeltaValue.Y = value;
  } else {
    DeltaValue.X = value;
  }
}

void DetectorLine::Update() {
  // Must come before Start is rebuilt, or both segments would be the same.
  End.Set(*Start.Start, *Start.End);
  Vector3d centre = *Node->Start;
  centre.Z = 0;
  // DeltaValue is half the length: centre X 100 with a delta of 20 spans 80 to 120.
  Start.Set(centre - DeltaValue, centre + DeltaValue);
  lineDirection_ = *End.End - *End.Start;
  *Perpendicular.Start = Vector3d::Closest(*Start.Start, *End.Start, lineDirection_);
  lineDirection_ = *End.Start - *End.End;
  *Perpendicular.End = Vector3d::Closest(*Start.End, *End.End, lineDirection_);
}

void DetectorLine::Reset() {
  const Vector3d& p = *Node->Start;
  Start.Set(p, p);
  End.Set(p, p);
  Perpendicular.Set(p, p);
}

void DetectorLine::DeltaPosition(const Vector3d& delta) {
  Node->Start->Add(delta);
  Node->EndAssignStart();
}

}  // namespace freerun
