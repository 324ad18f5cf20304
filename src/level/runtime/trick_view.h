#pragma once
// The view of a trick area (TrickGO): the trick's icon and an animation. An owned trick loops its idle
// animation and shows its own icon; one not owned shows the idle animation's first frame and a lock. When
// the trick is performed the activation animation plays once, the icon hides at once and the animation
// hides when that run ends.
//
// Made from the "Trick" template: a component on the area's engine object with two children, "Animation"
// (a sprite renderer and the sprite animation player that plays the atlases on it, whose end of a limited
// run calls OnIterationsEnd) and "Icon" (a sprite renderer), each renderer flipped for the y-down level.

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"

namespace freerun {

namespace engine {
class Object;
class SpriteRenderer;
}  // namespace engine

class AnimationSprite;
class SpriteAtlasCache;
struct SpriteAtlas;

class TrickGO : public engine::Component {
 public:
  static constexpr std::string_view kIdleAnimation = "LevelContent/Animations/trick_idle";
  static constexpr std::string_view kActivateAnimation = "LevelContent/Animations/trick_activate";
  static constexpr std::string_view kIconPrefix = "LevelContent/Tricks/Icons/TRACK_";
  static constexpr std::string_view kLockIcon = "LevelContent/Tricks/Icons/lock";
  // The template's frame rate.
  static constexpr float kFramesPerSecond = 20;

  // The atlases come from `atlases` (none: the animations have no frames).
  explicit TrickGO(SpriteAtlasCache* atlases = nullptr) : atlases_(atlases) {}

  // Makes the template's children.
  void Awake() override;

  // Shows the animation and the icon: an owned trick loops the idle animation under its icon, one not
  // owned shows the idle animation's first frame under the lock.
  void Init(std::string_view itemName, bool isActive);
  // The activation animation plays once; the icon hides now, the animation when that run ends.
  void RunActivate();
  // The sprite animation player ended a limited run.
  void OnIterationsEnd();

  // The sprite animation player: the atlas it plays, its loops and whether it runs.
  const AnimationSprite* animation() const { return animation_.Get(); }
  engine::Object* AnimationObject() const;
  engine::Object* IconObject() const;
  engine::SpriteRenderer* animationSprite() const { return animationSprite_.Get(); }
  engine::SpriteRenderer* trickIcon() const { return trickIcon_.Get(); }

  std::string idleAnimation{kIdleAnimation};
  std::string activateAnimation{kActivateAnimation};

 private:
  void Play(const SpriteAtlas* frames, int iterations, bool isWork);

  SpriteAtlasCache* atlases_;
  // The two atlases, looked up once.
  const SpriteAtlas* idleFrames_ = nullptr;
  const SpriteAtlas* activateFrames_ = nullptr;
  engine::Ref<engine::SpriteRenderer> animationSprite_;
  engine::Ref<AnimationSprite> animation_;
  engine::Ref<engine::SpriteRenderer> trickIcon_;
  // The animation hides when the running activation ends.
  bool hideOnEnd_ = false;
};

}  // namespace freerun
