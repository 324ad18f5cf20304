#pragma once
// The records of the location and story catalogue: locations per mode with their story groups, stories with
// their tricks and reward template, and the unlock rules of both.

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "level/build/current_track_info.h"

namespace freerun {

enum class LocationModeType { Classic = 0, Hunter = 1 };

// A location in one mode.
struct LocationLocator {
  LocationType locationType = LocationType::Downtown;
  LocationModeType locationModeType = LocationModeType::Classic;
};

// Stars that open an item: those of one story, of one location in one mode, or of all tracks.
struct StarsLocationUnlockInfo {
  int Stars = 0;
  // The story whose stars count; empty when they are not those of one story.
  std::string StoryId;
  std::optional<LocationLocator> Locator;
};

struct UnlockInfo {
  std::optional<StarsLocationUnlockInfo> StarsLocation;
  // Coins.
  int Price = 0;
};

struct StoryInfo {
  // The story id, e.g. "DOWNTOWN_STORY_01".
  std::string Name;
  StoryType Type = StoryType::Story;
  // Store trick ids, in file order.
  std::vector<std::string> TrickIds;
  // Nothing: free.
  std::optional<UnlockInfo> Unlock;
  // A reward template name.
  std::string RewardTemplate;
};

class LocationInfo {
 public:
  // The location id of the file, e.g. "DOWNTOWN" or "DOWNTOWN_HUNTER".
  std::string Name;
  // The same as Name.
  std::string IconId;
  std::optional<UnlockInfo> Unlock;
  LocationModeType ModeType = LocationModeType::Classic;
  LocationType Type = LocationType::Downtown;
  // The location's UnlockPrice is at least 1 (the interface decides locks by Unlock instead).
  bool IsLocked = false;

  // Adds a group; false when the location has a group of that type already.
  bool AddStories(StoryType type, std::vector<StoryInfo> stories);
  // The group of that type, or nothing when the location has none.
  const std::vector<StoryInfo>* Stories(StoryType type) const;
  // Every story, group after group in file order.
  std::vector<const StoryInfo*> CurrentStoryInfos() const;
  // The groups in file order.
  const std::vector<std::pair<StoryType, std::vector<StoryInfo>>>& Groups() const { return groups_; }

 private:
  std::vector<std::pair<StoryType, std::vector<StoryInfo>>> groups_;
};

}  // namespace freerun
