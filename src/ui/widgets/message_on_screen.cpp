/*
 * Plays each message as one tween sequence of fade-in, wait, fade-out and hide, which works on the
 * label's alpha and active state. The sequence handle and the held flag are kept between calls, so
 * that a new message, a reset or a pause can act on the one running.
 */
#include "ui/widgets/message_on_screen.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "ui/framework/graphic.h"
#include "ui/widgets/translation.h"

namespace freerun::ui {

void MessageOnScreen::Awake() { Hide(); }

void MessageOnScreen::Hide() {
  if (_text) _text->GetObject().SetActive(false);
}

bool MessageOnScreen::IsShowing() const { return _text && _text->GetObject().ActiveSelf(); }

void MessageOnScreen::Show(std::string_view text, int timeInFrame, const Color& color, bool fadeIn, bool fadeOut) {
  if (!_text) return;
  // The message showing gives way: its end must not hide this one.
  _sequence.Kill();
  uikit::Label* label = _text;
  label->GetObject().SetActive(true);
  label->text = Translate(text);
  label->color = {color.r, color.g, color.b, color.a};
  engine::TweenManager& tweens = GetEngine().Tweens();
  _sequence = tweens.Sequence();
  _sequence.SetOwner(label->GetObject());
  const auto alpha = [label](float a) { label->color.a = a; };
  if (fadeIn) {
    label->color.a = 0;
    _sequence.Append(tweens.Float(0, 1, kFadeSeconds, alpha));
  }
  // Steps become seconds at 60 a second: 90 steps wait 1.5 s.
  _sequence.AppendInterval(timeInFrame / 60.0);
  if (fadeOut) _sequence.Append(tweens.To([label] { return label->color.a; }, alpha, 0, kFadeSeconds));
  // The sequence dies with the text, so the text outlives every call of it.
  _sequence.OnComplete([label] { label->GetObject().SetActive(false); });
  // SetHeld paused only the sequence of its time, so a new one has to take over the held state
  // here.
  _sequence.SetPaused(held_);
}

void MessageOnScreen::SetHeld(bool held) {
  held_ = held;
  // Disables the label but leaves its object active, so IsShowing stays true while held.
  if (_text) _text->SetEnabled(!held);
  _sequence.SetPaused(held);
}

void MessageOnScreen::Reset() {
  _sequence.Kill();
  Hide();
}

}  // namespace freerun::ui
