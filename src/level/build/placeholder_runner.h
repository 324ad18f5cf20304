#pragma once
// The stand-in for trigger zones until their scripts are built: a zone quad that keeps its kind, name,
// position and element node, which the real zone will read its script from.

#include <string>

#include <pugixml.hpp>

#include "level/runtime/quad_runner.h"

namespace freerun {

// A zone quad: corners (x, y), (x + width, y), (x + width, y + height), (x, y + height), not sticky.
class PlaceholderQuadRunner : public QuadRunner {
 public:
  PlaceholderQuadRunner(RunnerType type, std::string element, std::string name, float x, float y, float width,
                        float height, int quadType, pugi::xml_node node);

  std::string_view ClassName() const override { return Element; }

  std::string Element;
  pugi::xml_node Node;
};

}  // namespace freerun
