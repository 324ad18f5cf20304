#pragma once
// The node the level camera follows, or none. The wrapper always exists so the camera need not check.

#include "character/model/model_node.h"
#include "foundation/geometry/vector3d.h"

namespace freerun {

class CameraNode {
 public:
  static constexpr int kRadius = 8;

  explicit CameraNode(ModelNode* node = nullptr) : Node(node) { Redraw(); }

  // The node's current and previous positions; zero without a node.
  Vector3d Start() const { return Node ? *Node->Start : Vector3d::Zero(); }
  Vector3d End() const { return Node ? *Node->End : Vector3d::Zero(); }
  void Redraw() {
    if (Node) Node->Radius = kRadius;
  }

  ModelNode* Node = nullptr;
};

}  // namespace freerun
