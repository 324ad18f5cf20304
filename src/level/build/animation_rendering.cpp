/*
 * Steps a sprite effect through the renderer and frame player that Init adds to its engine object.
 * Init also sets TotalFrames, which Render needs to find the end; without an engine object it adds
 * nothing, and the other methods skip what is absent. Nothing here sets IsPlay to true, so
 * playback is started from outside, and Render then turns calls into frames until Stop or Reset
 * clears it.
 */
#include "level/build/animation_rendering.h"

#include <utility>

#include "engine/object.h"
#include "engine/sprite_renderer.h"

namespace freerun {

AnimationRendering::AnimationRendering(std::string name, float x, float y, float width, float height, bool replay,
                                       int speed, SpriteAtlasCache* atlases)
    : Runner(x, y), Replay(replay), TotalHalf(speed), Width(width), Height(height), atlases_(atlases) {
  SetName(std::move(name));
}

void AnimationRendering::Init() {
  engine::Object* object = EngineObject();
  if (!object) return;
  auto& renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer.flipY = true;
  auto& animator = object->AddComponent<AnimationSprite>();
  animator.Init(FindSpriteAtlas(atlases_, std::string(kAtlasFolder) + Name), &renderer);
  TotalFrames = animator.TotalFrames();
  animator_ = animator;
  object->SetActive(false);
}

bool AnimationRendering::IsShown() const {
  engine::Object* object = EngineObject();
  return object && object->ActiveSelf();
}

void AnimationRendering::Show(bool visible) {
  if (engine::Object* object = EngineObject()) object->SetActive(visible);
}

bool AnimationRendering::Render() {
  if (!IsPlay) return true;
  if (CountHalf < TotalHalf) {
    ++CountHalf;
    return false;
  }
  if (AnimationSprite* animator = Animator()) animator->SetSpriteFrame(CurrentFrame);
  CountHalf = 0;
  ++CurrentFrame;
  // With 5 frames and TotalHalf 2, frames 0 to 3 are set, one every third call; CurrentFrame is
  // then 4, no longer below 4, and the run ends.
  if (CurrentFrame < TotalFrames - 1) return false;
  if (!Replay) {
    // Stop is virtual, so an override may hide the effect here despite the false, as
    // AnimationRunner's does.
    Stop(false);
    return true;
  }
  CurrentFrame = 0;
  return false;
}

void AnimationRendering::Stop(bool hide) {
  IsPlay = false;
  if (hide) Show(false);
}

void AnimationRendering::Reset() {
  CurrentFrame = 0;
  CountHalf = 0;
  IsPlay = false;
  if (AnimationSprite* animator = Animator()) animator->SetSpriteFrame(0);
}

}  // namespace freerun
