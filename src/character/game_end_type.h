#pragma once
// How a figure's run ended; counted in its run statistics.

namespace freerun {

enum class GameEndType { GE_DEATH, GE_LOSS, GE_ARREST, GE_MURDER };

}  // namespace freerun
