/*
 * Resolves the player's selection to catalogue entries and to text for the screens. The selection
 * is an index held in RuntimeInfo, which is checked against the catalogue before use; failed
 * lookups give null or an empty list, so callers must handle both.
 */
#include "ui/screens/current_story.h"

#include <algorithm>

#include "engine/log.h"
#include "shell/catalogue/location_info.h"
#include "shell/catalogue/store_manager.h"
#include "shell/save/user_data_manager.h"

namespace freerun::ui {

const StoryInfo* CurrentStory() {
  if (!UserDataManager::IsInited()) {
    engine::Log::Error("The current story: there is no save");
    return nullptr;
  }
  const RuntimeInfo& runtime = UserDataManager::RuntimeInfo();
  const LocationInfo* location = UserDataManager::Instance()->CurrentBalanceLocation();
  const std::vector<StoryInfo>* stories = location ? location->Stories(runtime.StoryType) : nullptr;
  // Valid indices run from 0 to size - 1: with 5 stories, 4 is accepted and 5 is logged and
  // refused.
  if (!stories || runtime.CurrentStory < 0 || runtime.CurrentStory >= static_cast<int>(stories->size())) {
    engine::Log::Error("The current story: the catalogue has no story " + std::to_string(runtime.CurrentStory) +
                       " of the selected location and kind");
    return nullptr;
  }
  // Points into the catalogue's own vector, so it must not be kept across a change to that vector.
  return &(*stories)[static_cast<std::size_t>(runtime.CurrentStory)];
}

std::vector<const Item*> StoryTricks(const StoryInfo& story) {
  std::vector<const Item*> tricks;
  if (!StoreManager::IsInited()) return tricks;
  // Walking the store gives the tricks in store order, not the story's; ids unknown to the store
  // drop out, and an id repeated in the story does not repeat the item.
  for (const Item& item : StoreManager::Instance()->GetItems(StoreItemType::Tricks)) {
    if (std::find(story.TrickIds.begin(), story.TrickIds.end(), item.Id) != story.TrickIds.end()) tricks.push_back(&item);
  }
  return tricks;
}

std::string LocationName(LocationType location) {
  for (const EnumName<LocationType>& entry : EnumNames<LocationType>::values) {
    if (entry.value == location) return std::string(entry.name);
  }
  // A value without a name entry is written as its number, so the label is never empty for it.
  return std::to_string(static_cast<int>(location));
}

std::string CurrentStoryLabel() {
  const RuntimeInfo& runtime = UserDataManager::RuntimeInfo();
  // The index is zero-based and written as it is, so the first story's label ends in "-0".
  return LocationName(runtime.CurentLocationType) + "-" + std::to_string(runtime.CurrentStory);
}

}  // namespace freerun::ui
