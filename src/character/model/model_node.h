#pragma once
// A mass point of a skeleton. Start is its current position, End its position one step earlier, so the
// Verlet velocity is Start - End.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/geometry/vector3d.h"

namespace freerun {

class ModelNode;
class QuadRunner;

// A node placed at the weighted sum of its children. The weights are not normalized.
struct MacroNode {
  std::vector<ModelNode*> ChildNode;
  // One weight per child for a macro node; empty for a centre of mass.
  std::vector<double> LCC;
};

class ModelNode : public Vector3dLine {
 public:
  // Both positions and the default position are copies of `position`.
  explicit ModelNode(const Vector3d& position, std::unique_ptr<freerun::MacroNode> macroNode = nullptr);

  const std::string& Name() const { return name_; }
  // Also derives the mirror-pair key: "NToe_1" is pair NToe with index 1; a name without exactly one "_"
  // has index 0 and no pair.
  void SetName(std::string name);
  int BothIndex() const { return bothIndex_; }
  const std::string& BothName() const { return bothName_; }

  // Index in the skeleton's NodesAll.
  int Id = 0;
  // Never moved by physics, constraints or strikes.
  bool IsFixed = false;
  // Drawing only: 8 for the camera node.
  int Radius = 0;
  // A cloth node: simulated even while an animation drives the body.
  bool IsPhysics = false;
  double Weight = 0;
  // Velocity damping of a cloth node, 0..1 per step.
  double Attenuation = 0;
  // "Node", "MacroNode" or "CenterOfMass"; any other text is kept as read.
  std::string Type;
  // Set for a macro node and for a centre of mass with children.
  std::unique_ptr<freerun::MacroNode> MacroNode;
  bool IsCollisible = false;
  bool IsDetector = false;
  // The quad a detector node stands on, or none.
  QuadRunner* Data = nullptr;

  bool IsType() const;
  bool IsNodeFixed() const { return !IsFixed && IsType(); }
  bool IsNodePhysics() const { return IsPhysics && IsType(); }
  const Vector3d& DefaultPosition() const { return defaultPosition_; }

  // Both positions back to the position read from the file.
  void Reset();
  void Position(const Vector3d& end, const Vector3d& start);
  void PositionStart(double x, double y, double z) { Start->Set(x, y, z); }
  void PositionStart(const Vector3d& v) { Start->Set(v); }
  void PositionStartNoRound(double x, double y, double z) { Start->Set(x, y, z); }
  void PositionEnd(double x, double y, double z) { End->Set(x, y, z); }
  void PositionEnd(const Vector3d& v) { End->Set(v); }
  void EndAssignStart() { End->Set(*Start); }

  // One Verlet step; gravity is added to Y (y grows downwards). A cloth node's velocity is damped first.
  void TimeStep(double gravity);
  // Both positions become the weighted sums of the children's positions.
  void MacroNodeCompute();

 private:
  std::string name_;
  int bothIndex_ = 0;
  std::string bothName_;
  Vector3d defaultPosition_;
  Vector3d timeStepVector_;
};

}  // namespace freerun
