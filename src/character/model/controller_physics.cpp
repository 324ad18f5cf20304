/*
 * Runs one step of a skeleton in a fixed order: nodes move, lines correct their ends, then helper
 * nodes go to the pivot. The isPhysics_ flag decides whether the first two stages treat the whole
 * body or only its cloth, and whether the last runs at all.
 */
#include "character/model/controller_physics.h"

namespace freerun {

ControllerPhysics::ControllerPhysics(ModelObject& modelObject)
    : modelObject_(modelObject),
      nodes_(modelObject.NodesAll()),
      edges_(modelObject.EdgesAll()),
      edgesPhysic_(modelObject.EdgesPhysic()) {}

void ControllerPhysics::Render(float slowModeFrames) {
  TimeStep(slowModeFrames);
  Iterative();
  NodeReset();
}

void ControllerPhysics::TimeStep(float slowModeFrames) {
  // A divisor of 10 gives about 0.04 per step in place of 0.4.
  const double gravity = Gravity(slowModeFrames);
  for (ModelNode* node : nodes_) {
    if (!node->IsFixed && (isPhysics_ || node->IsPhysics)) node->TimeStep(gravity);
  }
}

void ControllerPhysics::Iterative() {
  if (!isPhysics_) {
    for (ModelLine* line : edgesPhysic_) IterativeLine(*line, false);
  }
  for (ModelLine* line : edges_) IterativeLine(*line, isPhysics_);
}

void ControllerPhysics::IterativeLine(ModelLine& line, bool isPhysics) {
  // One cloth end is enough to go on. IterativeNode tests each end again, so the animated end of a
  // mixed line stays put.
  if (!isPhysics && !line.Start->IsPhysics && !line.End->IsPhysics) return;
  IterativeNode(line, *line.Start, isPhysics);
  IterativeNode(line, *line.End, isPhysics);
}

void ControllerPhysics::IterativeNode(ModelLine& line, ModelNode& node, bool isPhysics) {
  if (!node.IsNodeFixed() || !(isPhysics || node.IsPhysics)) return;
  node.Start->Set(line.Iterative(*node.Start));
}

void ControllerPhysics::NodeReset() {
  if (!isPhysics_) return;
  modelObject_.PositionToPivot(modelObject_.DetectorHorizontalNode());
  modelObject_.PositionToPivot(modelObject_.DetectorVerticalNode());
  modelObject_.PositionToPivot(modelObject_.CameraNode().Node);
  modelObject_.PositionToPivot(modelObject_.CenterOfMassNode());
}

}  // namespace freerun
