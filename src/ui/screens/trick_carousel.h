#pragma once
// The story's tricks on the pre-game and pause screens: the interface's carousel (ScrollSnap) with one entry
// per trick (its icon, name, and price or the owned mark) between empty placeholders.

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

class ScrollSnap;

inline constexpr int kTrickDummies = 10;
inline constexpr const char* kTrickDummyName = "HolderItemDummyEmpty";

// The carousel's objects under `parent`: a clipping scroll view of `size` centred on the parent's point
// `anchor`, moved by `offset`.
ScrollSnap& MakeTrickCarousel(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                              engine::Vec2 offset = {});
// Refills the carousel: `dummies` placeholders, one entry per trick (a press centres it), as many
// placeholders again; StartIndex `dummies`, EndIndex `dummies` + tricks - 1; measured again.
void FillTrickCarousel(ScrollSnap& carousel, const std::vector<const Item*>& tricks, int dummies = kTrickDummies);

}  // namespace freerun::ui
