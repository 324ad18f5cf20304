// The runner's moves played through the level on small fixture levels (tests/data/moves): the vault over a low
// obstacle, the climb of a ledge, the slide under a bar, the roll after a long drop, the tricks of the trick
// areas, and the obstacle sizes that decide between vault, climb and a fatal wall.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "level/play/recorded_run.h"
#include "play_test_support.h"

namespace freerun {
namespace {

using play_testing::LevelTest;
using play_testing::TestContent;

// The fixtures' roof top (level y is down) and the run's speed.
constexpr double kRoofTop = 600;
constexpr double kRunStep = 7;

// A move the runner started, with its centre of mass then.
struct Started {
  std::string move;
  double x = 0;
  double y = 0;
};

class MovesTest : public LevelTest {
 protected:
  std::string ContentFixture() const override { return "moves"; }

  void Start(const std::string& level) {
    StartLevel(level);
    ASSERT_TRUE(level_->IsBuilt()) << level;
    step_ = 0;
    started_.clear();
    Record();
  }
  ModelHuman& Runner() { return *level_->UserModel(); }
  double ComX() { return Runner().ModelObject()->CenterOfMassNode()->Start->X; }
  double ComY() { return Runner().ModelObject()->CenterOfMassNode()->Start->Y; }

  // Plays `steps` steps, pressing each key of `keys` at its step.
  void Play(int steps, const std::vector<std::pair<int, Key>>& keys = {}) {
    for (int i = 0; i < steps && !level_->IsDeath(); ++i) {
      for (const auto& [at, key] : keys) {
        if (at == step_) level_->KeysVariables(KeyVariables(key));
      }
      Tick();
      ++step_;
      Record();
    }
  }
  // The first start of `move`, or null.
  const Started* First(const std::string& move) const {
    for (const Started& s : started_) {
      if (s.move == move) return &s;
    }
    return nullptr;
  }
  std::string Sequence() const {
    std::string text;
    for (const Started& s : started_) text += s.move + "@" + std::to_string(static_cast<int>(s.x)) + " ";
    return text;
  }

  // A level of the fixture's content made of the spawn, its camera and `platforms`.
  static void WriteLevel(const std::string& name, const std::string& platforms) {
    std::ofstream(TestContent::Root("moves") / "LevelXmls" / name) << R"(<?xml version="1.0" encoding="utf-8"?>
<Root><Sets><Objects FileName="MOVES_PIECES.xml"/></Sets><Coins Value="0"/>
<Models><Player Name="Runner" BirthSpawn="Start" Type="true" Skins="1"/></Models><Music Name="music_dinamic"/>
<Track><Street Factor="1"><Content>
<Spawn Name="Start" X="160" Y="505.76" Animation="JumpOff|0"/><Camera Name="StartCamera" X="160" Y="461"/>
)" << platforms << R"(
</Content></Street></Track></Root>
)";
  }

  int step_ = 0;
  std::vector<Started> started_;

 private:
  void Record() {
    const std::string move(Runner().AnimationName());
    if (started_.empty() || started_.back().move != move) started_.push_back({move, ComX(), ComY()});
  }
};

// Each fixture's obstacle gets its move where the runner meets it, and the runner runs on past it.
TEST_F(MovesTest, EachObstacleGetsItsMoveWhereTheRunnerMeetsItAndTheRunnerRunsOn) {
  struct Case {
    const char* level;
    std::vector<std::pair<int, Key>> keys;
    const char* move;
    // Where the move may start (the centre of mass), and the roof the runner ends on.
    double fromX, toX;
    double endRoof;
  } cases[] = {
      // The low wall at x 1400: vaulted, then a drop of 60 back onto the roof.
      {"MOVES_VAULT.xml", {}, "Vault", 1300, 1400, kRoofTop},
      // The ledge at x 1400, 100 up: climbed.
      {"MOVES_CLIMB.xml", {}, "Climb", 1300, 1400, kRoofTop - 100},
      // The bar from x 1400 to 1600, 100 above the roof: Down in its window slides under it.
      {"MOVES_SLIDE.xml", {{178, Key::Down}}, "Slide", 1200, 1400, kRoofTop},
      // The roof's edge at x 1000 over a yard 250 lower: the landing is a roll.
      {"MOVES_DROP.xml", {}, "Roll", 1000, 1300, kRoofTop + 250},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Start(c.level);
    Play(500, c.keys);
    EXPECT_FALSE(level_->IsDeath()) << Sequence();
    const Started* move = First(c.move);
    ASSERT_NE(move, nullptr) << Sequence();
    EXPECT_GT(move->x, c.fromX) << Sequence();
    EXPECT_LT(move->x, c.toX) << Sequence();
    EXPECT_EQ(started_.back().move, "Run") << Sequence();
    EXPECT_GT(ComX(), 2000) << Sequence();
    // Running again on the expected roof: the centre of mass rides about 95 above the feet.
    EXPECT_NEAR(c.endRoof - ComY(), 95, 15) << Sequence();
    for (const char* never : {"HitWall", "Death"}) EXPECT_EQ(First(never), nullptr) << Sequence();
  }
}

// Down outside the bar's window: too early the runner rises into the bar, too late it runs into it (and
// without a key it climbs onto the bar, a ledge within reach).
TEST_F(MovesTest, TheSlideUnderTheBarHasAWindow) {
  struct Case {
    int down;
    bool dies;
  } cases[] = {{150, true}, {160, false}, {180, false}, {182, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.down);
    Start("MOVES_SLIDE.xml");
    Play(400, {{c.down, Key::Down}});
    EXPECT_EQ(level_->IsDeath(), c.dies) << Sequence();
  }
}

// A slide on open ground, the dive roll trick and a vault leave the runner where the plain run would be, so
// levels timed for the run keep their timing around them.
TEST_F(MovesTest, ASlideOnOpenGroundKeepsTheRunsTiming) {
  Start("MOVES_SLIDE.xml");
  Play(140);
  const double plain = ComX();
  Start("MOVES_SLIDE.xml");
  Play(140, {{40, Key::Down}});
  ASSERT_NE(First("Slide"), nullptr) << Sequence();
  EXPECT_EQ(started_.back().move, "Run") << Sequence();
  // Within a stride the centre of mass sways with the arms and legs; the slide must not gain or lose a step.
  EXPECT_NEAR(ComX(), plain, kRunStep) << Sequence();
}

// Which obstacle is vaulted, climbed or fatal: low and narrow ones are vaulted; anything wider or taller is a
// ledge, climbed when its top is within reach, else a wall that kills. The obstacle stands on the roof at x 1400.
TEST_F(MovesTest, AnObstaclesHeightAndWidthChooseBetweenVaultClimbAndWall) {
  struct Case {
    const char* what;
    double height, width, depth;
    const char* move;
    bool dies;
  } cases[] = {
      {"a kerb 40 high", 40, 40, 40, "Vault", false},
      {"a low wall 60 high", 60, 40, 60, "Vault", false},
      {"a railing 100 high, 60 wide", 100, 60, 100, "Vault", false},
      {"a wall 100 high, 80 wide", 100, 80, 100, "Climb", false},
      {"a block 100 high, 200 wide", 100, 200, 100, "Climb", false},
      {"a block 50 high, 200 wide: too wide to vault, too low to climb", 50, 200, 50, "HitWall", true},
      {"a building 100 higher", 100, 2000, 900, "Climb", false},
      {"a building 150 higher", 150, 2000, 900, "Climb", false},
      {"a building 200 higher", 200, 2000, 900, "HitWall", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "MOVES_OBSTACLE_" + std::to_string(static_cast<int>(c.height)) + "_" +
                             std::to_string(static_cast<int>(c.width)) + ".xml";
    std::ostringstream obstacle;
    obstacle << R"(<Platform ClassName="roof" X="0" Y="600" Width="5000" Height="800"/>)"
             << R"(<Platform ClassName="obstacle" X="1400" Y=")" << kRoofTop - c.height << R"(" Width=")" << c.width
             << R"(" Height=")" << c.depth << R"("/>)";
    WriteLevel(name, obstacle.str());
    Start(name);
    Play(400);
    EXPECT_EQ(level_->IsDeath(), c.dies) << Sequence();
    const Started* move = First(c.move);
    ASSERT_NE(move, nullptr) << Sequence();
    EXPECT_GT(move->x, 1300) << Sequence();
    EXPECT_LT(move->x, 1400) << Sequence();
    if (!c.dies) {
      EXPECT_GT(ComX(), 1700) << Sequence();
      EXPECT_EQ(started_.back().move, "Run") << Sequence();
    }
  }
}

// A landing sees what is ahead as the run does: a low wall met while the knees still take the landing is
// vaulted, not run into.
TEST_F(MovesTest, ALowWallJustPastALandingIsVaulted) {
  WriteLevel("MOVES_LAND_VAULT.xml", R"(<Platform ClassName="roof" X="0" Y="600" Width="1000" Height="800"/>)"
                                     R"(<Platform ClassName="roof" X="1120" Y="600" Width="4000" Height="800"/>)"
                                     R"(<Platform ClassName="obstacle" X="1330" Y="540" Width="40" Height="60"/>)");
  Start("MOVES_LAND_VAULT.xml");
  Play(400, {{120, Key::Up}});
  EXPECT_FALSE(level_->IsDeath()) << Sequence();
  const Started* land = First("Land");
  ASSERT_NE(land, nullptr) << Sequence();
  ASSERT_LT(land + 1, started_.data() + started_.size()) << Sequence();
  EXPECT_EQ(land[1].move, "Vault") << Sequence();
  EXPECT_EQ(started_.back().move, "Run") << Sequence();
}

// Running off a roof's edge onto a lower one: a short drop is a landing, a long one a roll, a longer one death.
TEST_F(MovesTest, TheDropsHeightChoosesBetweenLandingRollAndDeath) {
  struct Case {
    double drop;
    // The move after the fall; a dead figure goes limp, playing no move.
    const char* move;
    bool dies;
  } cases[] = {{100, "Land", false}, {150, "Land", false}, {200, "Roll", false}, {330, "Roll", false},
               {360, "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    const std::string name = "MOVES_DROP_" + std::to_string(static_cast<int>(c.drop)) + ".xml";
    std::ostringstream roofs;
    roofs << R"(<Platform ClassName="roof" X="0" Y="600" Width="1000" Height="800"/>)"
          << R"(<Platform ClassName="yard" X="1000" Y=")" << kRoofTop + c.drop << R"(" Width="3000" Height="400"/>)";
    WriteLevel(name, roofs.str());
    Start(name);
    Play(400);
    EXPECT_EQ(level_->IsDeath(), c.dies) << Sequence();
    const Started* fall = First("Fall");
    ASSERT_NE(fall, nullptr) << Sequence();
    ASSERT_LT(fall + 1, started_.data() + started_.size()) << Sequence();
    EXPECT_EQ(fall[1].move, c.move) << Sequence();
    if (!c.dies) {
      EXPECT_EQ(started_.back().move, "Run") << Sequence();
    }
  }
}

// Up or Down inside a trick area gives its trick when the player owns it (the trick counts), else the plain
// move; the runner lands or rolls out and runs on.
TEST_F(MovesTest, EachTrickAreaGivesItsTrickWhenItIsOwned) {
  struct Case {
    const char* item;
    int keyStep;
    Key key;
    const char* trick;
    const char* plain;
  } cases[] = {
      {"TRICK_SPINNINGVAULT", 115, Key::Up, "SpinningVault", "Jump"},
      {"TRICK_DIVEROLL", 230, Key::Down, "DiveRoll", "Slide"},
      {"TRICK_JUMPTUMBLE", 345, Key::Up, "JumpTumble", "Jump"},
  };
  for (const Case& c : cases) {
    for (const bool owned : {true, false}) {
      SCOPED_TRACE(::testing::Message() << c.trick << (owned ? " owned" : " not owned"));
      services_.items.clear();
      if (owned) services_.items[c.item] = 1;
      Start("MOVES_TRICKS.xml");
      Play(c.keyStep);
      ASSERT_EQ(Runner().AnimationName(), "Run") << Sequence();
      Play(200, {{c.keyStep, c.key}});
      EXPECT_FALSE(level_->IsDeath()) << Sequence();
      EXPECT_NE(First(owned ? c.trick : c.plain), nullptr) << Sequence();
      EXPECT_EQ(First(owned ? c.plain : c.trick), nullptr) << Sequence();
      EXPECT_EQ(Runner().collectedTricksCount(), owned ? 1 : 0);
      EXPECT_EQ(started_.back().move, "Run") << Sequence();
      EXPECT_NEAR(kRoofTop - ComY(), 95, 15) << Sequence();
    }
  }
}

}  // namespace
}  // namespace freerun
