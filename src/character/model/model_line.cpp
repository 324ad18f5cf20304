/*
 * Links two nodes it does not own and, in Iterative, scales a point about their weighted centre so
 * that the link returns to its rest length.
 */
#include "character/model/model_line.h"

#include <cmath>

#include "character/model/node_names.h"

namespace freerun {

namespace {
constexpr double kMasslessInverseMass = 0.5;
}

ModelLine::ModelLine(ModelNode& node1, ModelNode& node2, double mass) : Start(&node1), End(&node2), Mass(mass) {}

ModelLine::ModelLine(ModelNode& node1, ModelNode& node2) : ModelLine(node1, node2, 0) {
  const double total = node1.Weight + node2.Weight;
  // Written as a negation so that a NaN total also counts as massless, as does one too small to
  // invert.
  massless_ = !(total > 0) || !std::isfinite(1.0 / total);
  Mass = massless_ ? kMasslessInverseMass : 1.0 / total;
}

std::unique_ptr<ModelLine> ModelLine::CapsuleCopy(const ModelLine& line) {
  std::unique_ptr<ModelLine> copy(new ModelLine(*line.Start, *line.End, 0));
  copy->name_ = line.name_;
  copy->Stroke = line.Stroke;
  copy->Color = line.Color;
  copy->Length = line.Length;
  copy->SubType = line.SubType;
  copy->Margin1 = line.Margin1;
  copy->Margin2 = line.Margin2;
  copy->Type = NodeType::Capsule;
  return copy;
}

Vector3d ModelLine::Iterative(const Vector3d& p) const {
  const Vector3d& s = *Start->Start;
  const Vector3d& e = *End->Start;
  const double ws = massless_ ? 1.0 : Start->Weight;
  const double we = massless_ ? 1.0 : End->Weight;
  const Vector3d c = (s * ws + e * we) * Mass;
  // Ends at 0 and 10 with weights 1 and 3 give c = 7.5; Length 8 over a RealLength of 10 scales by
  // 0.8, moving them to 1.5 and 9.5.
  const double scale = Length / RealLength();
  if (!std::isfinite(scale)) return p;
  return c + (p - c) * scale;
}

}  // namespace freerun
