#pragma once
// The base of the level's short sprite effects (Animation and Particle elements): an engine object with a
// sprite renderer and a frame player, hidden until a trigger starts it, that shows one atlas frame every
// TotalHalf + 1 steps while it sits in the per-tick runner list. The atlas's last frame is never shown: the
// stepping ends (or loops, with Replay) as it reaches it.

#include <string>

#include "engine/ref.h"
#include "level/build/animation_sprite.h"
#include "level/build/runner.h"

namespace freerun {

class SpriteAtlasCache;

class AnimationRendering : public Runner {
 public:
  static constexpr std::string_view kAtlasFolder = "LevelContent/Animations/";

  // `speed` is TotalHalf, the steps waited between frames. The frames come from `atlases` (none: no frames).
  AnimationRendering(std::string name, float x, float y, float width, float height, bool replay, int speed,
                     SpriteAtlasCache* atlases);

  // Adds the sprite renderer (flipped vertically) and the frame player of the atlas named like the runner to
  // the engine object, and hides it.
  virtual void Init();
  // The shared frame stepping; true when finished (not playing, or the end without Replay).
  bool Render() override;
  // Stops playing; hides when `hide`.
  virtual void Stop(bool hide);
  // Back to frame 0, not playing.
  void Reset() override;

  AnimationSprite* Animator() const { return animator_.Get(); }
  // Whether the engine object shows.
  bool IsShown() const;

  // The next atlas frame to show.
  int CurrentFrame = 0;
  // Loop instead of stopping at the end.
  bool Replay;
  bool IsPlay = false;
  // Steps waited since the last frame.
  int CountHalf = 0;
  // Steps to wait between frames.
  int TotalHalf;
  float Width;
  float Height;
  int TotalFrames = 0;

 protected:
  void Show(bool visible);

 private:
  SpriteAtlasCache* atlases_;
  engine::Ref<AnimationSprite> animator_;
};

}  // namespace freerun
