#pragma once
// The view of a bonus item or coin (ItemGO): a looping idle animation and, when picked up, the pickup
// animation once and a "+N" text that rises by 200 units over one second on the tweening clock, then hides.
//
// The view is made from its template by name ("ScoreItem", "CoinItem"): a component on the item's engine
// object with two children, "Sprite" (the animation's sprite renderer, flipped for the y-down level) and
// "Text" (the text, hidden until a pickup).

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ref.h"
#include "engine/tween.h"
#include "foundation/util/color_utils.h"
#include "level/runtime/view_animation.h"

namespace freerun {

namespace engine {
class Object;
class SpriteRenderer;
}  // namespace engine

class ItemGO : public engine::Component {
 public:
  static constexpr std::string_view kScoreItem = "ScoreItem";
  static constexpr std::string_view kCoinItem = "CoinItem";
  // How far the text rises (upward on the screen of the y-down level) and for how long.
  static constexpr float kTextRise = -200;
  static constexpr double kTextRiseSeconds = 1;

  // The template of that name; an unknown name gives the bonus item's.
  explicit ItemGO(std::string_view templateName);

  // Makes the template's children.
  void Awake() override;

  // Remembers the text's position, then Reset.
  void Init();
  // The idle animation loops; the text is hidden and back in place (a rise still running stops).
  void Reset();
  // The text reads "+value" and rises, then hides; the pickup animation plays once.
  void PlayEnd(int value);
  // The sprite's colour.
  void SetColor(const Color& color);

  const ViewAnimation& animation() const { return animation_; }
  const std::string& Text() const { return text_; }
  engine::Object* TextObject() const { return textMesh_.Get(); }
  engine::SpriteRenderer* spriteRenderer() const { return spriteRenderer_.Get(); }
  engine::Vec3 defaultTextPos() const { return defaultTextPos_; }

  // The idle and the pickup animation's atlases.
  std::string atlas;
  std::string atlasEnd;

 private:
  void Play(const std::string& atlasName, int iterations);

  engine::Vec3 templateTextPos_;
  engine::Ref<engine::SpriteRenderer> spriteRenderer_;
  engine::Ref<engine::Object> textMesh_;
  engine::Vec3 defaultTextPos_;
  ViewAnimation animation_;
  std::string text_;
  engine::TweenHandle rise_;
};

}  // namespace freerun
