/*
 * Formats a width and height as one bracketed line, converting both numbers through
 * DebugUtils::ToText.
 */
#include "foundation/geometry/size.h"

#include "foundation/util/debug_utils.h"

namespace freerun {

std::string Size::ToString() const {
  return "[Size: W=" + DebugUtils::ToText(Width) + ", H=" + DebugUtils::ToText(Height) + "]";
}

}  // namespace freerun
