// The level result (run time, collected against the level's totals) and the chosen level file's name.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "build_test_support.h"
#include "level/build/current_track_info.h"
#include "level/build/level_result.h"

namespace freerun {
namespace {

using testing::LevelBuildTest;

TEST_F(LevelBuildTest, TheResultHoldsTheLevelsTotals) {
  // Bonus items (Type 0) count with their scores, coins (other types) not at all; trick areas count with
  // their scores, other areas (a lower-case "trick" too) not at all.
  auto sets = BuildText(OneObject(R"(
    <Item Type="0" Score="10"/><Item Type="0" Score="5"/><Item Type="2" Score="3"/>
    <Area Type="Trick" Name="flip" Score="7" ItemName="TRICK_FLIP"/>
    <Area Type="trick" Name="fake" Score="100"/><Area Type="Help" Name="help" Key="Up"/>)"));
  ASSERT_NE(sets, nullptr);
  const LevelResult result(*sets, {12, 1, 1}, 60);
  EXPECT_EQ(result.pointsMax, 22);
  EXPECT_EQ(result.bonusMax, 2);
  EXPECT_EQ(result.trickMax, 1);
  EXPECT_EQ(result.pointsCollected, 12);
  EXPECT_EQ(result.bonusCollected, 1);
  EXPECT_EQ(result.trickCollected, 1);
  EXPECT_EQ(result.timeSpan, std::chrono::seconds(1));
}

TEST(LevelResult, RunTimeIsRoundedToWholeMilliseconds) {
  struct Case {
    std::uint32_t frames;
    long long milliseconds;
  };
  // 1 frame is 16.67 ms (up to 17); 3 frames 49.999998 ms (up to 50); 100 frames 1666.67 ms.
  for (const Case& c : {Case{0, 0}, Case{1, 17}, Case{3, 50}, Case{100, 1667}, Case{216000, 3600000}}) {
    SCOPED_TRACE(c.frames);
    EXPECT_EQ(std::chrono::duration_cast<std::chrono::milliseconds>(LevelResult::RunTime(c.frames)).count(),
              c.milliseconds);
    EXPECT_EQ(LevelResult::RunTime(c.frames).count() % 10000, 0);
  }
}

TEST(CurrentTrackInfo, LevelFileNames) {
  struct Case {
    LocationType location;
    StoryType story;
    int index;
    std::string name;
  };
  const Case cases[] = {
      {LocationType::Downtown, StoryType::Story, 0, "DOWNTOWN_STORY_01.xml"},
      {LocationType::Construction, StoryType::Bonus, 1, "CONSTRUCTION_BONUS_02.xml"},
      {LocationType::Techpark, StoryType::Story, 9, "TECHPARK_STORY_10.xml"},
      {LocationType::Downtown, StoryType::Bonus, 99, "DOWNTOWN_BONUS_100.xml"},
  };
  for (const Case& c : cases) EXPECT_EQ(CurrentTrackInfo::LevelFileName(c.location, c.story, c.index), c.name);
}

TEST(CurrentTrackInfo, AnUnknownLocationHasNoFile) {
  engine::LogCapture log;
  EXPECT_EQ(CurrentTrackInfo::LevelFileName(static_cast<LocationType>(7), StoryType::Story, 0), std::nullopt);
  EXPECT_EQ(log.Errors(), 1);
}

TEST(CurrentTrackInfo, TheInstanceKeepsTheChosenFile) {
  CurrentTrackInfo::Current().LocationFile = "TECHPARK_BONUS_03.xml";
  EXPECT_EQ(CurrentTrackInfo::Current().LocationFile, "TECHPARK_BONUS_03.xml");
  EXPECT_EQ(&CurrentTrackInfo::Current(), &CurrentTrackInfo::Current());
}

}  // namespace
}  // namespace freerun
