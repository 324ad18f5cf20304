// The game's first downtown level, built from the content root in both modes: it builds cleanly, the player
// starts standing on a roof, the lane is the one content-src/levels/README.md describes, the shared pieces
// of the build and object files are reused and overridden as intended, and the areas name what the moves
// offer.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../engine/engine_fixture.h"
#include "character/animation/animation_library.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "level/build/sets.h"
#include "level/build/spawn_runner.h"
#include "character/animation/animation_info.h"
#include "character/animation/animations.h"
#include "character/animation/animation_reaction.h"
#include "level/build/animation_runner.h"
#include "level/build/particle_runner.h"
#include "level/build/visual_runner.h"
#include "level/runtime/item_runner.h"
#include "level/runtime/item_view.h"
#include "level/runtime/platform_runner.h"
#include "level/runtime/trapezoid_runner.h"
#include "level/runtime/trick_area_runner.h"
#include "level/runtime/trick_view.h"
#include "level/runtime/tutorial_area_runner.h"

namespace freerun {
namespace {

using engine::LogCapture;

constexpr const char* kLevel = "DOWNTOWN_STORY_01.xml";
constexpr const char* kCity = "DOWNTOWN_CITY.xml";
constexpr const char* kObjects = "DOWNTOWN_OBJECTS.xml";
// The spawn puts the pelvis this far above the feet.
constexpr double kPivotHeight = 94.24;
// How far a running jump carries at its take-off height.
constexpr double kJumpReach = 280;

// A stretch of the running lane: the top edge of a platform or trapezoid.
struct Stretch {
  double left, right, topLeft, topRight;
};

struct Gap {
  double left, width;
};

// Every platform and trapezoid of the level, left to right.
std::vector<Stretch> Lane(const Sets& sets) {
  std::vector<Stretch> lane;
  for (const QuadRunner* quad : sets.Quads) {
    lane.push_back({quad->Point1.X, quad->Point2.X, quad->Point1.Y, quad->Point2.Y});
  }
  std::sort(lane.begin(), lane.end(), [](const Stretch& a, const Stretch& b) { return a.left < b.left; });
  return lane;
}

std::vector<Gap> Gaps(const std::vector<Stretch>& lane) {
  std::vector<Gap> gaps;
  for (size_t i = 1; i < lane.size(); ++i) {
    if (lane[i].left > lane[i - 1].right) gaps.push_back({lane[i - 1].right, lane[i].left - lane[i - 1].right});
  }
  return gaps;
}

// Every object of the tree, parents before children.
void Walk(const ObjectRunner& object, const std::function<void(const ObjectRunner&)>& visit) {
  visit(object);
  for (const auto& child : object.Childs) Walk(*child, visit);
}

std::vector<const ObjectRunner*> ObjectsNamed(const Sets& sets, const std::string& name) {
  std::vector<const ObjectRunner*> found;
  for (const auto& top : sets.Objects) {
    Walk(*top, [&](const ObjectRunner& object) {
      if (object.Name == name) found.push_back(&object);
    });
  }
  return found;
}

const ObjectRunner& TopLevelOf(const ObjectRunner& object) {
  const ObjectRunner* top = &object;
  while (top->Parent) top = top->Parent;
  return *top;
}

class DowntownLevelTest : public engine::testing::EngineTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    savedRoot_ = ResourceManager::Root();
    ResourceManager::SetRoot(FREERUN_CONTENT_DIR);
    ASSERT_TRUE(library_.Loader().Init());
    LevelBuildOptions options;
    options.hunterMode = GetParam();
    sets_ = Sets::Load(kLevel, options);
    errors_ = log_.Errors();
    warnings_ = log_.Warnings();
    ASSERT_NE(sets_, nullptr);
  }
  void TearDown() override {
    sets_.reset();
    ResourceManager::SetRoot(savedRoot_);
    EngineTest::TearDown();
  }

  const Sets& sets() const { return *sets_; }

  LogCapture log_;
  int errors_ = 0;
  int warnings_ = 0;

 private:
  std::filesystem::path savedRoot_;
  AnimationLibrary library_;
  std::unique_ptr<Sets> sets_;
};

TEST_P(DowntownLevelTest, BuildsCleanlyFromItsOwnFiles) {
  // Every picture, animation, particle and item or trick view finds its atlas in the pack.
  for (const engine::LogRecord& record : log_.Records()) {
    EXPECT_NE(record.level, engine::LogLevel::Error) << record.text;
  }
  EXPECT_EQ(errors_, 0);
  EXPECT_EQ(warnings_, 0);
  // The object file is named by the level and by the build file, and loaded once.
  EXPECT_EQ(sets().LoadedFiles(), (std::vector<std::string>{kCity, kObjects}));
  EXPECT_EQ(sets().Music(), "music_dinamic");
  EXPECT_EQ(sets().TotalCoins, 10);

  // A sky and a skyline behind the layer of factor 1, where the figures live.
  std::vector<float> factors;
  for (const auto& [factor, container] : sets().Containers()) factors.push_back(factor);
  EXPECT_EQ(factors, (std::vector<float>{0.2f, 0.5f, 1.0f}));
  for (const Runner* image : sets().Visuals) EXPECT_FALSE(image->Name.empty()) << "an image without a texture";
}

TEST_P(DowntownLevelTest, ThePlayerStartsStandingOnTheFirstRoof) {
  // The player, then the mode's bot: a hunter that catches the runner in Classic mode, the target the runner
  // catches in Hunter mode.
  ASSERT_EQ(sets().UserData().size(), 2u);
  const UserData& player = sets().UserData()[0];
  EXPECT_TRUE(player.IsSelf);
  EXPECT_EQ(player.Name, "Runner");
  EXPECT_EQ(player.Skins, (std::vector<std::string>{"0", "1.xml"}));
  const UserData& bot = sets().UserData()[1];
  EXPECT_FALSE(bot.IsSelf);
  EXPECT_EQ(bot.Name, GetParam() ? "Target" : "Hunter");
  EXPECT_EQ((GetParam() ? player : bot).Murders, (std::vector<std::string>{GetParam() ? "Target" : "Runner"}));

  const auto spawn = std::find_if(sets().Spawns.begin(), sets().Spawns.end(),
                                  [&](const SpawnRunner* s) { return s->Name == player.BirthSpawn; });
  ASSERT_NE(spawn, sets().Spawns.end()) << "no spawn named " << player.BirthSpawn;
  const SpawnRunner& start = **spawn;
  ASSERT_NE(start.Reaction, nullptr);
  EXPECT_EQ(start.Reaction->Name, "JumpOff");
  EXPECT_EQ(start.Reaction->FirstFrame, 0);
  ASSERT_NE(start.ParentElements, nullptr);
  EXPECT_EQ(TopLevelOf(*start.ParentElements->ParentObject()).Factor, 1.0f);

  // The pelvis at the rest pose's height above the roof under it: neither sunk in nor running in the air.
  const double x = start.Position().X;
  const double y = start.Position().Y;
  const auto lane = Lane(sets());
  const auto under = std::find_if(lane.begin(), lane.end(), [&](const Stretch& s) { return s.left < x && x < s.right; });
  ASSERT_NE(under, lane.end()) << "the spawn stands over no roof";
  EXPECT_EQ(under, lane.begin()) << "the spawn is not on the first roof";
  EXPECT_NEAR(under->topLeft - y, kPivotHeight, 0.01);

  ASSERT_EQ(sets().Cameras.size(), 1u);
  EXPECT_NEAR(sets().Cameras[0]->Position().X, x, 1);
}

TEST_P(DowntownLevelTest, TheLaneHasTheDocumentedRoofsAndGaps) {
  EXPECT_EQ(sets().Platforms.size(), 8u);
  ASSERT_EQ(sets().Trapezoids.size(), 1u);
  const TrapezoidRunner& ramp = *sets().Trapezoids[0];
  EXPECT_EQ(ramp.Point1.X, 3070);
  EXPECT_EQ(ramp.Point1.Y, 500);
  EXPECT_EQ(ramp.Point2.X, 3370);
  EXPECT_EQ(ramp.Point2.Y, 560);

  const auto lane = Lane(sets());
  const auto gaps = Gaps(lane);
  struct Expected {
    double left, width;
  };
  const Expected expected[] = {{1000, 120}, {1720, 150}, {3970, 160}, {4730, 170}, {5300, 150}};
  ASSERT_EQ(gaps.size(), std::size(expected));
  for (size_t i = 0; i < gaps.size(); ++i) {
    EXPECT_EQ(gaps[i].left, expected[i].left) << "gap " << i + 1;
    EXPECT_EQ(gaps[i].width, expected[i].width) << "gap " << i + 1;
    EXPECT_LT(gaps[i].width, kJumpReach - 100) << "gap " << i + 1 << " is not forgiving";
  }
  EXPECT_EQ(lane.back().right, 6250);

  // A runner given no keys must reach the first gap: flat roof all the way from the spawn to it.
  const double spawnX = sets().Spawns[0]->Position().X;
  const double spawnTop = sets().Spawns[0]->Position().Y + kPivotHeight;
  for (const Stretch& s : lane) {
    if (s.right <= spawnX || s.left >= gaps[0].left) continue;
    EXPECT_NEAR(s.topLeft, spawnTop, 0.01) << "a step at x " << s.left << " before the first gap";
    EXPECT_NEAR(s.topRight, spawnTop, 0.01) << "a step at x " << s.left << " before the first gap";
  }
}

TEST_P(DowntownLevelTest, SharedPiecesAreReusedNestedAndOverriddenByTheCity) {
  const std::map<std::string, size_t> uses = {
      {"Rooftop600", 4}, {"RoofVent", 6}, {"CoinRow", 7}, {"BonusStar", 3}, {"WaterTower", 2},
      {"SkylineFar", 5}, {"MidTower", 9}, {"Ferry", 1}};
  for (const auto& [name, count] : uses) EXPECT_EQ(ObjectsNamed(sets(), name).size(), count) << name;

  // Each standard rooftop brings its own platform, coin row and vent, placed from the instance's position.
  for (const ObjectRunner* roof : ObjectsNamed(sets(), "Rooftop600")) {
    ASSERT_EQ(roof->Element().Platforms.size(), 1u);
    EXPECT_EQ(roof->Element().Platforms[0]->Point1.X, roof->Position.X);
    EXPECT_EQ(roof->Element().Platforms[0]->Point1.Y, roof->Position.Y);
    std::vector<std::string> children;
    for (const auto& child : roof->Childs) children.push_back(child->Name);
    EXPECT_EQ(children, (std::vector<std::string>{"CoinRow", "RoofVent"}));
  }

  // RoofVent is defined in both files; the build file's wins everywhere, nested in either file's pieces.
  for (const ObjectRunner* vent : ObjectsNamed(sets(), "RoofVent")) {
    ASSERT_EQ(vent->Element().Visuals.size(), 1u);
    EXPECT_EQ(vent->Element().Visuals[0]->Name, "downtown_roof_vent") << "under " << vent->Parent->Name;
  }

  // Bonus items and coin spots from the shared pieces and the level's own arcs; the trick's points count too.
  EXPECT_EQ(sets().totalBonus(), 3);
  EXPECT_EQ(sets().totalTricks(), 1);
  EXPECT_EQ(sets().totalPoints(), 3 * 100 + 50);
  const int coinSpots = static_cast<int>(sets().Items.size()) - sets().totalBonus();
  EXPECT_EQ(coinSpots, 39);
  EXPECT_GE(coinSpots, sets().TotalCoins) << "fewer spots than coins to place";
}

// The trick area is named as the trick's reaction in the moves file, so Up inside it can give the trick; the
// tutorial area waits for the key that jumps.
TEST_P(DowntownLevelTest, TheAreasNameTheTrickAndTheKeyTheMovesOffer) {
  const TrickAreaRunner* trick = nullptr;
  const TutorialAreaRunner* tutorial = nullptr;
  for (const AreaRunner* area : sets().Areas) {
    if (area->IsTrick()) trick = static_cast<const TrickAreaRunner*>(area);
    if (area->IsHelp()) tutorial = static_cast<const TutorialAreaRunner*>(area);
  }
  ASSERT_NE(trick, nullptr);
  ASSERT_NE(tutorial, nullptr);
  EXPECT_EQ(trick->itemName, "TRICK_JUMPTUMBLE");
  EXPECT_EQ(tutorial->Key.Key(), Key::Up);

  const AnimationInfo* run = Animations::Animation().Find("Run");
  ASSERT_NE(run, nullptr);
  std::vector<std::string> upReactions;
  for (const auto& interval : run->Intervals) {
    for (const auto& event : interval.KeyEvents) {
      for (const AnimationReaction* reaction : event.Reaction()) {
        if (reaction->TriggerName == trick->Name) upReactions.push_back(reaction->Name);
      }
    }
  }
  ASSERT_EQ(upReactions.size(), 1u) << "no reaction of the run names the trick area " << trick->Name;
  const AnimationInfo* move = Animations::Animation().Find(upReactions[0]);
  ASSERT_NE(move, nullptr);
  EXPECT_GT(move->Id, 0) << upReactions[0] << " is no trick";
}

INSTANTIATE_TEST_SUITE_P(BothModes, DowntownLevelTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Hunter" : "Classic"; });

}  // namespace
}  // namespace freerun
