/*
 * Keeps a prop's physics body at the runner's position, and either lets it tumble once struck or
 * plays moves on it. Load makes the body; until then, or when its file gives none, model_ is null
 * and the methods skip the body. The plain prop's Render works only while the body is struck, and
 * feeds the quads to the collisions before the physics step. The animated prop holds one waiting
 * reaction, which its Render hands to the move player.
 */
#include "level/build/primitive_runner.h"

#include <utility>

#include "character/animation/animation_info.h"
#include "character/animation/animation_reaction.h"
#include "character/animation/animations.h"
#include "character/animation/controller_animations.h"
#include "character/controllers/controller_collisions.h"
#include "character/model/controller_physics.h"
#include "character/model/model_object.h"
#include "character/model/model_step_context.h"
#include "character/model/node_names.h"

namespace freerun {

PrimitiveRunner::PrimitiveRunner(std::string name, const LineColor& color, const Vector3f& deltaPosition, float impulse,
                                 std::vector<std::string> sounds, ModelStepContext& context)
    : Runner(0, 0),
      DeltaPosition(deltaPosition),
      Color(color),
      Sounds(std::move(sounds)),
      Impulse(impulse),
      context_(context) {
  TypeClass = RunnerType::Primitive;
  SetName(std::move(name));
}

PrimitiveRunner::~PrimitiveRunner() = default;

void PrimitiveRunner::SetPosition(const Vector3f& value) {
  Runner::SetPosition(Vector3f(value.X + DeltaPosition.X, value.Y + DeltaPosition.Y, value.Z + DeltaPosition.Z));
}

// The base calls the virtual Move, so a loaded body follows, and then records the start: an object
// at (100, 50) and an offset of (5, -3) start the prop at (105, 47).
void PrimitiveRunner::InitRunner(const Point& point) {
  Runner::InitRunner(Point(point.X + DeltaPosition.X, point.Y + DeltaPosition.Y));
}

void PrimitiveRunner::Move(const Point& point) {
  Shift(point);
  PlaceBody();
}

void PrimitiveRunner::PlaceBody() {
  if (!model_) return;
  model_->Position(Vector3d(Position().X, Position().Y, 0), NodeName::Pivot);
}

void PrimitiveRunner::SetIsDebug(bool value) {
  Runner::SetIsDebug(value);
  if (model_) model_->SetDebugMode(value);
}

void PrimitiveRunner::Load() {
  auto model = std::make_unique<ModelPrimitive>(this, std::vector<std::string>{Name + ".xml"}, Sounds, &context_);
  // The model file's own error names it; a prop without a body does nothing.
  if (!model->ModelObject()) return;
  model->SetType(Type);
  model->SetColor(Color);
  model->SetName(Name);
  model->SetIsEnabled(true);
  // OwnEngineObject is null until Generate has run, so Generate has to come before Load for the
  // body to get its layer.
  model->SetLayer(OwnEngineObject());
  model->SetIsVisible(true);
  model->Impulse = Impulse;
  model_ = std::move(model);
  IsLoaded = true;
  PlaceBody();
}

void PrimitiveRunner::Render(std::span<QuadRunner* const> quads) {
  if (!IsEnabled() || !IsStrike()) return;
  ControllerCollisions& collisions = *model_->ControllerCollisions();
  for (QuadRunner* quad : quads) collisions.UpdatePlatform(*quad);
  if (model_->IsEnabled() && IsUpdate) Shift(Point(DeltaPosition.X, DeltaPosition.Y));
  model_->ModelObject()->RenderMacroNode();
  model_->ControllerPhysics()->Render(context_.SlowModeFrames());
  // A RenderTime of 2 is counted down to 0 over two steps, and the third hides the body and stops
  // its physics.
  if (model_->RenderTime <= 0) {
    model_->SetIsVisible(false);
    model_->StopPhysics();
  } else {
    --model_->RenderTime;
  }
}

bool PrimitiveRunner::IsStrike() const { return model_ && model_->IsStrike(); }

void PrimitiveRunner::SetIsStrike(bool value) {
  if (model_) model_->SetIsStrike(value);
}

void PrimitiveRunner::Reset() {
  IsUpdate = false;
  if (model_) {
    model_->SetIsStrike(false);
    model_->SetIsEnabled(true);
    model_->StopPhysics();
    model_->Reset();
  }
  // The start position, the transformations reset.
  Runner::Reset();
  if (!model_) return;
  // Has to follow Runner::Reset, which restores the position but leaves the body alone, as
  // UpdateEngineObjectPosition is empty here.
  PlaceBody();
  model_->SetIsVisible(true);
  // Run once here because Render passes over a body that is not struck.
  model_->ModelObject()->RenderMacroNode();
  model_->ControllerPhysics()->Render(context_.SlowModeFrames());
}

freerun::Rectangle PrimitiveRunner::Rectangle() { return model_ ? model_->Rectangle() : freerun::Rectangle(); }

// --- The animated prop ------------------------------------------------------------------------------------

PrimitiveAnimatedRunner::PrimitiveAnimatedRunner(std::string name, const LineColor& color,
                                                 const Vector3f& deltaPosition, float impulse,
                                                 std::vector<std::string> sounds, ModelStepContext& context)
    : PrimitiveRunner(std::move(name), color, deltaPosition, impulse, std::move(sounds), context) {
  Type = ModelType::PrimitiveAnimated;
}

// Defined here, where ControllerAnimations is a complete type, as its unique_ptr needs. The player
// is destroyed before the base's body, which it was built on.
PrimitiveAnimatedRunner::~PrimitiveAnimatedRunner() = default;

void PrimitiveAnimatedRunner::Load() {
  PrimitiveRunner::Load();
  if (!model_) return;
  // PlayerOwner is a private base, so the conversion has to be made inside this class; make_unique
  // could not do it.
  PlayerOwner& owner = *this;
  controllerAnimation_ = std::make_unique<freerun::ControllerAnimations>(owner, *model_->ModelObject(), context_);
}

void PrimitiveAnimatedRunner::Render(std::span<QuadRunner* const>) {
  PrimitiveRunner::Render({});
  if (controllerAnimation_) controllerAnimation_->Render();
  if (reaction_) Play();
}

void PrimitiveAnimatedRunner::Play() {
  // Empties reaction_ before the move starts, so it starts once, while the local pointer keeps the
  // reaction alive. A move has to be waiting, as the pointer is dereferenced.
  const std::shared_ptr<const AnimationReaction> reaction = std::move(reaction_);
  if (controllerAnimation_) {
    controllerAnimation_->Play(Animations::Animation().Find(reaction->Name), false, reaction->FirstFrame);
  }
}

void PrimitiveAnimatedRunner::Reset() {
  if (controllerAnimation_) controllerAnimation_->Clear();
  reaction_.reset();
  PrimitiveRunner::Reset();
}

// Starts the move at once instead of on the next step, and passes on Reverse, which Play does not.
void PrimitiveAnimatedRunner::PlayAnimation(const AnimationReaction& reaction) {
  if (controllerAnimation_) {
    controllerAnimation_->Play(Animations::Animation().Find(reaction.Name), reaction.Reverse, reaction.FirstFrame);
  }
}

void PrimitiveAnimatedRunner::StartPhysics() {
  if (controllerAnimation_) controllerAnimation_->Clear();
  if (model_) model_->StartPhysics();
}

}  // namespace freerun
