/*
 * Lets a skeleton react to being struck: a strike starts its physics, picks a random sound from
 * its own list and passes the impulse, scaled by Impulse, on to Model. Its collision rectangle is
 * moved along with the pivot.
 */
#include "character/model/model_primitive.h"

#include "character/animation/sound_hook.h"
#include "character/model/model_object.h"
#include "character/model/model_step_context.h"
#include "character/model/node_names.h"
#include "foundation/util/random.h"

namespace freerun {

ModelPrimitive::ModelPrimitive(PrimitiveRunner* primitiveRunner, const std::vector<std::string>& skins,
                               std::vector<std::string> sounds, ModelStepContext* context)
    : Model(skins, ModelType::Primitive, context), _Sounds(std::move(sounds)), _Base(primitiveRunner) {
  Model::Init();
}

void ModelPrimitive::SetIsStrike(bool value) {
  _IsStrike = value;
  // Clearing the flag does not stop physics that an earlier strike started.
  if (!value) return;
  Model::StartPhysics();
  RenderTime = RenderCount;
}

void ModelPrimitive::Strike(const ModelLine& edge, const Vector3d& point, const Vector3d& impulse) {
  SetIsStrike(true);
  // Without sounds or a context the strike is silent, but the impulse below still applies.
  if (!_Sounds.empty() && context_) {
    const int index = context_->GetRandom().NextInt(0, static_cast<int>(_Sounds.size()));
    context_->Sounds().PlaySoundsOnce(_Sounds[static_cast<std::size_t>(index)], 1.0f);
  }
  Model::Strike(edge, point, impulse * Impulse);
}

freerun::Rectangle ModelPrimitive::Rectangle() {
  // A local copy, so the shift does not build up over calls; without a pivot it is returned
  // unshifted.
  freerun::Rectangle r = Model::Rectangle();
  if (const Vector3d* pivot = Position(NodeName::Pivot, true)) {
    r.Origin.X += static_cast<float>(pivot->X);
    r.Origin.Y += static_cast<float>(pivot->Y);
  }
  return r;
}

}  // namespace freerun
