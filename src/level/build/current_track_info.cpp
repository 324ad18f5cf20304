/*
 * Turns a location, a story type and a zero-based index into a level file name, and holds the one
 * shared object that carries the chosen name. Building a name touches no stored state, so it needs
 * no earlier call.
 */
#include "level/build/current_track_info.h"

#include "engine/log.h"

namespace freerun {

CurrentTrackInfo& CurrentTrackInfo::Current() {
  static CurrentTrackInfo instance;
  return instance;
}

std::optional<std::string> CurrentTrackInfo::LevelFileName(LocationType location, StoryType story, int storyIndex) {
  const char* name = nullptr;
  switch (location) {
    case LocationType::Downtown:
      name = "DOWNTOWN";
      break;
    case LocationType::Construction:
      name = "CONSTRUCTION";
      break;
    case LocationType::Techpark:
      name = "TECHPARK";
      break;
  }
  // Still null when the value was cast from a number outside the enum.
  if (!name) {
    engine::Log::Error("No level file for location type " + std::to_string(static_cast<int>(location)));
    return std::nullopt;
  }
  if (storyIndex < 0) {
    engine::Log::Error("No level file for story index " + std::to_string(storyIndex));
    return std::nullopt;
  }
  // Index 0 gives "01", 9 gives "10" and 99 gives "100".
  std::string number = std::to_string(storyIndex + 1);
  if (number.size() < 2) number.insert(0, "0");
  return std::string(name) + "_" + (story == StoryType::Bonus ? "BONUS" : "STORY") + "_" + number + ".xml";
}

}  // namespace freerun
