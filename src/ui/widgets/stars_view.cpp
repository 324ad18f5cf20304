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
}

bool StarView::IsEnabled() const { return Full && Full->ActiveSelf(); }

void StarsView::Set(int number) {
  for (StarView* star : StarViews) star->Disable();
  for (int i = 0; i < number && i < static_cast<int>(StarViews.size()); ++i) StarViews[static_cast<std::size_t>(i)]->Enable();
}

namespace {

engine::Object& Picture(engine::Object& parent, const char* name, const char* atlas, float size) {
  engine::Object& object = parent.GetEngine().CreateObject(name, &parent);
  object.AddComponent<uikit::RectTransform>().Place({0.5f, 0.5f}, {size, size});
  object.AddComponent<uikit::Image>().SetSprite(atlas);
  return object;
}

}  // namespace

StarsView& MakeStarsView(engine::Object& parent, float starSize, float gap, float anchorY, float offsetY) {
  engine::Object& row = parent.GetEngine().CreateObject("StarsView", &parent);
  row.AddComponent<uikit::RectTransform>().Place({0.5f, anchorY}, {3 * starSize + 2 * gap, starSize}, {0, offsetY});
  StarsView& stars = row.AddComponent<StarsView>();
  for (int i = 0; i < 3; ++i) {
    engine::Object& star = row.GetEngine().CreateObject("Star", &row);
    star.AddComponent<uikit::RectTransform>().Place({0.5f, 0.5f}, {starSize, starSize},
                                                    {static_cast<float>(i - 1) * (starSize + gap), 0});
    StarView& view = star.AddComponent<StarView>();
    view.Empty = &Picture(star, "Empty", art::kStarEmpty, starSize);
    view.Full = &Picture(star, "Full", art::kStar, starSize);
    stars.StarViews.push_back(&view);
  }
  stars.Set(0);
  return stars;
}

}  // namespace freerun::ui
