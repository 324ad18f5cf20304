#pragma once
// A detector segment built on a skeleton's "DetectorH" or "DetectorV" node: the feet's sensor (horizontal)
// and the sensor ahead of the body (vertical). This holds the segment geometry the skeleton keeps up to
// date; the platform tests that use it live with the collision code.

#include <string>

#include "character/model/model_node.h"
#include "foundation/geometry/vector3d.h"

namespace freerun {

class QuadRunner;

class DetectorLine {
 public:
  enum class DetectorType { Vertical = 0, Horizontal = 1 };
  static const char* GetStringType(DetectorType type) { return type == DetectorType::Vertical ? "V" : "H"; }

  // Start, End and Perpendicular start collapsed on the node's current position.
  DetectorLine(ModelNode& node, DetectorType type);

  // Half the segment: along Y for a vertical detector, along X for a horizontal one.
  void Delta(double value);
  // Rebuilds the segments after the pose and physics of a step.
  void Update();
  // Collapses every segment onto the node (after the body is moved without motion).
  void Reset();

  QuadRunner* Platform() const { return Node->Data; }
  void SetPlatform(QuadRunner* platform) { Node->Data = platform; }
  Vector3d& Position() { return *Node->Start; }
  // The node's velocity.
  Vector3d Subtract() const { return *Node->Start - *Node->End; }
  const std::string& Name() const { return Node->Name(); }
  // Moves the node by `delta` without giving it velocity.
  void DeltaPosition(const Vector3d& delta);

  ModelNode* Node;
  DetectorType Type;
  Vector3d DeltaValue;
  // A collision with the platform this detector stands on does not kill while set.
  bool Safe = false;
  int Side = 0;
  // The segment of the previous step.
  Vector3dLine End;
  // The segment of this step.
  Vector3dLine Start;
  // The feet of this step's two ends on the previous segment's line.
  Vector3dLine Perpendicular;

 private:
  Vector3d lineDirection_;
};

}  // namespace freerun
