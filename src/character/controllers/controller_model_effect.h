#pragma once
// The sprite effects of one character: the kill-gadget flash (the player), the taser sparks at the fists
// (bots), the taser explosion (everyone) and the paralysis sparks made on the joints of a caught figure.
// The effects are engine objects under the character's level layer, in whose frame the skeleton's
// coordinates are given; each step they follow their nodes.
//
// The controller keeps weak references to its objects: the level destroys its layers (and the effects
// with them) when it is left, which may happen before the character goes.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "character/controllers/model_effect_kind.h"
#include "character/controllers/model_effect_sprite.h"
#include "character/model/model_human_parts.h"
#include "engine/object.h"
#include "engine/ref.h"

namespace freerun {

class ModelHuman;
class ModelNode;
class ModelObject;
class Random;

class ControllerModelEffect : public ModelEffectPart {
 public:
  // Makes the flash for the player's own figure (`isSelf`) or the fist sparks for a bot, then the
  // explosion, all hidden, as roots of the active scene until a layer is set. `random` turns the
  // paralysis sparks. Without a live engine or a skeleton (`body` null) no effect object is made.
  ControllerModelEffect(ModelObject* body, bool isSelf, Random& random);
  // For a character: its skeleton, whether it is the player, and its level's generator.
  explicit ControllerModelEffect(ModelHuman& model);
  // Destroys the effect objects that still exist.
  ~ControllerModelEffect() override;

  // The character's effects when they are these; null otherwise.
  static ControllerModelEffect* Of(const ModelHuman& model);
  ControllerModelEffect(const ControllerModelEffect&) = delete;
  ControllerModelEffect& operator=(const ControllerModelEffect&) = delete;

  // A new engine object named `goName` with a sprite of the atlas of `kind`, active or not.
  EffectSprite* CreateGO(std::string goName, const ModelEffectKind& kind, bool isActive);

  engine::Object* Layer() const { return _layer.Get(); }
  // Moves the flash, the explosion and the fist sparks under `layer`, keeping their world positions.
  void SetLayer(engine::Object* layer) override;

  // Fist sparks on: each is shown and started.
  void RunTaserEffect();
  // Fist sparks off: each is hidden.
  void StopTaserEffect();
  bool IsTaserEffectActive() const { return _taserEffectActive; }
  // The explosion at the centre of mass, shown and started. Logs "Run TaserExplosion but effect null"
  // without one.
  void RunTaserExplosion();
  // Six new paralysis sprites on the joints, each at a random angle; they hide themselves after two loops.
  void RunParalyzeEffect();
  // The flash at the centre of mass, rewound and started. Logs "Run antibot but effect null" without one
  // (a bot).
  void RunAntibotEffect();
  // Each step of the character: the paralysis sparks, then the running fist sparks follow their nodes.
  void Render() override;
  // Destroys every paralysis sprite.
  void StopParalyzeEffect();
  // A reload: flash and explosion hidden, paralysis sprites destroyed, fist sparks off.
  void Reset() override;

  // The effects, for the character's drawing and for tests; null where there is none.
  EffectSprite* AntibotEffect() const { return _antibotEffect.Get(); }
  EffectSprite* TaserExplosionEffect() const { return _taserExplosionEffect.Get(); }
  const std::vector<std::pair<ModelNode*, engine::Ref<EffectSprite>>>& TaserEffects() const { return _taserEffect; }
  const std::vector<std::pair<ModelNode*, engine::Ref<EffectSprite>>>& ParalyzeEffects() const {
    return _paralyzeEffect;
  }

 private:
  // The sprite's local position becomes the node's current X and Y; its own Z stays.
  static void Follow(EffectSprite& sprite, const ModelNode& node);
  // Shows, starts and places an effect that hides itself at its end; logs `missing` without one.
  void RunAtCenterOfMass(EffectSprite* sprite, std::string_view missing, bool rewind);
  void ParalyzeRender();
  void RenderTaserEffect();

  ModelObject* _body;
  Random& _random;
  engine::Ref<EffectSprite> _antibotEffect;
  engine::Ref<EffectSprite> _taserExplosionEffect;
  // In the order of the joints; a joint the skeleton lacks gets no sprite.
  std::vector<std::pair<ModelNode*, engine::Ref<EffectSprite>>> _paralyzeEffect;
  bool _taserEffectActive = false;
  std::vector<std::pair<ModelNode*, engine::Ref<EffectSprite>>> _taserEffect;
  engine::Ref<engine::Object> _layer;
};

}  // namespace freerun
