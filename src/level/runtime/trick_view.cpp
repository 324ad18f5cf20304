/*
 * Drives the icon and animation sprites of a trick area. Awake makes both child objects and looks
 * up the atlases, so it has to run before Init or RunActivate can show anything. Both of these
 * start the animation through Play, and hideOnEnd_ tells OnIterationsEnd whether the run that
 * ended was an activation.
 */
#include "level/runtime/trick_view.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "engine/sprite_renderer.h"
#include "level/build/animation_sprite.h"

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
  engine::SpriteRenderer& renderer = AddSprite(GetObject(), "Animation");
  animationSprite_ = renderer;
  auto& player = renderer.GetObject().AddComponent<AnimationSprite>();
  player.FPS = kFramesPerSecond;
  // The callback holds a Ref and checks it instead of capturing a bare pointer, so a run that ends
  // after the view is gone does nothing.
  player.OnIterationsEnd = [view = engine::Ref<TrickGO>(*this)] {
    if (TrickGO* trick = view.Get()) trick->OnIterationsEnd();
  };
  animation_ = player;
  trickIcon_ = AddSprite(GetObject(), "Icon");
  // The names are read only here; changing idleAnimation or activateAnimation later has no effect
  // on the view.
  idleFrames_ = FindSpriteAtlas(atlases_, idleAnimation);
  activateFrames_ = FindSpriteAtlas(atlases_, activateAnimation);
  // Logs the missing atlas once, for the view; its animations then show nothing.
  if (!idleFrames_ || !activateFrames_) player.Init(nullptr, &renderer);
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
  // Cancels the hiding left pending by an activation that is still running, which would otherwise
  // blank the freshly shown view.
  hideOnEnd_ = false;
  SetActive(animationSprite_.Get(), true);
  SetActive(trickIcon_.Get(), true);
  Play(idleFrames_, -1, isActive);
  if (engine::SpriteRenderer* icon = trickIcon_.Get()) {
    icon->atlas = isActive ? std::string(kIconPrefix) + std::string(itemName) : std::string(kLockIcon);
  }
}

void TrickGO::RunActivate() {
  Play(activateFrames_, 1, true);
  SetActive(trickIcon_.Get(), false);
  // Must be set before the direct call below, since OnIterationsEnd returns at once without it.
  // Once the run has ended both sprites stay hidden until Init.
  hideOnEnd_ = true;
  // Without frames the run is over at once.
  if (!activateFrames_) OnIterationsEnd();
}

void TrickGO::OnIterationsEnd() {
  if (!hideOnEnd_) return;
  hideOnEnd_ = false;
  SetActive(animationSprite_.Get(), false);
}

void TrickGO::Play(const SpriteAtlas* frames, int iterations, bool isWork) {
  AnimationSprite* player = animation_.Get();
  if (!player) return;
  // Missing frames skip this call and also keep the player stopped below, whatever isWork says.
  if (frames) player->Init(frames, animationSprite_.Get());
  player->Iterations = iterations;
  player->SetIsWork(isWork && frames);
}

}  // namespace freerun
