#pragma once
// The story the player selected, as the pre-game and pause screens show it: its catalogue entry, its tricks
// in the store's order, and the words of the screens' captions.

#include <string>
#include <vector>

#include "level/build/current_track_info.h"

namespace freerun {
struct Item;
struct StoryInfo;
}  // namespace freerun

namespace freerun::ui {

// Entry RuntimeInfo.CurrentStory of the current story type's list of the current location in the current
// mode; none (logged) when the catalogue or the save is missing or the index is outside the list.
const StoryInfo* CurrentStory();
// The store's tricks whose ids the story lists, in the store catalogue's order.
std::vector<const Item*> StoryTricks(const StoryInfo& story);
// The enumeration value's name: "Downtown", "Construction", "Techpark".
std::string LocationName(LocationType location);
// The location's name and the zero-based story index: "Downtown-0".
std::string CurrentStoryLabel();

}  // namespace freerun::ui
