// What playing a reaction does to the figure (death, held reactions, tricks, arrests), the collision and area
// entry points, and moves that cannot be played.

#include <gtest/gtest.h>

#include "foundation/util/name_hash.h"
#include "character/model/collision.h"
#include "engine/log.h"
#include "level/runtime/platform_runner.h"
#include "player_test_support.h"

namespace freerun::testing_support {
namespace {

// The tests start a move on the fake figure, or try to, feed the player a stimulus such as a key,
// a contact or an area, and read the outcome from the figure's counters, the player's move name
// and the node positions. A reaction travels from the player to the figure's SortAnimation,
// through the real filter, and back as a call such as PlayAnimation, StartPhysics or Arrest. A
// test has its own figure, so areas or a held reaction do not leak into the next one.
class PlayerReactions : public PlayerTest {
 protected:
  // Starts "Risky", presses `key` and steps once.
  void PressDuringRisky(Key key) {
    // A fatal assertion leaves just this helper, so a failed start skips the press and the step
    // while the calling test runs on.
    ASSERT_TRUE(figure().Start("Risky"));
    figure().Press(key);
    figure().Step();
  }
};

TEST_F(PlayerReactions, DeathEndsTheRunAtOnceEvenWhenHeldForAZone) {
  PressDuringRisky(Key::Down);
  EXPECT_TRUE(figure().limp);
  EXPECT_EQ(figure().deaths, std::vector<float>{0});
  EXPECT_EQ(figure().delayReaction, nullptr);
  EXPECT_FALSE(player().IsPlay());
  EXPECT_FALSE(player().IsRender());
  // A rag doll is not posed any more.
  const Vector3d pivot = figure().At(kPivot);
  // Step returns early once the player has stopped, so Render is called directly to prove that the
  // nodes stay put.
  player().Render();
  EXPECT_EQ(figure().At(kPivot), pivot);
}

TEST_F(PlayerReactions, AReactionHeldForAZoneWaitsAndSuspendsTheKeyChecks) {
  // Its TriggerName also makes the filter ask for the zone.
  figure().areas.push_back({NameHash("zone"), ReactionArea::Kind::Plain});
  PressDuringRisky(Key::Up);
  ASSERT_NE(figure().delayReaction, nullptr);
  EXPECT_EQ(figure().delayReaction->Name, "Ten");
  EXPECT_TRUE(figure().delayReaction->CheckNameHash(NameHash("zone")));
  EXPECT_EQ(player().Name(), "Risky");
  EXPECT_TRUE(player().IsDelayReaction());
  // Left would play Trick in this move, as the next test shows; while a reaction is held it must
  // change nothing.
  figure().Press(Key::Left);
  figure().Step();
  EXPECT_EQ(player().Name(), "Risky");
  EXPECT_EQ(figure().tricks, 0);
  EXPECT_TRUE(player().IsPlay()) << "the move keeps playing";
}

TEST_F(PlayerReactions, TricksAndArrestsTellTheFigure) {
  PressDuringRisky(Key::Left);
  EXPECT_EQ(player().Name(), "Trick");
  EXPECT_EQ(figure().tricks, 1);
  EXPECT_EQ(figure().arrests, 0);
  PressDuringRisky(Key::Right);
  EXPECT_EQ(player().Name(), "Arrest");
  EXPECT_EQ(figure().arrests, 1);
}

TEST_F(PlayerReactions, AQuadCollisionOffersItsContactToTheFilter) {
  PlatformRunner wall("wall", 30, -100, 20, 100, false);
  wall.SetProperties();
  struct Case {
    AnimationEventCollision::Type type;
    Vector3d point;
    bool reacts;
  } cases[] = {
      {AnimationEventCollision::Type::Quad, {31, -97}, true},       // 3 below the top left corner
      {AnimationEventCollision::Type::Quad, {31, -50}, false},      // too far down
      {AnimationEventCollision::Type::Primitive, {31, -97}, false},  // the event listens to quads only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    // Restarted for each case, because an accepted contact has already replaced Risky with Land.
    ASSERT_TRUE(figure().Start("Risky"));
    Collision collision;
    collision.Platform = &wall;
    collision.Point = c.point;
    EXPECT_EQ(player().CheckCollision(collision, c.type), c.reacts);
    EXPECT_EQ(player().Name(), c.reacts ? "Land" : "Risky");
  }
}

TEST_F(PlayerReactions, AnAreaEventNeedsTheAreaTheReactionNames) {
  PlatformRunner area("ledge", 0, 0, 10, 10, false);
  ASSERT_TRUE(figure().Start("Risky"));
  player().CheckArea(area);
  EXPECT_EQ(player().Name(), "Risky");
  figure().areas.push_back({NameHash("ledge"), ReactionArea::Kind::Plain});
  // The call is the same as before; what changed is the figure's own list of areas, which
  // SortAnimation copies into the query.
  player().CheckArea(area);
  EXPECT_EQ(player().Name(), "Climb");
}

TEST_F(PlayerReactions, AnOwnerThatIsNoFigureIgnoresKeysAndSortsNothing) {
  // Keys() now returns null, so the player sees no key although Press still stores one.
  figure().human = false;
  PressDuringRisky(Key::Down);
  EXPECT_FALSE(figure().limp);
  EXPECT_EQ(player().Name(), "Risky");
  // One candidate is offered, so the null below comes from the owner and not from an empty list.
  AnimationReaction r("Ten", 0);
  AnimationReaction* const list[] = {&r};
  EXPECT_EQ(player().Sort(list, nullptr, nullptr), nullptr);
}

TEST_F(PlayerReactions, AMoveThatCannotBePlayedIsRefusedOnceAndTheFigureKeepsItsMove) {
  struct Case {
    const char* move;
    const char* reason;
  } cases[] = {{"Empty", "no frames"}, {"NoPivot", "NHand"}, {"Late", "first frame 20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.move);
    ASSERT_TRUE(figure().Start("Ten"));
    // Ten takes 31 steps here, so four steps leave the figure in the middle of it, where a refused
    // start that disturbed the move would show.
    for (int step = 0; step < 4; ++step) figure().Step();
    engine::LogCapture log;
    for (int attempt = 0; attempt < 3; ++attempt) EXPECT_FALSE(figure().Start(c.move));
    EXPECT_EQ(log.Errors(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, std::string("\"") + c.move + "\""), 1);
    EXPECT_TRUE(log.Contains(c.reason));
    EXPECT_EQ(player().Name(), "Ten");
    ASSERT_TRUE(player().IsPlay());
    const double before = figure().At(kPivot).X;
    figure().Step();
    EXPECT_GT(figure().At(kPivot).X, before) << "the present move goes on";
  }
}

TEST_F(PlayerReactions, AFigureStandingStillStaysStillWhenItsFirstMoveIsRefused) {
  engine::LogCapture log;
  const Vector3d pivot = figure().At(kPivot);
  EXPECT_FALSE(figure().Start("Empty"));
  EXPECT_FALSE(player().IsPlay());
  player().Render();
  EXPECT_EQ(figure().At(kPivot), pivot);
  EXPECT_FALSE(figure().Start(""));
  EXPECT_FALSE(player().Play(nullptr, false, 0));
}

}  // namespace
}  // namespace freerun::testing_support
