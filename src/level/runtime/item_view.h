#pragma once
// The view of a bonus item or coin (ItemGO): a looping idle animation and, when picked up, the pickup
// animation once and a "+N" text that rises by 200 units over one second of game time, then hides.
//
// The view is made from its template by name ("ScoreItem", "CoinItem"): a component on the item's engine
// object with two children, "Sprite" (the sprite renderer, flipped for the y-down level, and the sprite
// animation player that plays the atlases on it) and "Text" (the text, hidden until a pickup). The view moves
// the text itself, frame by frame, the way a tween of the engine would (eased out, first moved in the frame
// after the pickup), so a pickup allocates nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ref.h"
#include "foundation/util/color_utils.h"

namespace freerun {

namespace engine {
class Object;
class SpriteRenderer;
}  // namespace engine

class AnimationSprite;
class SpriteAtlasCache;
struct SpriteAtlas;

class ItemGO : public engine::Component {
 public:
  static constexpr std::string_view kScoreItem = "ScoreItem";
  static constexpr std::string_view kCoinItem = "CoinItem";
  // How far the text rises (upward on the screen of the y-down level) and for how long.
  static constexpr float kTextRise = -200;
  static constexpr double kTextRiseSeconds = 1;
  // The templates' frame rate.
  static constexpr float kFramesPerSecond = 20;

  // The template of that name (an unknown name gives the bonus item's); the atlases come from `atlases`
  // (none: the animations have no frames).
  ItemGO(std::string_view templateName, SpriteAtlasCache* atlases);

  // Makes the template's children.
  void Awake() override;
  // Moves a rising text on by the frame's game time; at the end it hides.
  void Update() override;

  // Remembers the text's position, then Reset.
  void Init();
  // The idle animation loops; the text is hidden and back in place (a rise still running stops).
  void Reset();
  // The text reads "+value" and rises, then hides; the pickup animation plays once.
  void PlayEnd(int value);
  // The sprite's colour.
  void SetColor(const Color& color);

  // The sprite animation player: the atlas it plays, its loops and whether it runs.
  const AnimationSprite* animation() const { return animation_.Get(); }
  const std::string& Text() const { return text_; }
  engine::Object* TextObject() const { return textMesh_.Get(); }
  engine::SpriteRenderer* spriteRenderer() const { return spriteRenderer_.Get(); }
  engine::Vec3 defaultTextPos() const { return defaultTextPos_; }
  bool IsTextRising() const { return rising_; }

  // The idle and the pickup animation's atlases.
  std::string atlas;
  std::string atlasEnd;

 private:
  void Play(const SpriteAtlas* frames, int iterations);
  void SetTextY(float y);

  SpriteAtlasCache* atlases_;
  // The two atlases, looked up once.
  const SpriteAtlas* idleFrames_ = nullptr;
  const SpriteAtlas* endFrames_ = nullptr;
  engine::Vec3 templateTextPos_;
  engine::Ref<engine::SpriteRenderer> spriteRenderer_;
  engine::Ref<AnimationSprite> animation_;
  engine::Ref<engine::Object> textMesh_;
  engine::Vec3 defaultTextPos_;
  std::string text_;
  // The text's rise: whether it runs, the game time it has run, where it started and the frame it started
  // in (it first moves in the next).
  bool rising_ = false;
  double riseTime_ = 0;
  float riseFrom_ = 0;
  std::uint64_t riseFrame_ = 0;
};

}  // namespace freerun
