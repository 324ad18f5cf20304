#pragma once
// A particle of a level (a Particle element): a sprite that a trigger throws away from a character's body and
// that falls under the level's gravity, looping its frames, until its life runs out. Its life, size and
// angle are drawn from the level's generator when the level is built.
//
// Element attributes: ClassName (the atlas in LevelContent/Animations/), X, Y, Width, Height.

#include <memory>
#include <string>

#include "character/model/model_node.h"
#include "level/build/animation_rendering.h"

namespace freerun {

class ModelStepContext;

class ParticleRunner : public AnimationRendering {
 public:
  // Steps between frames.
  static constexpr int kSpeed = 1;
  // The depth of a flying particle.
  static constexpr float kFlightZ = -11;
  // How far behind the node's motion the push comes from, and the push's length at normal speed.
  static constexpr double kPushSource = 100;
  static constexpr double kPush = 10;
  // The push's random sideways spread, each axis.
  static constexpr float kSpread = 5;

  // Draws the life (0.5 to 1.5 s) from the context's generator; `context` also gives gravity and slow motion.
  ParticleRunner(float x, float y, float width, float height, std::string name, SpriteAtlasCache* atlases,
                 ModelStepContext& context);

  std::string_view ClassName() const override { return "ParticleRunner"; }
  // Also a random size (0.5 to 1 times) and a random whole-degree angle.
  void Init() override;
  // Throws the particle from the centre of its box away from the motion of `node` (a character's node).
  // Nothing while it plays.
  void PlayAnimation(const ModelNode& node);
  // The same without a push: the particle only falls (no character to throw it from).
  void PlayAnimation();
  // One step of flight; finished once it no longer flies.
  bool Render() override;
  // The point mass dropped, stopped and hidden.
  void Reset() override;

  // The particle's point mass while it flies, or none.
  const ModelNode* Node() const { return node_.get(); }
  bool IsRender() const { return isRender_; }
  int LiveTime() const { return liveTime_; }
  int LiveCount() const { return liveCount_; }

 private:
  void Launch(const ModelNode* node);
  // The particle's first velocity, away from `node`'s motion.
  void SetImpuls(const ModelNode& node);

  ModelStepContext& context_;
  int liveCount_ = 0;
  // Steps of life.
  int liveTime_ = 0;
  // Flying.
  bool isRender_ = false;
  std::unique_ptr<ModelNode> node_;
};

}  // namespace freerun
