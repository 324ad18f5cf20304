/*
 * Remembers the last story index per location, mode and story group in nested maps. The three
 * current selections form the key, so callers set them before they read or store an index.
 */
#include "shell/runtime_info.h"

namespace freerun {

int RuntimeInfo::GetLastIndex() const {
  const auto byLocation = LastSelectedStories.find(CurentLocationType);
  if (byLocation == LastSelectedStories.end()) return 0;
  const auto byMode = byLocation->second.find(LocationModeType);
  if (byMode == byLocation->second.end()) return 0;
  const auto byStory = byMode->second.find(StoryType);
  return byStory == byMode->second.end() ? 0 : byStory->second;
}

void RuntimeInfo::SetLastIndex(int index) { LastSelectedStories[CurentLocationType][LocationModeType][StoryType] = index; }

}  // namespace freerun
