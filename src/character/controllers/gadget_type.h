#pragma once
// The gadgets a figure can use.

namespace freerun {

enum class GadgetType { KillBot = 0 };

}  // namespace freerun
