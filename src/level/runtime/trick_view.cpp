#include "level/runtime/trick_view.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/sprite_renderer.h"

namespace freerun {

namespace {

engine::SpriteRenderer& AddSprite(engine::Object& parent, std::string name) {
  engine::Object& object = parent.GetEngine().CreateObject(std::move(name), &parent);
  auto& renderer = object.AddComponent<engine::SpriteRenderer>();
  renderer.flipY = true;
  return renderer;
}

void SetActive(engine::SpriteRenderer* renderer, bool active) {
  if (renderer) renderer->GetObject().SetActive(active);
}

}  // namespace

void TrickGO::Awake() {
  animationSprite_ = AddSprite(GetObject(), "Animation");
  trickIcon_ = AddSprite(GetObject(), "Icon");
}

engine::Object* TrickGO::AnimationObject() const {
  engine::SpriteRenderer* renderer = animationSprite_.Get();
  return renderer ? &renderer->GetObject() : nullptr;
}

engine::Object* TrickGO::IconObject() const {
  engine::SpriteRenderer* renderer = trickIcon_.Get();
  return renderer ? &renderer->GetObject() : nullptr;
}

void TrickGO::Init(std::string_view itemName, bool isActive) {
  hideOnEnd_ = false;
  SetActive(animationSprite_.Get(), true);
  SetActive(trickIcon_.Get(), true);
  Play(idleAnimation, ViewAnimation::kEndless, isActive);
  if (engine::SpriteRenderer* icon = trickIcon_.Get()) {
    icon->atlas = isActive ? std::string(kIconPrefix) + std::string(itemName) : std::string(kLockIcon);
  }
}

void TrickGO::RunActivate() {
  Play(activateAnimation, 1, true);
  SetActive(trickIcon_.Get(), false);
  hideOnEnd_ = true;
}

void TrickGO::OnIterationsEnd() {
  if (!hideOnEnd_) return;
  hideOnEnd_ = false;
  SetActive(animationSprite_.Get(), false);
}

void TrickGO::Play(const std::string& atlas, int iterations, bool isWork) {
  animation_ = {atlas, iterations, isWork};
  if (engine::SpriteRenderer* renderer = animationSprite_.Get()) {
    renderer->atlas = atlas;
    renderer->frame.clear();
  }
}

}  // namespace freerun
