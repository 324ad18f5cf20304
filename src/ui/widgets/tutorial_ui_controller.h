#pragma once
// The swipe hint of a tutorial area: a text naming the swipe and the area's description, and a hand that
// slides 80 units in the swipe's direction while the track under it (rotated to that direction) fades out,
// in a 1.5 s cycle (0.2 s still, 0.5 s sliding, 0.8 s still) repeated until Reset. The level scene switches
// the hint's objects: on when an area activates, off while the level is held and when the area is released.

#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/math_types.h"
#include "engine/tween.h"

namespace freerun {
class KeyVariables;
}

namespace freerun::engine {
class Object;
}

namespace freerun::uikit {
class Image;
class Label;
class RectTransform;
}  // namespace freerun::uikit

namespace freerun::ui {

class TutorialUIController : public engine::Component {
 public:
  static constexpr float kHandTravel = 80;
  static constexpr double kStillBefore = 0.2;
  static constexpr double kSlideSeconds = 0.5;
  static constexpr double kStillAfter = 0.8;

  // `root` and `group` are switched together by SetVisible (either may be null).
  TutorialUIController(uikit::Label* text, uikit::RectTransform* hand, uikit::Image* track, engine::Object* group,
                       engine::Object* root)
      : _text(text), _hand(hand), _track(track), _GB(group), _root(root) {}

  // Notes the hand's place.
  void Awake() override;

  void ShowKey(const KeyVariables& key, std::string_view description);
  // Stops and forgets the hint's cycle.
  void Reset();
  void SetVisible(bool value);
  static std::string GetDescription(std::string_view description);

  bool IsCycling() const { return _sequence.IsActive(); }

 private:
  // One cycle from the hand's place; the next follows when it ends.
  void StartCycle();

  uikit::Label* _text;
  uikit::RectTransform* _hand;
  uikit::Image* _track;
  engine::Object* _GB;
  engine::Object* _root;
  engine::Vec2 _defaultHandPosition;
  engine::Vec2 target_;
  engine::TweenSequence _sequence;
};

}  // namespace freerun::ui
