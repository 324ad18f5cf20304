#pragma once
// What the scripts of one level may hold at load, counted over the whole level (trigger_limits::kLevelZones
// and kLevelScriptElements): whatever makes the level's zones counts each zone as it is made, and each zone's
// reader counts every element it reads into the same budget, so neither object files, definition instances
// nor templates can multiply a small file into more. Lives as long as the level's build.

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
  // One more element read by some zone's script; false once the level's scripts have read more than
  // kLevelScriptElements.
  bool CountElement() { return ++elements_ <= trigger_limits::kLevelScriptElements; }

  int Zones() const { return zones_; }
  int Elements() const { return elements_; }

 private:
  int zones_ = 0;
  int elements_ = 0;
};

}  // namespace freerun
