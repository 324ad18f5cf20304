#pragma once
// The three-star widget of the story entries and the result screen: each star shows its empty or its filled
// picture. The result screen animates the stars it fills: each grows and shrinks back with a flash over it,
// and a star that pays coins lets its "+N" float up and fade.

#include <vector>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/tween.h"

namespace freerun::engine {
class Object;
}

namespace freerun::uikit {
class Image;
class Label;
}  // namespace freerun::uikit

namespace freerun::ui {

class StarView : public engine::Component {
 public:
  // Filled shown, empty hidden.
  void Enable();
  // Empty shown, filled (and the fill's flash and amount) hidden.
  void Disable();
  bool IsEnabled() const;
  // The fill animation, not started on its own: the caller appends it to its sequence. `coins` above 0
  // floats up as "+coins".
  engine::TweenSequence EnableWithAnimation(int coins);

  engine::Object* Empty = nullptr;
  engine::Object* Full = nullptr;
  uikit::Image* _starLight = nullptr;  ///< the flash over the star
  uikit::Label* _startext = nullptr;   ///< the coins that float up
};

class StarsView : public engine::Component {
 public:
  // Every star empty, then the first `number` (at most all of them) filled, at once.
  void Set(int number);
  // Every star empty, then after half a second star i (i < starRecord) filled with its animation, one after
  // another, star i paying coins[i].
  void SetWithAnimation(int starRecord, const std::vector<int>& coins);

  std::vector<StarView*> StarViews;
};

// Three stars of `starSize` reference units in a row under `parent`, `gap` apart, centred on the parent's point
// `anchor` (fractions of it) moved by `offset`; all empty. A star's coins float up from just above it.
StarsView& MakeStarsView(engine::Object& parent, float starSize, float gap, engine::Vec2 anchor, engine::Vec2 offset);

}  // namespace freerun::ui
