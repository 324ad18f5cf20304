#pragma once
// What a detector did: entered a platform (On) or left one (Off). An event of type None reacts to either.

namespace freerun {

enum class DetectorEventType { None = 0, On = 1, Off = 2 };

}  // namespace freerun
