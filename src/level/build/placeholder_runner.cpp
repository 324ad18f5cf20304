/*
 * Builds a zone quad flat at z 0 from one corner and a size: x 10, y 20, width 30 and height 40
 * put the opposite corner at (40, 60).
 */
#include "level/build/placeholder_runner.h"

#include <utility>

namespace freerun {

PlaceholderQuadRunner::PlaceholderQuadRunner(RunnerType type, std::string element, std::string name, float x,
                                             float y, float width, float height, int quadType, pugi::xml_node node)
    : QuadRunner({x, y, 0}, {x + width, y, 0}, {x + width, y + height, 0}, {x, y + height, 0}, false, quadType,
                 std::move(name)),
      Element(std::move(element)),
      Node(node) {
  TypeClass = type;
}

}  // namespace freerun
