/*
 * Keeps a location's story groups in a vector, in the order they were added, and searches it
 * linearly by type.
 */
#include "shell/catalogue/location_info.h"

namespace freerun {

bool LocationInfo::AddStories(StoryType type, std::vector<StoryInfo> stories) {
  if (Stories(type)) return false;
  groups_.emplace_back(type, std::move(stories));
  return true;
}

const std::vector<StoryInfo>* LocationInfo::Stories(StoryType type) const {
  for (const auto& [groupType, stories] : groups_) {
    if (groupType == type) return &stories;
  }
  return nullptr;
}

std::vector<const StoryInfo*> LocationInfo::CurrentStoryInfos() const {
  std::vector<const StoryInfo*> all;
  for (const auto& group : groups_) {
    // These pointers lead into groups_, so they hold only while this object lives and no group is
    // added.
    for (const StoryInfo& story : group.second) all.push_back(&story);
  }
  return all;
}

}  // namespace freerun
