#pragma once
// Physics props of a level (Model elements). A plain prop is a body read from a model file that stands still
// until a character strikes it, then tumbles as a rag doll against the level's platforms and trapezoids and
// vanishes RenderCount steps later. An animated prop (Type not 0) is never struck but plays moves of the moves
// file that a trigger gives it.
//
// Element attributes: ClassName (the model file "Models/<ClassName>.xml"), Type, X and Y (the prop's offset
// inside its object), Impuls (30: the multiplier of the strikes it takes), Sounds (clip names separated by
// "|", one played at random when struck).
//
// A prop's position is its object's position plus its own offset; a moving object carries it step by step,
// and a reload puts it back at its start. Its engine object stays at the layer's origin: the body's nodes are
// in level coordinates.

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "character/animation/player_owner.h"
#include "character/model/model_primitive.h"
#include "character/model/model_type.h"
#include "foundation/geometry/rectangle.h"
#include "foundation/geometry/vector3d.h"
#include "foundation/geometry/vector3f.h"
#include "level/build/runner.h"

namespace freerun {

class AnimationReaction;
class ControllerAnimations;
class ModelStepContext;
class QuadRunner;

class PrimitiveRunner : public Runner {
 public:
  // `context` gives the body its slow motion, its generator and its sounds.
  PrimitiveRunner(std::string name, const LineColor& color, const Vector3f& deltaPosition, float impulse,
                  std::vector<std::string> sounds, ModelStepContext& context);
  ~PrimitiveRunner() override;

  std::string_view ClassName() const override { return "PrimitiveRunner"; }
  // The given vector plus the prop's offset.
  void SetPosition(const Vector3f& value) override;
  // Placed at the object's position plus the prop's offset.
  void InitRunner(const Point& point) override;
  // By `point`, the body with it (its pivot node at the new position).
  void Move(const Point& point) override;
  // The engine object stays where it was made.
  void UpdateEngineObjectPosition() override {}
  void SetIsDebug(bool value) override;
  bool Render() override { return true; }
  // Back at the start, not struck, shown, the body in its file pose.
  void Reset() override;

  // Makes the body; a model file that cannot be read (logged, naming the file) leaves the prop without one.
  virtual void Load();
  // One step against the platforms and trapezoids: only a struck body moves.
  virtual void Render(std::span<QuadRunner* const> quads);
  virtual bool IsStrike() const;
  virtual void SetIsStrike(bool value);

  // The body's square moved by its pivot; empty without a body.
  freerun::Rectangle Rectangle();
  // The body, or none.
  ModelPrimitive* Model() const { return model_.get(); }

  // The element's (X, Y, 0).
  Vector3f DeltaPosition;
  LineColor Color;
  ModelType Type = ModelType::Primitive;
  // A per-step drift by DeltaPosition; nothing sets it.
  bool IsUpdate = false;
  bool IsLoaded = false;
  std::vector<std::string> Sounds;
  float Impulse;

 protected:
  // The body's pivot at the prop's position.
  void PlaceBody();

  std::unique_ptr<ModelPrimitive> model_;
  ModelStepContext& context_;
};

class PrimitiveAnimatedRunner : public PrimitiveRunner, private PlayerOwner {
 public:
  PrimitiveAnimatedRunner(std::string name, const LineColor& color, const Vector3f& deltaPosition, float impulse,
                          std::vector<std::string> sounds, ModelStepContext& context);
  ~PrimitiveAnimatedRunner() override;

  std::string_view ClassName() const override { return "PrimitiveAnimatedRunner"; }
  // Also the move player of the body.
  void Load() override;
  // The move player's step, then the move given since the last step starts.
  void Render(std::span<QuadRunner* const> quads) override;
  // Never struck.
  bool IsStrike() const override { return false; }
  void SetIsStrike(bool) override {}
  // The move player cleared and a move still waiting dropped, then the prop's reset.
  void Reset() override;

  // The move starts on the prop's next step (a move read once for many props, which share it).
  void PlayReaction(std::shared_ptr<const AnimationReaction> reaction) { reaction_ = std::move(reaction); }
  // Starts the waiting move (from the moves file's table), not reversed, at its first frame.
  void Play();

  freerun::ControllerAnimations* ControllerAnimation() const { return controllerAnimation_.get(); }
  const AnimationReaction* WaitingReaction() const { return reaction_.get(); }

 private:
  // --- PlayerOwner: a prop has no keys, sorting, areas or ends of a run.
  bool IsHuman() const override { return false; }
  bool IsBot() const override { return false; }
  ControllerKeys* Keys() override { return nullptr; }
  const AnimationReaction* DelayReaction() const override { return nullptr; }
  void SetDelayReaction(const AnimationReaction*) override {}
  AnimationReaction* SortAnimation(std::span<AnimationReaction* const>, const AnimationDeltaData*,
                                   const QuadRunner*) override {
    return nullptr;
  }
  void PlayAnimation(const AnimationReaction& reaction) override;
  void StartPhysics() override;
  void Death(float) override {}
  void TrickGetByModel() override {}
  void Arrest() override {}
  Vector3d VelocityQuadCurrent() const override { return velocityQuad_; }
  void SetVelocityQuads(const Vector3d& value) override { velocityQuad_ = value; }

  std::unique_ptr<freerun::ControllerAnimations> controllerAnimation_;
  std::shared_ptr<const AnimationReaction> reaction_;
  Vector3d velocityQuad_;
};

}  // namespace freerun
