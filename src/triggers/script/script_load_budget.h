#pragma once
// What the scripts of one level may hold at load, counted over the whole level: whatever makes the level's
// zones counts each zone as it is made (kLevelZones), and each zone's reader counts into the same budget
// every element it reads or skips and every value an expression or function is made of
// (kLevelScriptElements), and every byte of text the scripts keep, in every copy (kLevelTextBytes). So
// neither object files, definition instances nor templates can multiply a small file into more. Lives as
// long as the level's build.

#include <cstddef>
#include <string>

#include "foundation/content_error.h"
#include "triggers/trigger_limits.h"

namespace freerun {

class ScriptLoadBudget {
 public:
  // One more zone of the level; a ContentError past kLevelZones.
  void CountZone() {
    if (++zones_ > trigger_limits::kLevelZones) {
      throw ContentError("the level holds more than " + std::to_string(trigger_limits::kLevelZones) +
                         " trigger zones (object files and definition instances expanded)");
    }
  }
  // `count` more elements or values read by some zone's script; false once the level's scripts have read
  // more than kLevelScriptElements.
  bool CountElements(int count = 1) {
    elements_ += count;
    return elements_ <= trigger_limits::kLevelScriptElements;
  }
  // `bytes` more bytes of text some zone's script keeps; false once the level's scripts keep more than
  // kLevelTextBytes.
  bool CountText(std::size_t bytes) {
    textBytes_ += bytes;
    return textBytes_ <= static_cast<std::size_t>(trigger_limits::kLevelTextBytes);
  }

  int Zones() const { return zones_; }
  long long Elements() const { return elements_; }
  std::size_t TextBytes() const { return textBytes_; }

 private:
  int zones_ = 0;
  long long elements_ = 0;
  std::size_t textBytes_ = 0;
};

}  // namespace freerun
