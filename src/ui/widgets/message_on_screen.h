#pragma once
// The scripted message line of the level scene: the translation of the script's key in the script's colour,
// fading in over 0.5 s (when asked), held for its steps / 60 seconds, fading out over 0.5 s (when asked),
// then hidden. A new message replaces the one showing: the old one's sequence stops without hiding the new
// text. Timed on the game's tweens.

#include <string_view>

#include "engine/component.h"
#include "engine/tween.h"
#include "foundation/util/color_utils.h"

namespace freerun::uikit {
class Label;
}

namespace freerun::ui {

class MessageOnScreen : public engine::Component {
 public:
  static constexpr double kFadeSeconds = 0.5;

  explicit MessageOnScreen(uikit::Label* text) : _text(text) {}

  // The text starts hidden.
  void Awake() override;
  void Show(std::string_view text, int timeInFrame, const Color& color, bool fadeIn, bool fadeOut);
  // Stops the message at once and hides the text.
  void Reset();
  bool IsShowing() const;
  // While held, the message is not drawn and its time stands still; a message shown meanwhile waits too.
  void SetHeld(bool held);

 private:
  void Hide();

  uikit::Label* _text;
  engine::TweenSequence _sequence;
  bool held_ = false;
};

}  // namespace freerun::ui
