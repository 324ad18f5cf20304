#pragma once
// What the player selected in the menus during this run of the application: mode, location, story group and
// story, and the last positions of the carousels. Never saved; one instance for the run
// (UserDataManager::RuntimeInfo()).

#include <map>
#include <string>

#include "shell/catalogue/location_info.h"
#include "shell/catalogue/store_manager.h"

namespace freerun {

struct RuntimeInfo {
  // The store item whose purchase the player last opened; nothing reads it.
  std::string CurentItemId;
  freerun::StoreItemType CurentItemType = freerun::StoreItemType::Gadgets;
  freerun::LocationType CurentLocationType = freerun::LocationType::Downtown;
  freerun::StoryType StoryType = freerun::StoryType::Story;
  freerun::LocationModeType LocationModeType = freerun::LocationModeType::Classic;
  // The index of the selected story in its group (the level file takes this index plus one).
  int CurrentStory = 0;
  // The mode as a flag; the running level takes its mode from it. Screens set it together with
  // LocationModeType.
  bool IsHunterMode = false;
  bool IsWin = false;
  int WinStars = 0;
  // The gear and trick carousel items to show when their store pages open.
  int LastSelectedGear = 1;
  int LastSelectedTrick = 0;
  std::map<freerun::LocationType, std::map<freerun::LocationModeType, std::map<freerun::StoryType, int>>>
      LastSelectedStories;

  // The story index last chosen for the current location, mode and story group; 0 when none was.
  int GetLastIndex() const;
  void SetLastIndex(int index);
};

}  // namespace freerun
