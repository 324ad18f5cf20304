#pragma once
// STAND-IN, until the interface's carousel and the store's item holders reach this branch: a row of items
// that centres the item it is told to, with the story's tricks (icon, name, price or owned) between empty
// placeholders. It keeps the carousel's indexes (entry i is the content's child i + 10, StartIndex and
// EndIndex bound the entries) so that the screens fill it as they will fill the real one.

#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math_types.h"

namespace freerun {
struct Item;
}

namespace freerun::engine {
class Object;
}

namespace freerun::uikit {
class RectTransform;
}

namespace freerun::ui {

class TrickCarousel : public engine::Component {
 public:
  static constexpr int kDummies = 10;
  static constexpr const char* kDummyName = "HolderItemDummyEmpty";

  TrickCarousel(uikit::RectTransform* viewport, uikit::RectTransform* content, float itemWidth, float spacing)
      : viewport_(viewport), content_(content), itemWidth_(itemWidth), spacing_(spacing) {}

  uikit::RectTransform* Content() const { return content_; }
  engine::Object& ContentObject() const;
  // Destroys every item at once.
  void Clear();
  // Lays the items out in a row.
  void Recalculate();
  // Puts item `index` at the middle.
  void Snap(int index, bool instant);
  int CurrentIndex() const { return currentIndex_; }

  int StartIndex = 0;
  int EndIndex = 0;

 private:
  uikit::RectTransform* viewport_;
  uikit::RectTransform* content_;
  float itemWidth_;
  float spacing_;
  int currentIndex_ = 0;
};

// The carousel's objects under `parent`: a clipping viewport of `size` centred on the parent's point `anchor`
// and its content.
TrickCarousel& MakeTrickCarousel(engine::Object& parent, std::string name, engine::Vec2 anchor, engine::Vec2 size,
                                 engine::Vec2 offset = {});
// `count` empty placeholders at the end of the content.
void PutDummies(TrickCarousel& carousel, int count);
// One holder per trick: its icon, name, and price or the owned mark; a press centres it.
void PutTrickHolders(TrickCarousel& carousel, const std::vector<const Item*>& tricks);
// The carousel's entries as the pre-game and pause screens fill it: `dummies` placeholders, the tricks, as
// many placeholders again; StartIndex `dummies` and EndIndex `dummies` + tricks - 1.
void FillTrickCarousel(TrickCarousel& carousel, const std::vector<const Item*>& tricks,
                       int dummies = TrickCarousel::kDummies);

}  // namespace freerun::ui
