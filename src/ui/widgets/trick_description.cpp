/*
 * Floats a line of text up from a fixed place and fades it out, on the given label when that is
 * free and on a temporary copy otherwise. Both Show variants for tricks build their text and end
 * in the string version, which picks the label; Animate then resets that label fully, so it
 * doesn't matter what state it was in. Awake has to run first, since Animate starts from the
 * position noted there.
 */
#include "ui/widgets/trick_description.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "ui/framework/graphic.h"
#include "ui/framework/rect_transform.h"
#include "ui/widgets/translation.h"

namespace freerun::ui {

namespace {

// A copy of `label` beside it: the same place and look.
uikit::Label& CopyOf(const uikit::Label& label) {
  engine::Object& original = label.GetObject();
  // The copy gets the same parent because its anchors and position are relative to it.
  engine::Object& object = original.GetEngine().CreateObject(original.Name() + " (copy)", original.Parent());
  const uikit::RectTransform& from = label.Transform();
  uikit::RectTransform& to = object.AddComponent<uikit::RectTransform>();
  to.anchorMin = from.anchorMin;
  to.anchorMax = from.anchorMax;
  to.pivot = from.pivot;
  // May be a point part way up the original's rise; Animate puts the copy back at the starting
  // place, and also sets its text and colour.
  to.anchoredPosition = from.anchoredPosition;
  to.sizeDelta = from.sizeDelta;
  uikit::Label& copy = object.AddComponent<uikit::Label>();
  copy.font = label.font;
  copy.fontSize = label.fontSize;
  copy.minFontSize = label.minFontSize;
  copy.align = label.align;
  copy.verticalAlign = label.verticalAlign;
  copy.wrap = label.wrap;
  return copy;
}

}  // namespace

void TrickDescription::Awake() {
  if (!_text) return;
  _cachedRectTransform = &_text->Transform();
  _defaultPosition = _cachedRectTransform->anchoredPosition;
  _text->GetObject().SetActive(false);
}

void TrickDescription::Show(std::string_view trickName, std::string_view score) {
  // A score of "50" gives the translated name with "+50" below it; if the name has no translation,
  // the first line is empty and the points still show.
  Show(TranslateById(trickName) + "\n+" + std::string(score));
}

void TrickDescription::ShowTrickNotBuy() { Show(Translate("track_locked_txt")); }

void TrickDescription::Show(const std::string& textToShow) {
  if (!_text) return;
  // Copies destroy themselves when they end, so their dead references are dropped here to keep the
  // list from growing.
  std::erase_if(copies_, [](const engine::Ref<uikit::Label>& copy) { return !copy; });
  if (_mainSequence.IsActive()) {
    uikit::Label& copy = CopyOf(*_text);
    copies_.emplace_back(&copy);
    Animate(copy, textToShow, true);
  } else {
    Animate(*_text, textToShow, false);
  }
}

void TrickDescription::Animate(uikit::Label& label, const std::string& text, bool isCopy) {
  engine::Object& object = label.GetObject();
  uikit::RectTransform& rect = label.Transform();
  object.SetActive(true);
  rect.anchoredPosition = _defaultPosition;
  label.color = {1, 1, 1, 1};
  label.text = text;
  engine::TweenManager& tweens = GetEngine().Tweens();
  engine::TweenSequence sequence = tweens.Sequence();
  sequence.SetOwner(object);
  // Up the screen is towards smaller y.
  const float from = _defaultPosition.y;
  sequence.Append(tweens.Float(from, from - kRise, kSeconds, [&rect](float y) { rect.anchoredPosition.y = y; }));
  // The fade ends together with the rise, 0.4 + 1.3 = 1.7 s after the start.
  sequence.Insert(kFadeDelay, tweens.Float(1, 0, kFadeSeconds, [&label](float a) { label.color.a = a; }));
  if (isCopy) {
    sequence.OnComplete([&object] { object.Destroy(); });
  } else {
    sequence.OnComplete([&object] { object.SetActive(false); });
    // Only the original label's sequence decides whether the next text needs a copy. With texts at
    // 0, 1 and 2 s, the second gets a copy and the third uses the original again, though the copy
    // floats until 2.7 s.
    _mainSequence = sequence;
  }
}

std::vector<uikit::Label*> TrickDescription::Floating() const {
  std::vector<uikit::Label*> floating;
  if (_text && _mainSequence.IsActive()) floating.push_back(_text);
  for (const engine::Ref<uikit::Label>& copy : copies_) {
    // A copy can still be reachable after its Destroy was requested; it has finished floating and
    // isn't counted.
    if (uikit::Label* label = copy.Get(); label && !label->GetObject().IsDestroyPending()) floating.push_back(label);
  }
  return floating;
}

}  // namespace freerun::ui
