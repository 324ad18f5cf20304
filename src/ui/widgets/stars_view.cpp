/*
 * Switches stars between an empty and a filled picture, at once or through tween sequences.
 * StarsView first empties its stars, then fills them from the left, and an animated fill hands
 * each star's sequence to one outer sequence, so the stars play one after another. The coin amount
 * runs in a sequence of its own that the outer one doesn't wait for. MakeStarsView builds the
 * objects and wires the pointers that StarView works on.
 */
#include "ui/widgets/stars_view.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "ui/framework/graphic.h"
#include "ui/framework/rect_transform.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

void StarView::Enable() {
  if (Full) Full->SetActive(true);
  if (Empty) Empty->SetActive(false);
}

void StarView::Disable() {
  if (Empty) Empty->SetActive(true);
  if (Full) Full->SetActive(false);
  // What an earlier fill left (a faded flash or amount) goes too.
  if (_starLight) _starLight->GetObject().SetActive(false);
  if (_startext) _startext->GetObject().SetActive(false);
}

// Goes by the filled picture alone, because an animated fill leaves the empty one active beneath
// it; without a Full picture the star counts as not filled.
bool StarView::IsEnabled() const { return Full && Full->ActiveSelf(); }

namespace {

constexpr engine::Rgba kWhite{1, 1, 1, 1};
// How far the coins float up, reference units (the canvas's y grows downward).
constexpr float kCoinsRise = 200;

void SetAlpha(uikit::Graphic& graphic, float alpha) { graphic.color.a = alpha; }

}  // namespace

engine::TweenSequence StarView::EnableWithAnimation(int coins) {
  engine::TweenManager& tweens = GetObject().GetEngine().Tweens();
  // The empty picture stays on during the fill, so the star's place isn't blank in the 0.2 s
  // before Full appears.
  if (Empty) Empty->SetActive(true);
  uikit::Image* light = _starLight;
  uikit::Label* text = _startext;
  engine::Object* full = Full;
  // An earlier fill ends with the flash at scale 3 and alpha 0, so colour and scale are put back
  // here before it can be shown again.
  if (light) {
    light->color = kWhite;
    light->GetObject().SetLocalScale({1, 1});
    light->GetObject().SetActive(false);
  }
  if (text) {
    text->color = kWhite;
    text->Transform().anchoredPosition = {0, 0};
    text->GetObject().SetActive(false);
  }
  engine::TweenSequence sequence = tweens.Sequence();
  sequence.SetOwner(GetObject());
  sequence.AppendInterval(0.2);
  if (coins > 0 && text) {
    text->text = "+" + std::to_string(coins);
    // The callback runs later than this call, when the star may already be gone; the Ref lets it
    // notice that and do nothing.
    const engine::Ref<engine::Object> owner(GetObject());
    sequence.AppendCallback([&tweens, text, owner] {
      if (!owner) return;
      text->GetObject().SetActive(true);
      // Rise and fade last 2 s, so they get a separate sequence: appended to the star's own, they
      // would hold back the next star until the amount had faded.
      engine::TweenSequence rise = tweens.Sequence();
      rise.SetOwner(*owner.Get());
      rise.Append(tweens.Float(0, -kCoinsRise, 2.0, [text](float y) { text->Transform().anchoredPosition.y = y; }));
      rise.Join(tweens.Float(1, 0, 2.0, [text](float a) { SetAlpha(*text, a); }));
    });
  }
  // A star without a filled picture still returns its short wait and its coins, so the caller can
  // append the result in either case.
  if (!full) return sequence;
  const auto scaleFull = [&tweens, full](float to) {
    return tweens.To([full] { return full->LocalScale().x; }, [full](float s) { full->SetLocalScale({s, s}); }, to,
                     0.12);
  };
  // With a flash the star takes 0.2 s of waiting, 0.12 s growing to twice its size, 0.12 s
  // shrinking back, 0.2 s of flash growth and 0.2 s of flash fade, 0.84 s in all.
  sequence.AppendCallback([full] { full->SetActive(true); });
  sequence.Append(scaleFull(2));
  if (light) sequence.AppendCallback([light] { light->GetObject().SetActive(true); });
  sequence.Append(scaleFull(1));
  if (light) {
    engine::Object* flash = &light->GetObject();
    sequence.Append(tweens.Float(1, 3, 0.2, [flash](float s) { flash->SetLocalScale({s, s}); }));
    sequence.Append(tweens.Float(1, 0, 0.2, [light](float a) { SetAlpha(*light, a); }));
  }
  return sequence;
}

void StarsView::Set(int number) {
  // Emptying comes first so that a lower number than before also clears stars. With three stars, 5
  // fills three, and 0 or a negative number leaves them empty.
  for (StarView* star : StarViews) star->Disable();
  for (int i = 0; i < number && i < static_cast<int>(StarViews.size()); ++i) StarViews[static_cast<std::size_t>(i)]->Enable();
}

void StarsView::SetWithAnimation(int starRecord, const std::vector<int>& coins) {
  for (StarView* star : StarViews) star->Disable();
  engine::TweenSequence sequence = GetObject().GetEngine().Tweens().Sequence();
  sequence.SetOwner(GetObject());
  sequence.AppendInterval(0.5);
  for (int i = 0; i < starRecord && i < static_cast<int>(StarViews.size()); ++i) {
    const std::size_t star = static_cast<std::size_t>(i);
    // A star beyond the end of coins gets -1, which is filled like the others but shows no amount.
    // With three full animations the stars begin at 0.5, 1.34 and 2.18 s.
    sequence.Append(StarViews[star]->EnableWithAnimation(star < coins.size() ? coins[star] : -1));
  }
}

namespace {

engine::Object& Picture(engine::Object& parent, const char* name, const char* atlas, float size) {
  engine::Object& object = parent.GetEngine().CreateObject(name, &parent);
  object.AddComponent<uikit::RectTransform>().Place({0.5f, 0.5f}, {size, size});
  object.AddComponent<uikit::Image>().SetSprite(atlas);
  return object;
}

}  // namespace

StarsView& MakeStarsView(engine::Object& parent, float starSize, float gap, engine::Vec2 anchor, engine::Vec2 offset) {
  engine::Object& row = parent.GetEngine().CreateObject("StarsView", &parent);
  // For starSize 100 and gap 20 the row is 340 wide, and the stars' centres stand at -120, 0 and
  // 120 from its middle.
  row.AddComponent<uikit::RectTransform>().Place(anchor, {3 * starSize + 2 * gap, starSize}, offset);
  StarsView& stars = row.AddComponent<StarsView>();
  for (int i = 0; i < 3; ++i) {
    engine::Object& star = row.GetEngine().CreateObject("Star", &row);
    star.AddComponent<uikit::RectTransform>().Place({0.5f, 0.5f}, {starSize, starSize},
                                                    {static_cast<float>(i - 1) * (starSize + gap), 0});
    StarView& view = star.AddComponent<StarView>();
    view.Empty = &Picture(star, "Empty", art::kStarEmpty, starSize);
    view.Full = &Picture(star, "Full", art::kStar, starSize);
    engine::Object& light = Picture(star, "StarLight", art::kStar, starSize);
    view._starLight = light.GetComponent<uikit::Image>();
    // The flash grows to three times the star's size, so it must not take pointer hits meant for
    // what lies around the star.
    view._starLight->raycastTarget = false;
    light.SetActive(false);
    // Its bottom on the star's top: the amount rises from there, clear of the star and of its neighbours'.
    engine::Object& text = star.GetEngine().CreateObject("StarText", &star);
    uikit::RectTransform& place = text.AddComponent<uikit::RectTransform>();
    place.Place({0.5f, 0}, {starSize * 3, starSize * 0.5f});
    place.pivot = {0.5f, 1};
    view._startext = &text.AddComponent<uikit::Label>();
    view._startext->fontSize = starSize * 0.375f;
    text.SetActive(false);
    stars.StarViews.push_back(&view);
  }
  // Brings the new stars into a defined state, with the filled pictures hidden, before the caller
  // sees them.
  stars.Set(0);
  return stars;
}

}  // namespace freerun::ui
