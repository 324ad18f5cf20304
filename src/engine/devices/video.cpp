/*
 * Gives each video result a fixed lower-case name; a value outside the enumeration falls past the
 * switch to "unknown".
 */
#include "engine/devices/video.h"

namespace freerun::engine {

const char* VideoResultName(VideoResult result) {
  switch (result) {
    case VideoResult::Finished: return "finished";
    case VideoResult::Stopped: return "stopped";
    case VideoResult::Failed: return "failed";
    case VideoResult::TimedOut: return "timed out";
  }
  return "unknown";
}

}  // namespace freerun::engine
