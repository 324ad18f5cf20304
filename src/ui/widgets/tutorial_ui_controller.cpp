/*
 * Shows which way to swipe by sliding a hand and fading a track in an endless cycle. ShowKey turns
 * the key into a text, a target point and a track rotation, then starts the cycle, which restarts
 * itself on completion until it is killed. Awake must run before ShowKey, because the hand's noted
 * place is the start of each slide.
 */
#include "ui/widgets/tutorial_ui_controller.h"

#include "character/input/key_variables.h"
#include "engine/engine.h"
#include "engine/object.h"
#include "ui/framework/graphic.h"
#include "ui/framework/rect_transform.h"
#include "ui/widgets/translation.h"

namespace freerun::ui {

namespace {

struct Direction {
  engine::Vec2 offset;  ///< canvas units, y down
  float rotation = 0;   ///< degrees, counter-clockwise
  const char* textKey = nullptr;
};

Direction DirectionOf(Key key) {
  constexpr float d = TutorialUIController::kHandTravel;
  switch (key) {
    case Key::Up: return {{0, -d}, 0, "help_up_txt"};
    case Key::Down: return {{0, d}, 180, "help_down_txt"};
    case Key::Left: return {{-d, 0}, 90, "help_left_txt"};
    case Key::Right: return {{d, 0}, -90, "help_right_txt"};
    // Other keys have no offset and no text key: the hand stays where it is, the previous text
    // remains and only the track fades.
    default: return {};
  }
}

}  // namespace

void TutorialUIController::Awake() {
  if (_hand) _defaultHandPosition = _hand->anchoredPosition;
}

std::string TutorialUIController::GetDescription(std::string_view description) { return Translate(description); }

void TutorialUIController::ShowKey(const KeyVariables& key, std::string_view description) {
  const Direction direction = DirectionOf(key.Key());
  if (direction.textKey && _text) _text->text = Translate(direction.textKey) + "\n" + GetDescription(description);
  // With the hand's place at (100, 200), Left gives (20, 200) and Down gives (100, 280).
  target_ = {_defaultHandPosition.x + direction.offset.x, _defaultHandPosition.y + direction.offset.y};
  if (_track) _track->GetObject().SetLocalRotation(direction.rotation);
  // The old cycle has to end before a new one starts, or its completion would start a second cycle
  // moving the same hand.
  _sequence.Kill();
  StartCycle();
}

void TutorialUIController::StartCycle() {
  // The last cycle left the hand at the target and the track transparent, so both are put back
  // first.
  if (_hand) _hand->anchoredPosition = _defaultHandPosition;
  if (_track) _track->color = {1, 1, 1, 1};
  engine::TweenManager& tweens = GetEngine().Tweens();
  _sequence = tweens.Sequence();
  _sequence.SetOwner(GetObject());
  _sequence.AppendInterval(kStillBefore);
  const engine::Vec2 from = _defaultHandPosition;
  const engine::Vec2 to = target_;
  uikit::RectTransform* hand = _hand;
  uikit::Image* track = _track;
  _sequence.Append(tweens.Float(0, 1, kSlideSeconds, [hand, from, to](float t) {
    if (hand) hand->anchoredPosition = {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
  }));
  _sequence.Join(tweens.Float(1, 0, kSlideSeconds, [track](float a) {
    if (track) track->color.a = a;
  }));
  _sequence.AppendInterval(kStillAfter);
  // Starting a fresh sequence each time repeats the hint every 0.2 + 0.5 + 0.8 = 1.5 s.
  _sequence.OnComplete([this] { StartCycle(); });
}

void TutorialUIController::Reset() { _sequence.Kill(); }

// Changes only what is shown; the cycle is started and stopped separately by ShowKey and Reset.
void TutorialUIController::SetVisible(bool value) {
  if (_root) _root->SetActive(value);
  if (_GB) _GB->SetActive(value);
}

}  // namespace freerun::ui
