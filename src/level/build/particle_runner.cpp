/*
 * Throws a sprite into a short free flight and steps it until its life runs out. Launch registers
 * the particle with RunnerRender, builds a fresh point mass at the centre of the box and takes the
 * first step itself; later Render calls step that mass and copy its position to the engine object.
 * While isRender_ is set node_ exists, and once it is clear Render reports the particle finished
 * without touching the mass.
 */
#include "level/build/particle_runner.h"

#include <cmath>
#include <utility>

#include "character/model/controller_physics.h"
#include "character/model/model_step_context.h"
#include "engine/object.h"
#include "foundation/util/random.h"
#include "level/build/animation_sprite.h"
#include "level/play/runner_render.h"

namespace freerun {

ParticleRunner::ParticleRunner(float x, float y, float width, float height, std::string name, SpriteAtlasCache* atlases,
                               ModelStepContext& context)
    : AnimationRendering(std::move(name), x, y, width, height, true, kSpeed, atlases), context_(context) {
  TypeClass = RunnerType::Particle;
  // Seconds become steps at 60 a second: a draw of 1.25 gives 75.
  liveTime_ = static_cast<int>(context_.GetRandom().NextFloat(0.5f, 1.5f) * 60);
}

void ParticleRunner::Init() {
  AnimationRendering::Init();
  engine::Object* object = EngineObject();
  if (!object) return;
  const float factor = context_.GetRandom().NextFloat(0.5f, 1.0f);
  const engine::Vec2 scale = object->LocalScale();
  object->SetLocalScale({scale.x * factor, scale.y * factor});
  object->SetLocalRotation(static_cast<float>(context_.GetRandom().NextInt(0, 360)));
}

void ParticleRunner::PlayAnimation(const ModelNode& node) { Launch(&node); }

void ParticleRunner::PlayAnimation() { Launch(nullptr); }

void ParticleRunner::Launch(const ModelNode* node) {
  if (IsPlay) return;
  RunnerRender::AddRunner(this);
  liveCount_ = 0;
  IsPlay = true;
  isRender_ = true;
  const Vector3f& position = Position();
  const Vector3d centre(position.X + Width / 2, position.Y + Height / 2, 0);
  node_ = std::make_unique<ModelNode>(centre);
  node_->Attenuation = 0;
  engine::Object* object = EngineObject();
  if (object) object->SetLocalPosition({static_cast<float>(centre.X), static_cast<float>(centre.Y), kFlightZ});
  if (node) SetImpuls(*node);
  CurrentFrame = context_.GetRandom().NextInt(0, TotalFrames);
  if (AnimationSprite* animator = Animator()) animator->SetSpriteFrame(CurrentFrame);
  Show(true);
  CountHalf = TotalHalf;
  Render();
  IsPlay = true;
}

// Moves only Start, so its gap to End becomes the first velocity. For a node with End (0, 0) and
// Start (3, 4) the point behind is (-60, -80); a particle at (0, 0) is pushed by (6, 8), or by (3,
// 4) when SlowModeFrames is 4, before the spread is added.
void ParticleRunner::SetImpuls(const ModelNode& node) {
  const double s = std::sqrt(static_cast<double>(context_.SlowModeFrames()));
  const Vector3d current = *node_->Start;
  // A point behind the node's motion; the particle flies away from it.
  const Vector3d behind = *node.End + (*node.End - *node.Start).Normalized() * kPushSource;
  // Two statements fix the order of the draws; as arguments of one call it would be left to the
  // compiler.
  Random& random = context_.GetRandom();
  const float a = random.NextFloat(-kSpread, kSpread);
  const float b = random.NextFloat(-kSpread, kSpread);
  node_->Start->Set(current + (current - behind).Normalized() * (kPush / s) + Vector3d(a, b, 0));
}

bool ParticleRunner::Render() {
  if (!isRender_) return true;
  AnimationRendering::Render();
  node_->TimeStep(ControllerPhysics::Gravity(context_.SlowModeFrames()));
  if (engine::Object* object = EngineObject()) {
    object->SetLocalPosition({static_cast<float>(node_->Start->X), static_cast<float>(node_->Start->Y), kFlightZ});
  }
  ++liveCount_;
  // The step that ends the life still returns false; the next call returns true.
  if (liveCount_ == liveTime_) {
    Stop(true);
    isRender_ = false;
  }
  return false;
}

void ParticleRunner::Reset() {
  node_.reset();
  Stop(false);
  Show(false);
  IsPlay = false;
  isRender_ = false;
}

}  // namespace freerun
