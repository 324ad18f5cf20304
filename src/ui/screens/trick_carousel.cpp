/*
 * Builds a snapping row of tricks for sale and refills it on demand. MakeTrickCarousel sets the
 * row up and records each snap in the runtime info; FillTrickCarousel replaces the children, sets
 * the index range and then has the row measured. Both count a snap index over all children of the
 * content, placeholders included, so a trick's place in the list is that index less the leading
 * placeholders. The entries' press handlers send control back to the carousel or on to the store.
 */
#include "ui/screens/trick_carousel.h"

#include "engine/object.h"
#include "shell/catalogue/store_manager.h"
#include "shell/save/user_data_manager.h"
#include "ui/framework/controls.h"
#include "ui/framework/graphic.h"
#include "ui/framework/rect_transform.h"
#include "ui/framework/screen_manager.h"
#include "ui/popups/dialog_layout.h"
#include "ui/popups/purchase_support.h"
#include "ui/screens/play_layout.h"
#include "ui/screens/selection_layout.h"
#include "ui/screens/store_screens.h"
#include "ui/widgets/scroll_snap.h"
#include "ui/widgets/translation.h"
#include "ui/widgets/ui_art.h"

namespace freerun::ui {

namespace {

constexpr engine::Vec2 kEntrySize{160, 200};
constexpr engine::Vec2 kIconSize{80, 80};
// The entries show no hunter badge: the picture starts near the top, leaving the caption room above the price.
constexpr float kIconTop = 20;
constexpr float kSpacing = 24;

// The handlers keep references to `manager` and `carousel` and pointers to the items, so these
// must outlive the entries. The vector itself is not kept.
void PutTrickEntries(ScreenManager& manager, ScrollSnap& carousel, engine::Object& content,
                     const std::vector<const Item*>& tricks) {
  const ShopData* owned = UserDataManager::IsInited() ? &UserDataManager::Instance()->ShopData() : nullptr;
  for (std::size_t position = 0; position < tricks.size(); ++position) {
    const Item* trick = tricks[position];
    const selection::Entry entry = selection::MakeEntry(content, trick->Id, kEntrySize, kIconSize, kIconTop);
    entry.lock->SetActive(false);
    entry.hunterCaption->SetActive(false);
    entry.picture->SetSprite(("Icons/Tricks/" + trick->IconId).c_str());
    entry.caption->text = TranslateById(trick->Id);
    entry.caption->fontSize = 20;
    const bool bought = owned && owned->IsBought(trick->Id);
    uikit::Label& price = layout::Caption(*entry.panel, "Price", {0.5f, 1}, {kEntrySize.x - 12, 30}, 22, {0, -18});
    price.text = bought ? "" : std::to_string(trick->Price);
    price.color = art::kTitle;
    if (bought) layout::Picture(*entry.panel, "Owned", {0.5f, 1}, {30, 30}, art::kCheck, {0, -18});
    // The two numbers differ: behind ten placeholders the third trick has index 12, which Snap
    // takes, and position 2, which Buy takes.
    const int index = static_cast<int>(entry.root->GetSiblingIndex());
    ScrollSnapItem* item = entry.item;
    entry.button->onClick += [&manager, &carousel, item, trick, index, position] {
      if (!item->IsSelected) {
        carousel.Snap(index, false);
        return;
      }
      // Ownership is asked again at the press, since `bought` dates from the last fill.
      const UserDataManager* data = PlayerData();
      if (data && !data->ShopData().IsBought(trick->Id)) {
        StoreTricksScreenView::Buy(manager, *trick, false, static_cast<int>(position));
      }
    };
  }
}

}  // namespace

ScrollSnap& MakeTrickCarousel(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                              engine::Vec2 offset) {
  ScrollSnap& carousel = MakeCarousel(parent, std::move(name), anchor, size, kSpacing);
  carousel._scale = 0.1f;
  carousel.centreFittingRow = true;
  // With ten placeholders, a snap to index 12 is recorded as trick 2.
  carousel.SnapEvent += [](int index) { UserDataManager::RuntimeInfo().LastSelectedTrick = index - kTrickDummies; };
  uikit::RectTransform& rect = *carousel.GetObject().GetComponent<uikit::RectTransform>();
  rect.anchoredPosition = {rect.anchoredPosition.x + offset.x, rect.anchoredPosition.y + offset.y};
  return carousel;
}

void FillTrickCarousel(ScreenManager& manager, ScrollSnap& carousel, const std::vector<const Item*>& tricks,
                       int dummies) {
  engine::Object& content = carousel.Content()->GetObject();
  while (content.ChildCount() > 0) content.GetChild(content.ChildCount() - 1).DestroyImmediate();
  for (int i = 0; i < dummies; ++i) selection::MakePlaceholder(content, kTrickDummyName, kEntrySize);
  PutTrickEntries(manager, carousel, content, tricks);
  for (int i = 0; i < dummies; ++i) selection::MakePlaceholder(content, kTrickDummyName, kEntrySize);
  carousel.StartIndex = dummies;
  // Three tricks behind ten placeholders give the range 10 to 12. With no tricks the end is 9,
  // below the start.
  carousel.EndIndex = dummies + static_cast<int>(tricks.size()) - 1;
  carousel.Recalculate();
}

}  // namespace freerun::ui
