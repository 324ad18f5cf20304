/*
 * Turns a position and a size into the four corners of a QuadRunner, which supplies all placement
 * and collision behaviour.
 */
#include "level/runtime/platform_runner.h"

#include <utility>

#include "foundation/util/debug_utils.h"

namespace freerun {

PlatformRunner::PlatformRunner(std::string name, float x, float y, float width, float height, bool sticky)
    : QuadRunner(Vector3d(x, y), Vector3d(x + width, y), Vector3d(x + width, y + height), Vector3d(x, y + height),
                 sticky, 0, std::move(name)) {}

// Reads the current rectangle, not the constructor's values, so the text follows a platform that
// has moved.
std::string PlatformRunner::ToString() const {
  return "[platform:(x=" + DebugUtils::ToText(rectangle.MinX()) + ",y=" + DebugUtils::ToText(rectangle.MinY()) +
         "w=" + DebugUtils::ToText(rectangle.Size.Width) + "h=" + DebugUtils::ToText(rectangle.Size.Height) + ")]";
}

}  // namespace freerun
