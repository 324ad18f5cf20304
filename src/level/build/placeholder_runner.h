#pragma once
// Stand-ins for the element kinds whose own runners are not built yet (images, items, physics props,
// particles, sprite animations; trigger zones and areas as quads). They keep what the level build needs
// of them: the kind, the name, the position, the depth number, the item or area type and score that the
// level totals count, and the element node, which the real runner will read the rest from.

#include <string>

#include <pugixml.hpp>

#include "level/build/runner.h"
#include "level/runtime/quad_runner.h"

namespace freerun {

class PlaceholderRunner : public Runner {
 public:
  // `element` is the element's name ("Image", "Item", ...).
  PlaceholderRunner(RunnerType type, std::string element, float x, float y, pugi::xml_node node);

  std::string_view ClassName() const override { return Element; }
  bool Render() override { return true; }

  std::string Element;
  pugi::xml_node Node;
  // The element's Type (0 when missing); for items, 0 is a bonus item and anything else a coin.
  int Type = 0;
  // The element's Score (0 when missing): a bonus item's points, a coin spot's weight.
  int Score = 0;
};

// A zone quad: corners (x, y), (x + width, y), (x + width, y + height), (x, y + height), not sticky.
class PlaceholderQuadRunner : public QuadRunner {
 public:
  PlaceholderQuadRunner(RunnerType type, std::string element, std::string name, float x, float y, float width,
                        float height, int quadType, pugi::xml_node node);

  std::string_view ClassName() const override { return Element; }

  std::string Element;
  pugi::xml_node Node;
  // An area's Type as written ("Trick", "Help", "Catch", anything else a plain area).
  std::string TypeName;
  // A trick area's points.
  int Score = 0;

  bool IsTrickArea() const { return TypeClass == RunnerType::Area && TypeName == "Trick"; }
};

}  // namespace freerun
