#pragma once
// The floating text of the level scene that names a trick the runner performed (its name and "+points") or
// says that the trick is not owned. The text appears at its place in white, rises 150 units over 1.7 s and
// fades out from 0.4 s on over 1.3 s, then hides. A text started while the previous one still floats goes
// to a copy of the widget, destroyed at its end, so several can float at once.

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/ref.h"
#include "engine/tween.h"

namespace freerun::uikit {
class Label;
class RectTransform;
}  // namespace freerun::uikit

namespace freerun::ui {

class TrickDescription : public engine::Component {
 public:
  static constexpr double kSeconds = 1.7;
  static constexpr double kFadeDelay = 0.4;
  static constexpr double kFadeSeconds = 1.3;
  static constexpr float kRise = 150;

  explicit TrickDescription(uikit::Label* text) : _text(text) {}

  // Notes the text's place and hides it.
  void Awake() override;

  // The trick's name ("item_" + its id) and "+" its points, on two lines.
  void Show(std::string_view trickName, std::string_view score);
  // "track_locked_txt".
  void ShowTrickNotBuy();
  void Show(const std::string& textToShow);

  // The texts floating now, the main one first when it floats (for tests).
  std::vector<uikit::Label*> Floating() const;

 private:
  void Animate(uikit::Label& label, const std::string& text, bool isCopy);

  uikit::Label* _text;
  uikit::RectTransform* _cachedRectTransform = nullptr;
  engine::Vec2 _defaultPosition;
  engine::TweenHandle _mainSequence;
  std::vector<engine::Ref<uikit::Label>> copies_;
};

}  // namespace freerun::ui
