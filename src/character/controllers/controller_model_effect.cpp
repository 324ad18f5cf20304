/*
 * Shows a figure's catch and flash effects as sprites placed on its body nodes. The constructor
 * makes the reusable ones hidden, and the Run methods show and start them; paralysis sparks are
 * instead created for each catch. Render must run every step to keep taser and paralysis sparks on
 * their moving nodes, while the flash and the explosion stay where they started. Sprites are held
 * through references that may be empty, so each use tests Get() first.
 */
#include "character/controllers/controller_model_effect.h"

#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_step_context.h"
#include "character/model/model_object.h"
#include "character/model/node_names.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/util/random.h"

namespace freerun {

namespace {

void DestroyObject(const engine::Ref<EffectSprite>& sprite) {
  if (EffectSprite* s = sprite.Get()) s->GetObject().DestroyImmediate();
}

// The flash, the explosion and the paralysis sparks hide once their loops are played.
void HideAtEnd(EffectSprite& sprite) {
  engine::Object& object = sprite.GetObject();
  // The callback refers to the object its own sprite is a component of. It hides that object
  // without destroying it, so the sprite can be shown again.
  sprite.OnIterationsEnd = [&object] { object.SetActive(false); };
}

}  // namespace

ControllerModelEffect::ControllerModelEffect(ModelObject* body, bool isSelf, Random& random)
    : _body(body), _random(random) {
  // Without a body or a running engine no sprites exist: the taser methods then do nothing, and
  // the flash and explosion log an error when run.
  if (!body || !engine::Engine::CurrentOrNull()) return;
  // The player gets only the flash and other figures only the fist sparks, so RunAntibotEffect on
  // another figure logs an error. Both kinds get the explosion.
  if (isSelf) {
    EffectSprite* flash = CreateGO(std::string(ModelEffectKinds::Antibot.ObjectName), ModelEffectKinds::Antibot, false);
    HideAtEnd(*flash);
    _antibotEffect = flash;
  } else {
    for (const auto& [kind, nodeName] : {std::pair{&ModelEffectKinds::TaserRight, NodeName::Knuckles::Right},
                                         std::pair{&ModelEffectKinds::TaserLeft, NodeName::Knuckles::Left}}) {
      EffectSprite* spark = CreateGO(std::string(kind->ObjectName), *kind, false);
      // The node may be null here; the pair is kept, and RenderTaserEffect tests the node before
      // following it.
      _taserEffect.emplace_back(body->GetNode(nodeName), spark);
    }
  }
  EffectSprite* explosion =
      CreateGO(std::string(ModelEffectKinds::TaserExplosion.ObjectName), ModelEffectKinds::TaserExplosion, false);
  const float scale = ModelEffectKinds::TaserExplosionScale;
  explosion->GetObject().SetLocalScale({scale, scale});
  HideAtEnd(*explosion);
  _taserExplosionEffect = explosion;
}

// Context() is dereferenced, so the model must have its step context before its effects are made.
ControllerModelEffect::ControllerModelEffect(ModelHuman& model)
    : ControllerModelEffect(model.ModelObject(), model.IsSelf(), model.Context()->GetRandom()) {}

// Null when the model has no effects part or one of another class, so callers must test the
// result.
ControllerModelEffect* ControllerModelEffect::Of(const ModelHuman& model) {
  return dynamic_cast<ControllerModelEffect*>(model.controllerModelEffect());
}

ControllerModelEffect::~ControllerModelEffect() {
  StopParalyzeEffect();
  DestroyObject(_antibotEffect);
  DestroyObject(_taserExplosionEffect);
  for (const auto& [node, sprite] : _taserEffect) DestroyObject(sprite);
}

// Needs a running engine, which callers check beforehand. The engine keeps the object, so the
// returned pointer is not for the caller to delete.
EffectSprite* ControllerModelEffect::CreateGO(std::string goName, const ModelEffectKind& kind, bool isActive) {
  engine::Object& object = engine::Engine::Current().CreateObject(std::move(goName));
  EffectSprite& sprite = object.AddComponent<EffectSprite>();
  sprite.Init(kind.Atlas, kind.Frames);
  sprite.FPS = kind.FPS;
  sprite.Iterations = kind.Iterations;
  object.SetActive(isActive);
  return &sprite;
}

// Paralysis sparks already showing are not moved; those of the next catch take the stored layer
// when they are created.
void ControllerModelEffect::SetLayer(engine::Object* layer) {
  _layer = layer;
  auto reparent = [layer](const engine::Ref<EffectSprite>& sprite) {
    if (EffectSprite* s = sprite.Get()) s->GetObject().SetParent(layer, true);
  };
  reparent(_antibotEffect);
  reparent(_taserExplosionEffect);
  for (const auto& [node, sprite] : _taserEffect) reparent(sprite);
}

// Places nothing: the sparks appear where they last were until the next Render moves them to the
// knuckles.
void ControllerModelEffect::RunTaserEffect() {
  _taserEffectActive = true;
  for (const auto& [node, ref] : _taserEffect) {
    if (EffectSprite* sprite = ref.Get()) {
      sprite->GetObject().SetActive(true);
      sprite->SetIsWork(true);
    }
  }
}

void ControllerModelEffect::StopTaserEffect() {
  // Cleared so that RenderTaserEffect stops moving and restarting the hidden sprites.
  _taserEffectActive = false;
  for (const auto& [node, ref] : _taserEffect) {
    if (EffectSprite* sprite = ref.Get()) sprite->GetObject().SetActive(false);
  }
}

void ControllerModelEffect::Follow(EffectSprite& sprite, const ModelNode& node) {
  engine::Object& object = sprite.GetObject();
  // Only X and Y come from the node. The object's own z is kept, so following does not change its
  // depth.
  object.SetLocalPosition({static_cast<float>(node.Start->X), static_cast<float>(node.Start->Y),
                           object.LocalPosition().z});
}

void ControllerModelEffect::RunAtCenterOfMass(EffectSprite* sprite, std::string_view missing, bool rewind) {
  if (!sprite) {
    engine::Log::Error(std::string(missing));
    return;
  }
  // Without a centre of mass node the effect still plays, at the sprite's last position.
  if (const ModelNode* com = _body ? _body->GetNode(NodeName::CenterOfMass) : nullptr) Follow(*sprite, *com);
  sprite->GetObject().SetActive(true);
  if (rewind) sprite->Reset();
  sprite->SetIsWork(true);
}

void ControllerModelEffect::RunTaserExplosion() {
  RunAtCenterOfMass(_taserExplosionEffect.Get(), "Run TaserExplosion but effect null", false);
}

void ControllerModelEffect::RunAntibotEffect() {
  RunAtCenterOfMass(_antibotEffect.Get(), "Run antibot but effect null", true);
}

void ControllerModelEffect::RunParalyzeEffect() {
  // Sprites of an earlier catch are left to the layer: they have hidden themselves by now.
  _paralyzeEffect.clear();
  if (!_body || !engine::Engine::CurrentOrNull()) return;
  const ModelEffectKind& kind = ModelEffectKinds::Paralyze;
  for (std::string_view nodeName : ModelEffectKinds::ParalyzeNodes) {
    ModelNode* node = _body->GetNode(nodeName);
    // A body lacking one of the nodes gets fewer sparks. This test also means every stored node is
    // non-null, which ParalyzeRender relies on.
    if (!node) continue;
    EffectSprite* sprite = CreateGO(std::string(kind.ObjectName) + std::string(nodeName), kind, true);
    engine::Object& object = sprite->GetObject();
    // The parent is set before the position and rotation, because both are local values and are
    // read relative to the parent.
    if (engine::Object* layer = _layer.Get()) object.SetParent(layer, true);
    Follow(*sprite, *node);
    object.SetLocalRotation(_random.NextFloat(0, 360));
    HideAtEnd(*sprite);
    sprite->SetIsWork(true);
    _paralyzeEffect.emplace_back(node, sprite);
  }
}

void ControllerModelEffect::Render() {
  ParalyzeRender();
  RenderTaserEffect();
}

void ControllerModelEffect::ParalyzeRender() {
  for (const auto& [node, ref] : _paralyzeEffect) {
    if (EffectSprite* sprite = ref.Get()) Follow(*sprite, *node);
  }
}

void ControllerModelEffect::RenderTaserEffect() {
  if (!_taserEffectActive) return;
  for (const auto& [node, ref] : _taserEffect) {
    EffectSprite* sprite = ref.Get();
    if (!sprite) continue;
    // A spark without a node stays in place but is still restarted below, so it keeps playing
    // until StopTaserEffect.
    if (node) Follow(*sprite, *node);
    // Restarting a sprite that still plays would rewind it every step and freeze it on its first frame.
    if (!sprite->IsWork()) sprite->SetIsWork(true);
  }
}

// Destroys only the sparks of the latest catch, since RunParalyzeEffect drops its references to
// earlier ones. A second call finds an empty list and does nothing.
void ControllerModelEffect::StopParalyzeEffect() {
  for (const auto& [node, sprite] : _paralyzeEffect) DestroyObject(sprite);
  _paralyzeEffect.clear();
}

// The flash, explosion and fist sparks are only hidden, because they are made once and reused.
// Paralysis sparks are destroyed, as each catch makes new ones.
void ControllerModelEffect::Reset() {
  if (EffectSprite* flash = _antibotEffect.Get()) flash->GetObject().SetActive(false);
  if (EffectSprite* explosion = _taserExplosionEffect.Get()) explosion->GetObject().SetActive(false);
  StopParalyzeEffect();
  StopTaserEffect();
}

}  // namespace freerun
