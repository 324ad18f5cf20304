#pragma once
// The level file the next level scene builds, and how its name follows from the selected location and
// story. Location and story kinds live here, below the shell that selects them, because the file name
// depends on them.

#include <optional>
#include <string>

#include "foundation/xml/enum_names.h"

namespace freerun {

enum class LocationType { Downtown = 0, Construction = 1, Techpark = 2 };
FREERUN_ENUM_NAMES(LocationType, {"Downtown", LocationType::Downtown},
                   {"Construction", LocationType::Construction}, {"Techpark", LocationType::Techpark});

enum class StoryType { Story = 0, Bonus = 1 };
FREERUN_ENUM_NAMES(StoryType, {"Story", StoryType::Story}, {"Bonus", StoryType::Bonus});

class CurrentTrackInfo {
 public:
  // The one instance, made on first use and kept for the life of the program.
  static CurrentTrackInfo& Current();

  // "DOWNTOWN_STORY_01.xml": location, story type, the story index + 1 with at least two digits. Both modes
  // share one file. Nothing, with a logged error, for a location type that has no file name or a negative
  // index.
  static std::optional<std::string> LevelFileName(LocationType location, StoryType story, int storyIndex);

  // The level file name inside "LevelXmls".
  std::string LocationFile;
};

}  // namespace freerun
