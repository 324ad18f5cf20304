#pragma once
// Advances a skeleton by one fixed step: a Verlet step of the free nodes under gravity, one sweep of
// distance constraints along the lines, then, for a rag doll, the detector, camera and centre-of-mass
// nodes are pinned to the pivot. While an animation drives the body only its cloth nodes move.
// The step allocates nothing.

#include <vector>

#include "character/model/model_line.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"

namespace freerun {

class ControllerPhysics {
 public:
  // Gravity per step at normal speed: the single-precision 0.4 widened to double.
  static constexpr double kGravity = static_cast<double>(0.4f);

  // Binds the skeleton's node and line lists; the skeleton must outlive the controller.
  explicit ControllerPhysics(ModelObject& modelObject);

  // Gravity per step; `slowModeFrames` is the running level's slow-motion divisor (1, or 10 in slow
  // motion), so slow motion keeps the same trajectories.
  static double Gravity(float slowModeFrames) { return kGravity / static_cast<double>(slowModeFrames); }

  // One physics step: TimeStep, Iterative, NodeReset.
  void Render(float slowModeFrames);

  // Rag-doll mode on: every free node is simulated, not only cloth.
  void Start() { isPhysics_ = true; }
  void Stop() { isPhysics_ = false; }
  bool IsPhysics() const { return isPhysics_; }
  ModelObject& GetModelObject() const { return modelObject_; }

  // The Verlet step of every free node that is simulated now.
  void TimeStep(float slowModeFrames);
  // One relaxation sweep: an animated body relaxes its cloth lines twice (once per pass), a rag doll
  // every line once.
  void Iterative();
  void IterativeLine(ModelLine& line, bool isPhysics);
  // Moves a free "Node" end (a cloth one unless `isPhysics`) to the line's rest length about its centre.
  void IterativeNode(ModelLine& line, ModelNode& node, bool isPhysics);
  // A rag doll's camera target, detectors and centre of mass follow its pivot.
  void NodeReset();

 private:
  ModelObject& modelObject_;
  const std::vector<ModelNode*>& nodes_;
  const std::vector<ModelLine*>& edges_;
  const std::vector<ModelLine*>& edgesPhysic_;
  bool isPhysics_ = false;
};

}  // namespace freerun
