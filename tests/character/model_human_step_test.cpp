// The per-step update of a character: the delayed start, the body's life after death, and what a contact
// with a platform does to it.

#include <gtest/gtest.h>

#include <cmath>

#include "character/animation/controller_animations.h"
#include "character/controllers/controller_collisions.h"
#include "character/model/model_human.h"
#include "character/model/model_object.h"
#include "character/model/node_names.h"
#include "model_human_test_support.h"

namespace freerun::model_testing {
namespace {

// Adds nothing to the shared fixture; it gives these tests their own suite name.
class ModelHumanStepTest : public ContentFigureTest {};

// The expected wait is startTime * 60 * slowModeFrames: 1.5 * 60 * 1 = 90 steps, and 0.5 * 60 * 10
// = 300 steps in slow mode.
struct StartDelayCase {
  float startTime;
  float slowModeFrames;
  int waitingSteps;
};

TEST_F(ModelHumanStepTest, DelayedStartHoldsTheBodyToTheStep) {
  for (const StartDelayCase& c : {StartDelayCase{1.5f, 1, 90}, StartDelayCase{0.5f, 10, 300},
                                  StartDelayCase{0, 1, 0}}) {
    SCOPED_TRACE(c.startTime);
    level_.slowModeFrames = c.slowModeFrames;
    UserData data = RunnerData();
    data.StartTime = c.startTime;
    auto figure = MakeFigure(data);
    // A rag doll, so gravity shows the first simulated step.
    Spawn(*figure, 0, false);
    figure->StartPhysics();
    // Copied by value, because the returned pointer refers to a position that changes as the body
    // moves.
    const Vector3d start = *figure->Position(NodeName::Pivot, true);
    for (int step = 1; step <= c.waitingSteps; ++step) {
      figure->Render();
      ASSERT_EQ(*figure->Position(NodeName::Pivot, true), start) << "step " << step;
      ASSERT_FALSE(figure->IsVisible());
      ASSERT_FALSE(figure->IsEnabled());
    }
    // The step after the wait shows and enables the figure and already simulates it, so the pivot
    // has dropped; y grows downward. With no start time the loop above is skipped and this is the
    // very first step.
    figure->Render();
    EXPECT_TRUE(figure->IsVisible());
    EXPECT_TRUE(figure->IsEnabled());
    EXPECT_GT(figure->Position(NodeName::Pivot, true)->Y, start.Y);
  }
}

TEST_F(ModelHumanStepTest, DeadBodyVanishesAfterItsLifeTimeOnlyWhenItHasOne) {
  UserData data = RunnerData();
  data.SetLiveTime(2);
  auto figure = MakeFigure(data);
  Spawn(*figure, 0, false);
  figure->Render();
  figure->Death(GameEndType::GE_DEATH);
  // A life time of 2 is 120 steps counted from the death, and the render before it does not count.
  // These 119 steps leave the body in place and the next one removes it.
  for (int step = 1; step < 120; ++step) figure->Render();
  EXPECT_TRUE(figure->IsVisible());
  EXPECT_TRUE(figure->IsEnabled());
  figure->Render();
  EXPECT_FALSE(figure->IsVisible());
  EXPECT_FALSE(figure->IsEnabled());

  // Zero means no limit, not immediate removal, so the body is still there after 1000 steps.
  data.SetLiveTime(0);
  auto forever = MakeFigure(data);
  Spawn(*forever, 0, false);
  forever->Death(GameEndType::GE_DEATH);
  for (int step = 0; step < 1000; ++step) forever->Render();
  EXPECT_TRUE(forever->IsVisible());
  EXPECT_TRUE(forever->IsEnabled());
}

// The murder is counted as a death from the hunter. The second call would raise the bone-break
// count if it were accepted, so that count staying at zero shows it was ignored.
TEST_F(ModelHumanStepTest, OnlyTheFirstEndOfARunCounts) {
  auto figure = MakeFigure(RunnerData());
  figure->Death(GameEndType::GE_MURDER);
  figure->Death(GameEndType::GE_DEATH);
  EXPECT_TRUE(figure->IsDeath());
  EXPECT_EQ(figure->controllerStatistics().deathFromHunter(), 1);
  EXPECT_EQ(figure->controllerStatistics().deathBoneBreak(), 0);
}

// The detectors look four steps ahead along the body's velocity plus the carry-along: the vertical one
// AutoPositionDetectorV ahead of the centre of mass in the facing direction, the horizontal one at the
// leading toe (the larger x facing right, the smaller facing left), its y left as posed.
TEST_F(ModelHumanStepTest, DetectorsArePlacedAheadAlongTheVelocityByFacing) {
  auto figure = MakeFigure(RunnerData());
  Spawn(*figure, 0, false);
  for (const int sign : {1, -1}) {
    SCOPED_TRACE(sign);
    // The second argument mirrors the move, which is what turns the sign to -1.
    figure->PlayAnimation("Run", sign == -1, 0);  // the run: AutoPositionDetectorH 0, AutoPositionDetectorV 40
    ASSERT_EQ(figure->Sign(), sign);
    ModelObject& body = *figure->ModelObject();
    ModelNode& com = *body.CenterOfMassNode();
    com.Start->Set(Vector3d(100, -50, 0));
    // Start holds the current position and End the previous one, so their difference is the
    // velocity per step.
    com.End->Set(Vector3d(97, -48, 0));  // the body moves (3, -2) per step
    figure->SetVelocityQuads(Vector3d(1, 0.5, 0));  // and a platform carries it (1, 0.5)
    // The left toe is put at the larger x for both facings, so the leading toe has to be found by
    // comparing positions and not by foot: 20 is taken facing right and 10 facing left.
    body.ToeRight()->Start->X = 10;
    body.ToeLeft()->Start->X = 20;
    // A height that neither the toes nor the velocity would produce, so any write to this y would
    // show.
    body.DetectorHorizontalNode()->Start->Y = -3;
    figure->DetectorsVelocity();
    // v = (4, -1.5): four steps of it is (16, -6).
    EXPECT_DOUBLE_EQ(body.DetectorVerticalNode()->Start->X, 100 + 16 + 40 * sign);
    EXPECT_DOUBLE_EQ(body.DetectorVerticalNode()->Start->Y, -50 - 6);
    EXPECT_DOUBLE_EQ(body.DetectorHorizontalNode()->Start->X, (sign == 1 ? 20 : 10) + 16);
    EXPECT_DOUBLE_EQ(body.DetectorHorizontalNode()->Start->Y, -3);
  }
}

// Adds a ground platform and helpers that bring a figure to its run. Tests that need an obstacle
// add it themselves.
class ModelHumanContactTest : public ContentFigureTest {
 protected:
  void SetUp() override {
    ContentFigureTest::SetUp();
    ground_ = MakePlatform(-500, 0, 4000, 200, "ground");
    AddQuad(*ground_);
  }
  // Spawns and runs until the run move plays.
  void StartRunning(ModelHuman& figure) {
    Spawn(figure, 0);
    // The limit of 200 steps keeps a figure that never reaches the run from looping forever. The
    // check that follows then fails, but a fatal assertion in a helper returns only from the
    // helper, not from the calling test.
    for (int k = 0; k < 200 && figure.AnimationName() != "Run"; ++k) Step(figure);
    ASSERT_EQ(figure.AnimationName(), "Run");
  }
  // The count is an upper limit: stepping ends as soon as the figure stops playing, so checks
  // after a crash see the state right at the crash.
  void RunSteps(ModelHuman& figure, int steps) {
    for (int k = 0; k < steps && figure.IsPlay(); ++k) Step(figure);
  }

  std::unique_ptr<PlatformRunner> ground_;
};

TEST_F(ModelHumanContactTest, RunningFigureKeepsRunningOnFlatGround) {
  auto figure = MakeFigure(RunnerData());
  StartRunning(*figure);
  const double x0 = figure->Position(NodeName::CenterOfMass, true)->X;
  RunSteps(*figure, 300);
  // Still playing also means that none of the 300 steps was cut short.
  EXPECT_TRUE(figure->IsPlay());
  EXPECT_FALSE(figure->IsPhysics());
  EXPECT_TRUE(level_.deaths.empty());
  EXPECT_GT(figure->Position(NodeName::CenterOfMass, true)->X, x0 + 1000);
}

TEST_F(ModelHumanContactTest, PlayerRunningIntoABarAtHeadHeightGoesLimpAndDies) {
  // Above the reach of the vertical detector, so only the body's lines meet it.
  auto bar = MakePlatform(400, -190, 100, 20, "bar");
  AddQuad(*bar);
  auto figure = MakeFigure(RunnerData());
  StartRunning(*figure);
  RunSteps(*figure, 300);
  EXPECT_FALSE(figure->IsPlay());
  EXPECT_TRUE(figure->IsPhysics());
  // The crash is reported to the level once, with a delay of 1, along with one camera stop and one
  // fall sound.
  ASSERT_EQ(level_.deaths.size(), 1u);
  EXPECT_EQ(level_.deaths[0].model, figure.get());
  EXPECT_FLOAT_EQ(level_.deaths[0].delay, 1.0f);
  EXPECT_EQ(level_.cameraStops, 1);
  EXPECT_EQ(level_.sounds, std::vector<std::string>{"bodyfall1"});
  EXPECT_LT(figure->Position(NodeName::CenterOfMass, true)->X, 420);
}

// The same crash as the player's, with the figure made by RunnerData(false). The body still goes
// limp, but the level gets no death, camera stop or sound.
TEST_F(ModelHumanContactTest, BotRunningIntoTheBarGoesLimpWithoutEndingTheRun) {
  auto bar = MakePlatform(400, -190, 100, 20, "bar");
  AddQuad(*bar);
  auto figure = MakeFigure(RunnerData(false));
  StartRunning(*figure);
  RunSteps(*figure, 300);
  EXPECT_TRUE(figure->IsPhysics());
  EXPECT_TRUE(level_.deaths.empty());
  EXPECT_EQ(level_.cameraStops, 0);
  EXPECT_TRUE(level_.sounds.empty());
}

// A detector protects only when it is marked safe and holds the very platform that was hit.
// UnsafeVertical fails the first condition and SafeVerticalElsewhere the second, while None shows
// that the contact is harmful without a guard.
TEST_F(ModelHumanContactTest, SafeIntervalOrSafeDetectorOnThatPlatformMakesTheContactHarmless) {
  auto bar = MakePlatform(400, -190, 100, 20, "bar");
  auto other = MakePlatform(900, -190, 100, 20, "other");
  enum class Guard { None, SafeInterval, SafeVertical, SafeHorizontal, UnsafeVertical, SafeVerticalElsewhere };
  struct Case {
    Guard guard;
    bool harmless;
  };
  for (const Case& c : {Case{Guard::None, false}, Case{Guard::SafeInterval, true}, Case{Guard::SafeVertical, true},
                        Case{Guard::SafeHorizontal, true}, Case{Guard::UnsafeVertical, false},
                        Case{Guard::SafeVerticalElsewhere, false}}) {
    SCOPED_TRACE(static_cast<int>(c.guard));
    // The level is shared by all cases, so the deaths of the previous one must go before they are
    // counted again.
    level_.deaths.clear();
    auto figure = MakeFigure(RunnerData());
    if (c.guard == Guard::SafeInterval) {
      Spawn(*figure, 0);
      // One step after spawning the figure is in JumpOff, whose safe interval is the guard here.
      // The other cases wait for the run and check that no safe interval is active, so it cannot
      // hide the result of their own guard.
      Step(*figure);
      ASSERT_EQ(figure->AnimationName(), "JumpOff");
      ASSERT_TRUE(figure->SafeInterval());
    } else {
      StartRunning(*figure);
      ASSERT_FALSE(figure->SafeInterval());
    }
    DetectorLine& vertical = *figure->ModelObject()->DetectorVerticalLine();
    DetectorLine& horizontal = *figure->ModelObject()->DetectorHorizontalLine();
    // Running may have left either flag set, so both are cleared first. The flags are written
    // again after SetPlatform, so the case's own values are the ones in force at the contact.
    vertical.Safe = horizontal.Safe = false;
    if (c.guard == Guard::SafeVertical || c.guard == Guard::UnsafeVertical) vertical.SetPlatform(bar.get());
    if (c.guard == Guard::SafeVerticalElsewhere) vertical.SetPlatform(other.get());
    if (c.guard == Guard::SafeHorizontal) horizontal.SetPlatform(bar.get());
    vertical.Safe = c.guard == Guard::SafeVertical || c.guard == Guard::SafeVerticalElsewhere;
    horizontal.Safe = c.guard == Guard::SafeHorizontal;

    // The contact is built by hand and delivered directly. The bar is not added as a quad in this
    // test, so this call is the one meeting with it, and the outcome is checked without another
    // step.
    Collision contact;
    contact.Edge = figure->ModelObject()->CollisibleEdges().front();
    contact.Model = figure.get();
    contact.Platform = bar.get();
    contact.Point = Vector3d(400, -180, 0);
    figure->OnCollisionPlatform(ModelEvent<Collision>(contact, false, false));
    EXPECT_EQ(figure->IsPlay(), c.harmless);
    EXPECT_EQ(figure->IsPhysics(), !c.harmless);
    EXPECT_EQ(level_.deaths.size(), c.harmless ? 0u : 1u);
  }
}

// The game's moves with the run given a collision reaction: a crash into any quad slides.
class ModelHumanCollisionReactionTest : public ModelHumanContactTest {
 protected:
  std::string Moves() const override {
    std::string moves = GameMoves();
    // The reaction is inserted just before the first element with this text, so the move data must
    // keep that element inside the run move. If the text is not found, insert throws
    // std::out_of_range.
    const std::string slideKey = R"(<Keys Key="Down">)";
    const std::size_t at = moves.find(slideKey);
    EXPECT_NE(at, std::string::npos);
    moves.insert(at, R"(<OnCollision Types=""><Reactions><Slide Priority="1"/></Reactions></OnCollision>)");
    return moves;
  }
  // A crash of the figure's first collisible line into `bar`.
  static void Crash(ModelHuman& figure, PlatformRunner& bar) {
    Collision contact;
    contact.Edge = figure.ModelObject()->CollisibleEdges().front();
    contact.Model = &figure;
    contact.Platform = &bar;
    contact.Point = Vector3d(400, -180, 0);
    figure.OnCollisionPlatform(ModelEvent<Collision>(contact, false, false));
  }
};

// The fourth harmless contact: the move's collision reaction saves the figure. It is tried last, so a
// contact already harmless by a safe detector starts no reaction.
TEST_F(ModelHumanCollisionReactionTest, AMovesCollisionReactionSavesTheFigureAndIsTriedLast) {
  auto bar = MakePlatform(400, -190, 100, 20, "bar");
  for (const bool safeDetector : {false, true}) {
    SCOPED_TRACE(safeDetector);
    auto figure = MakeFigure(RunnerData());
    StartRunning(*figure);
    DetectorLine& vertical = *figure->ModelObject()->DetectorVerticalLine();
    vertical.Safe = false;
    if (safeDetector) {
      vertical.SetPlatform(bar.get());
      vertical.Safe = true;
    }
    Crash(*figure, *bar);
    EXPECT_TRUE(figure->IsPlay());
    EXPECT_FALSE(figure->IsPhysics());
    EXPECT_TRUE(level_.deaths.empty());
    // Both cases survive the crash, so the animation name tells them apart: Run means the detector
    // settled it and no reaction started, Slide means the reaction did.
    EXPECT_EQ(figure->AnimationName(), safeDetector ? "Run" : "Slide");
  }
}

TEST_F(ModelHumanContactTest, DeathReactionGoesLimpAndEndsTheRunAtOnce) {
  auto figure = MakeFigure(RunnerData());
  StartRunning(*figure);
  const AnimationReaction death("Death", 0);
  // Playing a reaction named Death takes effect inside this call; no step is needed before the
  // body is limp and the death is reported.
  figure->PlayAnimation(&death);
  EXPECT_TRUE(figure->IsPhysics());
  EXPECT_FALSE(figure->IsPlay());
  ASSERT_EQ(level_.deaths.size(), 1u);
  EXPECT_FLOAT_EQ(level_.deaths[0].delay, 1.0f);
}

TEST_F(ModelHumanContactTest, ResetReturnsTheFigureToItsCreatedStateAndSavesThePlayersRun) {
  auto figure = MakeFigure(RunnerData());
  StartRunning(*figure);
  figure->Death(GameEndType::GE_DEATH);
  // Besides clearing the state, resetting a player saves its statistics once and leaves the death
  // count at zero.
  figure->Reset();
  EXPECT_FALSE(figure->IsEnabled());
  EXPECT_FALSE(figure->IsVisible());
  EXPECT_FALSE(figure->IsPlay());
  EXPECT_FALSE(figure->IsDeath());
  EXPECT_EQ(figure->ModelObject()->DetectorHorizontalLine()->Platform(), nullptr);
  EXPECT_EQ(level_.statisticsSaved, 1);
  EXPECT_EQ(figure->controllerStatistics().death(), 0);

  auto bot = MakeFigure(RunnerData(false));
  bot->Reset();
  // The count is still the player's one save, so resetting the bot saved nothing.
  EXPECT_EQ(level_.statisticsSaved, 1);
}

}  // namespace
}  // namespace freerun::model_testing
