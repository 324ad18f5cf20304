#pragma once
// The three-star widget of the story entries and the result screen: each star shows its empty or its filled
// picture. The result screen's fill animation builds on it.

#include <vector>

#include "engine/component.h"

namespace freerun::engine {
class Object;
}

namespace freerun::ui {

class StarView : public engine::Component {
 public:
  // Filled shown, empty hidden.
  void Enable();
  // Empty shown, filled hidden.
  void Disable();
  bool IsEnabled() const;

  engine::Object* Empty = nullptr;
  engine::Object* Full = nullptr;
};

class StarsView : public engine::Component {
 public:
  // Every star empty, then the first `number` (at most all of them) filled, at once.
  void Set(int number);

  std::vector<StarView*> StarViews;
};

// Three stars of `starSize` reference units in a row under `parent`, `gap` apart, centred horizontally at the
// height `anchorY` (a fraction of the parent) moved by `offsetY`; all empty.
StarsView& MakeStarsView(engine::Object& parent, float starSize, float gap, float anchorY, float offsetY);

}  // namespace freerun::ui
