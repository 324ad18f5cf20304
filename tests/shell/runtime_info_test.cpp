// The player's selection: the story index remembered per location, mode and story group.

#include <gtest/gtest.h>

#include "shell/runtime_info.h"

namespace freerun {
namespace {

TEST(RuntimeInfoTest, TheLastStoryIndexIsKeptPerLocationModeAndGroup) {
  RuntimeInfo runtime;
  EXPECT_EQ(runtime.GetLastIndex(), 0);
  runtime.CurentLocationType = LocationType::Construction;
  runtime.LocationModeType = LocationModeType::Hunter;
  runtime.StoryType = StoryType::Bonus;
  EXPECT_EQ(runtime.GetLastIndex(), 0);
  runtime.SetLastIndex(4);
  runtime.StoryType = StoryType::Story;
  EXPECT_EQ(runtime.GetLastIndex(), 0);
  runtime.LocationModeType = LocationModeType::Classic;
  runtime.StoryType = StoryType::Bonus;
  EXPECT_EQ(runtime.GetLastIndex(), 0);
  runtime.LocationModeType = LocationModeType::Hunter;
  EXPECT_EQ(runtime.GetLastIndex(), 4);
  runtime.SetLastIndex(2);
  EXPECT_EQ(runtime.GetLastIndex(), 2);
  EXPECT_EQ(runtime.LastSelectedStories.size(), 1u);
  // The mode field and the mode flag are separate.
  EXPECT_FALSE(runtime.IsHunterMode);
}

}  // namespace
}  // namespace freerun
