#pragma once
// Applies a hit to a line of a body: the hit point's share of the impulse moves each free end's current
// position, which the Verlet scheme turns into a change of velocity. Every hit first halves the velocity
// of the body's collisible nodes.

#include <vector>

#include "character/model/model_line.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "foundation/geometry/vector3d.h"

namespace freerun {

class ControllerStrike {
 public:
  // Binds the skeleton's collisible nodes; the skeleton must outlive the controller.
  explicit ControllerStrike(ModelObject& modelObject);

  // `impulse` is divided by sqrt(slowModeFrames), the running level's slow-motion divisor, and by the
  // weight of the end it moves. A hit near one end pushes mostly that end; Z becomes 0 on moved ends.
  // A weightless end cannot take an impulse and stays where it is.
  void Striking(const ModelLine& line, const Vector3d& point, const Vector3d& impulse, float slowModeFrames);
  // Halves the Verlet velocity of every collisible node.
  void Decrease();

  ModelObject& GetModelObject() const { return modelObject_; }

 private:
  ModelObject& modelObject_;
  const std::vector<ModelNode*>& nodes_;
};

}  // namespace freerun
