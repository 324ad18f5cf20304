#include "ui/screens/trick_carousel.h"

#include "engine/engine.h"
#include "engine/object.h"
#include "shell/catalogue/store_manager.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/canvas.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/ui_root.h"
#include "ui/popups/dialog_layout.h"
#include "ui/screens/play_layout.h"
#include "ui/widgets/translation.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

constexpr float kItemWidth = 150;
constexpr float kSpacing = 24;

engine::Object& Holder(TrickCarousel& carousel, std::string name) {
  engine::Object& holder = carousel.GetEngine().CreateObject(std::move(name), &carousel.ContentObject());
  uikit::RectTransform& rect = holder.AddComponent<uikit::RectTransform>();
  rect.anchorMin = rect.anchorMax = {0, 0.5f};
  rect.pivot = {0, 0.5f};
  rect.sizeDelta = {kItemWidth, carousel.Content()->Size().y};
  return holder;
}

}  // namespace

engine::Object& TrickCarousel::ContentObject() const { return content_->GetObject(); }

void TrickCarousel::Clear() {
  engine::Object& content = ContentObject();
  while (content.ChildCount() > 0) content.GetChild(content.ChildCount() - 1).DestroyImmediate();
}

void TrickCarousel::Recalculate() {
  const auto& items = ContentObject().Children();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (auto* rect = items[i]->GetComponent<uikit::RectTransform>()) {
      rect->anchoredPosition = {static_cast<float>(i) * (itemWidth_ + spacing_), 0};
    }
  }
}

void TrickCarousel::Snap(int index, bool) {
  currentIndex_ = index;
  const float middle = viewport_->Size().x / 2;
  content_->anchoredPosition.x = middle - (static_cast<float>(index) * (itemWidth_ + spacing_) + itemWidth_ / 2);
}

TrickCarousel& MakeTrickCarousel(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                                 engine::Vec2 offset) {
  engine::Object& viewport = layout::Widget(parent, std::move(name), anchor, size, offset);
  viewport.AddComponent<uikit::RectMask>();
  engine::Object& content = viewport.GetEngine().CreateObject("Content", &viewport);
  uikit::RectTransform& rect = content.AddComponent<uikit::RectTransform>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {0, 1};
  rect.pivot = {0, 0.5f};
  rect.sizeDelta = {0, 0};
  return viewport.AddComponent<TrickCarousel>(viewport.GetComponent<uikit::RectTransform>(), &rect, kItemWidth,
                                              kSpacing);
}

void PutDummies(TrickCarousel& carousel, int count) {
  for (int i = 0; i < count; ++i) Holder(carousel, TrickCarousel::kDummyName);
}

void PutTrickHolders(TrickCarousel& carousel, const std::vector<const Item*>& tricks) {
  const ShopData* owned = UserDataManager::IsInited() ? &UserDataManager::Instance()->ShopData() : nullptr;
  for (const Item* trick : tricks) {
    engine::Object& holder = Holder(carousel, trick->Id);
    uikit::Image& plate = holder.AddComponent<uikit::Image>();
    plate.SetSprite(art::kPanel, art::kPanelFrames);
    plate.sliceBorder = art::kSliceBorder;
    layout::Picture(holder, "Icon", {0.5f, 0.4f}, {96, 96}, ("Icons/Tricks/" + trick->IconId).c_str());
    uikit::Label& caption = layout::Caption(holder, "Caption", {0.5f, 0}, {kItemWidth - 12, 40}, 18, {0, 22});
    caption.text = TranslateById(trick->Id);
    const bool bought = owned && owned->IsBought(trick->Id);
    uikit::Label& price = layout::Caption(holder, "Price", {0.5f, 1}, {kItemWidth - 12, 36}, 22, {0, -24});
    price.text = bought ? "" : std::to_string(trick->Price);
    price.color = art::kTitle;
    if (bought) layout::Picture(holder, "Owned", {0.5f, 1}, {36, 36}, art::kCheck, {0, -24});
    const int index = static_cast<int>(holder.GetSiblingIndex());
    uikit::Button& button = holder.AddComponent<uikit::Button>();
    button.onClick += [&carousel, index] { carousel.Snap(index, false); };
  }
}

void FillTrickCarousel(TrickCarousel& carousel, const std::vector<const Item*>& tricks, int dummies) {
  carousel.Clear();
  PutDummies(carousel, dummies);
  PutTrickHolders(carousel, tricks);
  PutDummies(carousel, dummies);
  carousel.StartIndex = dummies;
  carousel.EndIndex = dummies + static_cast<int>(tricks.size()) - 1;
  carousel.Recalculate();
}

}  // namespace freerun::ui
