// The level build's bounds on what the figures' contacts walk: the grid cells all quads cover together, the
// pairs of a figure and a trigger zone, and the pairs of a figure and an area. A level at each bound builds;
// one past it is refused with one content error naming its file and what takes the room: the quads that cover
// the most cells, or the element that passed the bound on pairs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_test_support.h"

namespace freerun {
namespace {

using engine::LogCapture;
using testing::LevelBuildTest;

std::string Repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// A zone of 326 x 201 = 65,526 cells, within the bound on one quad.
const std::string kWideZone = R"(<Trigger Name="wide" X="-400" Y="-20000" Width="65000" Height="40000"/>)";
const std::string kSmallZone = R"(<Trigger Name="small" Width="10" Height="10"/>)";
// A zone of 512 x 128 = 65,536 cells, the most one quad may cover.
const std::string kWidestZone = R"(<Trigger Name="widest" X="-400" Y="-12800" Width="102399" Height="25599"/>)";
const std::string kSmallArea = R"(<Area Type="Plain" Name="small" Width="10" Height="10"/>)";

// `count` bots, each a figure.
std::string Figures(int count) {
  std::string entries;
  for (int i = 0; i < count; ++i) entries += "<Bot Name=\"Bot" + std::to_string(i) + "\"/>";
  return "<Models>" + entries + "</Models>";
}

TEST_F(LevelBuildTest, QuadsCoveringTooManyGridCellsTogetherOrTooManyFigureZoneOrAreaPairsRefuseTheLevel) {
  const struct {
    const char* what;
    std::string level;
    // Empty: the level builds; else texts the one logged error contains.
    std::vector<std::string> refusal;
    // Texts it does not contain.
    std::vector<std::string> unnamed = {};
  } cases[] = {
      // 16 x 65,526 cells: 1,048,416, within 1,048,576.
      {"sixteen zones of 65,526 cells", OneObject(Repeat(kWideZone, 16)), {}},
      {"seventeen zones of 65,526 cells", OneObject(Repeat(kWideZone, 17)),
       {"Level build failed: Content error in file \"inline.xml\": the level's platforms, trapezoids, trigger zones "
        "and areas cover more than 1048576 cells of the level's grid together",
        "the quads that cover the most: element \"Root/Track/Object/Content/Trigger[1]\" in file \"inline.xml\" "
        "(65526 cells), element \"Root/Track/Object/Content/Trigger[2]\" in file \"inline.xml\" (65526 cells), "
        "element \"Root/Track/Object/Content/Trigger[3]\" in file \"inline.xml\" (65526 cells)"}},
      // The sum passes at a zone of 150 cells, after a zone of 65,536 (512 x 128) and 15 of 65,526: the
      // refusal names those that take the room, the largest first, not the zone at which it passed.
      {"a small zone after the large ones",
       OneObject(kSmallZone + Repeat(kWideZone, 15) + kWidestZone +
                 R"(<Trigger Name="last" Width="2999" Height="1999"/>)"),
       {"the quads that cover the most: element \"Root/Track/Object/Content/Trigger[17]\" in file \"inline.xml\" "
        "(65536 cells), element \"Root/Track/Object/Content/Trigger[2]\" in file \"inline.xml\" (65526 cells), "
        "element \"Root/Track/Object/Content/Trigger[3]\" in file \"inline.xml\" (65526 cells)"},
       {"Trigger[18]", "Trigger[1]\""}},
      {"four figures among 1,024 zones", OneObject(Repeat(kSmallZone, 1024), Figures(4)), {}},
      {"five figures among 819 zones", OneObject(Repeat(kSmallZone, 819), Figures(5)), {}},
      {"five figures among 820 zones", OneObject(Repeat(kSmallZone, 820), Figures(5)),
       {"in file \"inline.xml\", element \"Root/Track/Object/Content/Trigger[820]\"",
        "the level's 5 figures and its trigger zones make more than 4096 pairs of a figure and a zone",
        "with 5 figures it may hold 819 zones"}},
      {"64 figures among 64 zones", OneObject(Repeat(kSmallZone, 64), Figures(64)), {}},
      {"64 figures among 65 zones", OneObject(Repeat(kSmallZone, 65), Figures(64)),
       {"element \"Root/Track/Object/Content/Trigger[65]\"", "it may hold 64 zones"}},
      {"a thousand zones and no figure", OneObject(Repeat(kSmallZone, 1000)), {}},
      {"one figure among 4,097 zones", OneObject(Repeat(kSmallZone, 4097), Figures(1)),
       {"the level's 1 figure and its trigger zones make more than 4096 pairs of a figure and a zone",
        "with 1 figure it may hold 4096 zones"},
       {"1 figures"}},
      {"one figure among 4,096 areas", OneObject(Repeat(kSmallArea, 4096), Figures(1)), {}},
      {"one figure among 4,097 areas", OneObject(Repeat(kSmallArea, 4097), Figures(1)),
       {"the level's 1 figure and its areas make more than 4096 pairs of a figure and an area",
        "with 1 figure it may hold 4096 areas"},
       {"1 figures"}},
      {"four figures among 1,024 areas", OneObject(Repeat(kSmallArea, 1024), Figures(4)), {}},
      {"four figures among 1,025 areas", OneObject(Repeat(kSmallArea, 1025), Figures(4)),
       {"in file \"inline.xml\", element \"Root/Track/Object/Content/Area[1025]\"",
        "the level's 4 figures and its areas make more than 4096 pairs of a figure and an area",
        "with 4 figures it may hold 1024 areas"}},
      {"64 figures among 64 areas and 64 zones",
       OneObject(Repeat(kSmallArea, 64) + Repeat(kSmallZone, 64), Figures(64)), {}},
      {"64 figures among 65 areas", OneObject(Repeat(kSmallArea, 65), Figures(64)),
       {"element \"Root/Track/Object/Content/Area[65]\"", "it may hold 64 areas"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    const bool built = BuildText(c.level) != nullptr;
    if (c.refusal.empty()) {
      EXPECT_TRUE(built);
      EXPECT_EQ(log.Errors(), 0);
      continue;
    }
    EXPECT_FALSE(built);
    ASSERT_EQ(log.Errors(), 1);
    for (const std::string& text : c.refusal) EXPECT_TRUE(log.Contains(text)) << text;
    for (const std::string& text : c.unnamed) EXPECT_FALSE(log.Contains(text)) << text;
  }
}

}  // namespace
}  // namespace freerun
