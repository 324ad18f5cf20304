#pragma once
// A line of a skeleton between two shared nodes: a bone or muscle that physics keeps at its rest length,
// or the drawing copy of one (a capsule).

#include <memory>
#include <string>

#include "character/model/model_node.h"
#include "foundation/geometry/vector3d.h"

namespace freerun {

class ModelLine {
 public:
  // Mass is 1 / (sum of the end weights). Two weightless ends would make that infinite, so such a line
  // relaxes about its midpoint instead (equal weights) and Mass is 0.5.
  ModelLine(ModelNode& node1, ModelNode& node2);
  ModelLine(const ModelLine&) = delete;
  ModelLine& operator=(const ModelLine&) = delete;

  // The drawing copy for a capsule figure: same nodes, name, stroke, colour, length, subtype and margins;
  // no inverse mass.
  static std::unique_ptr<ModelLine> CapsuleCopy(const ModelLine& line);

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  ModelNode* Start;
  ModelNode* End;
  LineColor Color;
  // Rest length.
  double Length = 0;
  int SubType = 0;
  // "Edge", "Muscle" or "Capsule".
  std::string Type;
  double Mass = 0;
  // Capsule end margins, fractions of the line.
  double Margin1 = 0;
  double Margin2 = 0;
  bool Collisible = false;
  // Capsule radius.
  double Stroke = 0;

  // Distance between the two ends' current positions.
  double RealLength() const { return Vector3d::Distance(*Start->Start, *End->Start); }
  double ScaleLength() const { return Length / RealLength(); }
  Vector3d Center() const { return Vector3d::Middle(*Start->Start, *End->Start); }
  // True when both ends are weightless (the line relaxes about its midpoint).
  bool IsMassless() const { return massless_; }

  // `p` scaled about the mass-weighted centre of the line so that its distance matches the rest length.
  // A line whose ends coincide has no direction to scale along: `p` comes back unchanged.
  Vector3d Iterative(const Vector3d& p) const;

 private:
  ModelLine(ModelNode& node1, ModelNode& node2, double mass);

  std::string name_;
  bool massless_ = false;
};

}  // namespace freerun
