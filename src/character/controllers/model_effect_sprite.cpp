#include "character/controllers/model_effect_sprite.h"

#include "engine/engine.h"
#include "engine/log.h"

namespace freerun {

void EffectSprite::Init(std::string_view atlas, int totalFrames) {
  // Assigned in place, so a sprite that switches between atlases keeps its buffer.
  atlas_.assign(atlas);
  if (totalFrames <= 0) {
    engine::Log::Error("Error create animation");
    totalFrames_ = 0;
    return;
  }
  totalFrames_ = totalFrames;
  SetSpriteFrame(0);
  currentFrame_ = 0;
  iterationsCounter_ = 0;
}

void EffectSprite::SetIsWork(bool work) {
  isWork_ = work && totalFrames_ > 0;
  Rewind();
}

void EffectSprite::Reset() { Rewind(); }

void EffectSprite::Rewind() {
  currentFrame_ = 0;
  times_ = 0;
  iterationsCounter_ = 0;
  SetSpriteFrame(0);
}

void EffectSprite::SetSpriteFrame(int index) {
  if (index >= 0 && index < totalFrames_) shownFrame_ = index;
}

void EffectSprite::Step(double seconds) {
  // A rate of zero or less would never advance; guarding it keeps the loop below finite.
  if (!isWork_ || !(FPS > 0)) return;
  const double frameTime = 1.0 / FPS;
  times_ += seconds;
  while (isWork_ && times_ >= frameTime) {
    SetSpriteFrame(currentFrame_);
    ++currentFrame_;
    if (currentFrame_ >= totalFrames_) {
      currentFrame_ = 0;
      if (Iterations != -1 && ++iterationsCounter_ >= Iterations) {
        isWork_ = false;
        if (OnIterationsEnd) OnIterationsEnd();
      }
    }
    times_ -= frameTime;
  }
}

void EffectSprite::FixedUpdate() {
  // Most sprites of a level stand still: they cost the tick no look at their object.
  if (isWork_) Step(GetEngine().Time().FixedDeltaTime());
}

}  // namespace freerun
