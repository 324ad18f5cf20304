#pragma once
// The story's tricks on the pre-game and pause screens: the interface's carousel (ScrollSnap) with one entry
// per trick (its icon, name, and price or the owned mark) between empty placeholders.
//
// STAND-IN for the store's holders (StoreTricksScreenView::PutItemsIntoContent), whose store-page size does not
// fit these screens' carousels yet: entries of the same behaviour, smaller. A press centres an entry that is
// not centred; a press on the centred trick, when it is not owned, buys it (StoreTricksScreenView::Buy); the
// carousel's snaps record the centred trick in RuntimeInfo.LastSelectedTrick.

#include <string>
#include <vector>

#include "engine/math_types.h"

namespace freerun {
struct Item;
}

namespace freerun::engine {
class Object;
}

namespace freerun::ui {

class ScreenManager;
class ScrollSnap;

inline constexpr int kTrickDummies = 10;
inline constexpr const char* kTrickDummyName = "HolderItemDummyEmpty";

// The carousel's objects under `parent`: a clipping scroll view of `size` centred on the parent's point
// `anchor`, moved by `offset`. A row of tricks that fits the view stands in its middle whichever is chosen.
ScrollSnap& MakeTrickCarousel(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                              engine::Vec2 offset = {});
// Refills the carousel: `dummies` placeholders, one entry per trick, as many placeholders again; StartIndex
// `dummies`, EndIndex `dummies` + tricks - 1; measured again. The purchase popups open on `manager`.
void FillTrickCarousel(ScreenManager& manager, ScrollSnap& carousel, const std::vector<const Item*>& tricks,
                       int dummies = kTrickDummies);

}  // namespace freerun::ui
