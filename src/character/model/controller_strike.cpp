/*
 * Applies a hit by editing node positions, since velocity here is the gap between a node's current
 * and previous position. Striking first damps the body, then splits the impulse between the two
 * ends of the line.
 */
#include "character/model/controller_strike.h"

#include <cmath>

namespace freerun {

ControllerStrike::ControllerStrike(ModelObject& modelObject)
    : modelObject_(modelObject), nodes_(modelObject.CollisibleNodes()) {}

void ControllerStrike::Decrease() {
  for (ModelNode* node : nodes_) {
    // Moves the previous position to the midpoint: current 10 and previous 4 become 10 and 7, so
    // the velocity drops from 6 to 3.
    node->End->Set(*node->End * 0.5 + *node->Start * 0.5);
  }
}

void ControllerStrike::Striking(const ModelLine& line, const Vector3d& point, const Vector3d& impulse,
                                float slowModeFrames) {
  // Comes before the check for fixed ends, so even a hit that moves neither end slows the body.
  Decrease();
  ModelNode& start = *line.Start;
  ModelNode& end = *line.End;
  if (start.IsFixed && end.IsFixed) return;
  Vector3d s0 = *start.Start;
  Vector3d e0 = *end.Start;
  Vector3d hit = point;
  // Factor is 0 for a line whose ends coincide, so the whole impulse goes to its start.
  const double f = Vector3d::Factor(hit, s0, e0);
  const float k = std::sqrt(slowModeFrames);
  auto push = [&impulse, k](ModelNode& node, const Vector3d& from, double share) {
    if (node.IsFixed || !(node.Weight > 0)) return;
    const double w = node.Weight;
    node.Start->Set(from.X + share * impulse.X / k / w, from.Y + share * impulse.Y / k / w, 0);
  };
  push(start, s0, 1 - f);
  push(end, e0, f);
}

}  // namespace freerun
