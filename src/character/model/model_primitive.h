#pragma once
// A physics prop: a skeleton at rest until something strikes it, then simulated for RenderCount steps (the
// prop runner counts them down).

#include <string>
#include <vector>

#include "character/model/model.h"

namespace freerun {

class PrimitiveRunner;

class ModelPrimitive : public Model {
 public:
  // Physics off. `context` gives the slow-motion divisor, the sounds and the generator that picks one.
  ModelPrimitive(PrimitiveRunner* primitiveRunner, const std::vector<std::string>& skins,
                 std::vector<std::string> sounds, ModelStepContext* context);

  bool IsStrike() const { return _IsStrike; }
  // Setting it starts rag-doll mode for RenderCount steps.
  void SetIsStrike(bool value);
  // Struck: one of the sounds at random, then the impulse times Impulse.
  void Strike(const ModelLine& edge, const Vector3d& point, const Vector3d& impulse) override;
  // The skeleton's square moved by the pivot's current position.
  freerun::Rectangle Rectangle() override;
  bool IsCollisible() const { return IsPhysics() && !_IsStrike; }
  PrimitiveRunner* Base() const { return _Base; }
  const std::vector<std::string>& Sounds() const { return _Sounds; }

  // Multiplier of the impulses received.
  float Impulse = 1;
  // Steps of simulation left after a hit.
  int RenderTime = 0;
  int RenderCount = 150;

 private:
  bool _IsStrike = false;
  std::vector<std::string> _Sounds;
  PrimitiveRunner* _Base;
};

}  // namespace freerun
