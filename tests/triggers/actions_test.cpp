// Every trigger action in a running level (tests/data/triggers_play/LevelXmls/TRIG_ACTIONS.xml): a loop of the
// zone Script runs when the test checks an Activate event with the loop's name, and each test reads what the
// action did to the figures, the level, the camera, the decorations and the zone's variables.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "character/animation/controller_animations.h"
#include "character/input/controller_keys.h"
#include "foundation/util/random.h"
#include "level/build/animation_runner.h"
#include "level/build/elements.h"
#include "level/build/particle_runner.h"
#include "level/build/primitive_runner.h"
#include "level/build/visual_runner.h"
#include "level/runtime/platform_runner.h"
#include "scripted_level_support.h"
#include "triggers/actions/free_positions.h"
#include "triggers/actions/script_actions.h"
#include "triggers/script/trigger_event.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"
#include "value_views.h"

namespace freerun {
namespace {

class ActionsTest : public trigger_testing::ScriptedLevelTest {
 protected:
  void SetUp() override {
    ScriptedLevelTest::SetUp();
    Restart();
  }
  // The level built afresh, with services that have recorded nothing.
  void Restart() {
    ASSERT_TRUE(ScriptedLevelTest::Restart("TRIG_ACTIONS.xml").IsBuilt());
    script_ = nullptr;
    for (TriggerRunner* zone : Triggers().Triggers()) {
      if (zone->Name == "Script") script_ = zone;
    }
    ASSERT_NE(script_, nullptr);
  }

  // Runs the loop `id` of Script, with `model` as the event's figure.
  void Fire(const std::string& id, ModelHuman* model = nullptr) { script_->CheckEvent(TE_Activate(id), model); }
  Variable& Var(const std::string& name) const { return *script_->GetVar("_" + name); }
  std::string Log() const { return ReadText(Var("log")); }
  const Elements& Yard() const { return *script_->ParentElements; }
  // The first runner action of the loop `id`.
  TriggerAction& FirstAction(const std::string& id) const {
    for (const auto& loop : script_->Script().Loops()) {
      if (loop->Name() == id) return *script_->LoopActions(loop->Index()).front();
    }
    throw std::logic_error("no loop " + id);
  }
  Vector3d Pivot(const std::string& name) const { return *Model(name).ModelObject()->PivotNode()->Start; }

  TriggerRunner* script_ = nullptr;
};

// --- Figures ----------------------------------------------------------------------------------------------

TEST_F(ActionsTest, PressHoldsAKeyForTheFigureWithoutATriggerEvent) {
  ModelHuman& bot = Model("Bot");
  Fire("press");
  ASSERT_TRUE(bot.ControllerKeys().KeyVariables().has_value());
  EXPECT_EQ(bot.ControllerKeys().KeyVariables()->Key(), Key::Up);
  EXPECT_EQ(bot.ControllerKeys().OnInterval(), 0);
  Fire("press_bogus");
  ASSERT_TRUE(bot.ControllerKeys().KeyVariables().has_value());
  EXPECT_EQ(bot.ControllerKeys().KeyVariables()->Key(), Key::None);
}

TEST_F(ActionsTest, ForceAnimationPlaysTheFiguresMoveFromItsFrameReversedWhenAsked) {
  ModelHuman& bot = Model("Bot");
  ASSERT_FALSE(bot.IsPlay());
  Fire("force");
  EXPECT_EQ(bot.AnimationName(), "Run");
  EXPECT_EQ(bot.CurrentFrame(), 2);
  EXPECT_EQ(bot.Sign(), 1);
  Fire("force_reversed");
  EXPECT_EQ(bot.AnimationName(), "Run");
  EXPECT_EQ(bot.Sign(), -1);
}

TEST_F(ActionsTest, ControlSwitchesKeysOnOnlyForExactlyOnAndDropsTheHeldKey) {
  ModelHuman& runner = Model("Runner");
  runner.ControllerKeys().SetKeyVariable_force(KeyVariables(Key::Down));
  Fire("control_off");
  EXPECT_FALSE(runner.ControllerKeys().Enable());
  EXPECT_FALSE(runner.ControllerKeys().KeyVariables().has_value());
  Fire("control_lower");
  EXPECT_FALSE(runner.ControllerKeys().Enable()) << "\"on\" is not \"On\"";
  Fire("control_on");
  EXPECT_TRUE(runner.ControllerKeys().Enable());
}

TEST_F(ActionsTest, KillMakesTheFigureLimp) {
  Fire("kill");
  EXPECT_TRUE(Model("Bot").IsPhysics());
  EXPECT_FALSE(Model("Runner").IsPhysics());
}

TEST_F(ActionsTest, SpawnResetsTheFigureAndPlaysItAtASpawnOfTheZonesOwnElementSet) {
  ModelHuman& bot = Model("Bot");
  Fire("kill");
  Fire("spawn");
  EXPECT_FALSE(bot.IsPhysics());
  EXPECT_TRUE(bot.IsEnabled());
  EXPECT_TRUE(bot.IsDelayEnd());
  EXPECT_TRUE(bot.IsVisible());
  EXPECT_NEAR(Pivot("Bot").X, 6000, 1e-6);
  EXPECT_EQ(bot.AnimationName(), "Run");

  // "Foreign" lies in another element set: the figure is only reset and shown.
  Fire("spawn_foreign");
  EXPECT_FALSE(bot.IsEnabled());
  EXPECT_TRUE(bot.IsVisible());
  EXPECT_FALSE(bot.IsPlay());
}

// --- The end of the run -----------------------------------------------------------------------------------

TEST_F(ActionsTest, EndGameEndsTheRunWithItsResultAfterFramesOverSixty) {
  const struct {
    const char* id;
    RunEnd end;
    double delay;
  } cases[] = {{"win", RunEnd::Win, 80.0 / 60}, {"loss", RunEnd::Loss, 30.0 / 60}, {"death", RunEnd::Death, 12.0 / 60}};
  double now = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Restart();
    FrameAt(now);
    Fire(c.id, &Model("Runner"));
    EXPECT_EQ(level_->LastEnd(), c.end);
    FrameAt(now + c.delay - 0.05);
    EXPECT_TRUE(services_.screens.empty());
    EXPECT_EQ(EventCount("Reload"), 0);
    FrameAt(now + c.delay + 0.01);
    now += 10;
    if (c.end == RunEnd::Win) {
      EXPECT_EQ(services_.screens, std::vector<LevelScreen>{LevelScreen::Result});
    } else {
      EXPECT_EQ(EventCount("Reload"), 1);
    }
  }
}

TEST_F(ActionsTest, EndGameWithAnUnknownResultOrNoFigureDoesNothing) {
  Fire("draw");
  Fire("win_nobody");
  EXPECT_EQ(level_->LastEnd(), RunEnd::None);
  EXPECT_EQ(log_.CountAny("EndGame Win finds no figure named \"Nobody\""), 1);
  // Logged once per action and run, however often it runs.
  for (int firing = 0; firing < 100; ++firing) Fire("win_nobody");
  EXPECT_EQ(log_.CountAny("finds no figure"), 1);
  // (A hundred checks of a zone of this many loops spend its reads of the step; the next has them whole.)
  Step();
  level_->Reload();
  Fire("win_nobody");
  EXPECT_EQ(log_.CountAny("finds no figure"), 2);
}

// --- Moving objects and decorations -----------------------------------------------------------------------

TEST_F(ActionsTest, TransformRunsTheTransformationAndTheNextActionFollowsItsLength) {
  const PlatformRunner& slider = *Yard().Platforms.front();
  const float startX = slider.XQuad;
  int frames = 0;
  ValueReads reads = ValueReads::Unmetered();
  ASSERT_TRUE(FirstAction("transform").AskFrames(frames, reads));
  EXPECT_EQ(frames, 30);
  Fire("transform");
  // Finished on its 30th activation: the first at the firing, then one in each step.
  Steps(28);
  EXPECT_EQ(ReadInt(Var("done")), 0);
  Step();
  EXPECT_EQ(ReadInt(Var("done")), 1);
  Steps(5);
  EXPECT_NEAR(slider.XQuad - startX, 300, 0.5);

  // A transformation that does not exist lasts nothing.
  Fire("transform_missing");
  EXPECT_EQ(ReadInt(Var("done")), 2);
}

TEST_F(ActionsTest, ATransformationOfOneFrameRunsAtEveryFiring) {
  // It finishes at its first activation, so the next action runs at once; every firing starts it again.
  const PlatformRunner& nudger = *Yard().Platforms.at(1);
  const float startX = nudger.XQuad;
  for (int firing = 1; firing <= 3; ++firing) {
    SCOPED_TRACE(firing);
    Fire("transform_one");
    EXPECT_EQ(Log(), std::string(firing, 'n'));
    Steps(2);
    EXPECT_NEAR(nudger.XQuad - startX, 10 * firing, 0.01);
  }
}

TEST_F(ActionsTest, ExecutePlaysTheDecorationsOfItsElementSetAndHidesItsVanishingImages) {
  const ParticleRunner& particle = *Yard().Particles.front();
  const AnimationRunner& animation = *Yard().Animations.front();
  const VisualRunner* pane = nullptr;
  const VisualRunner* wall = nullptr;
  for (const VisualRunner* visual : Yard().Visuals) (visual->IsVanishing() ? pane : wall) = visual;
  ASSERT_TRUE(pane && wall);

  Fire("execute");
  EXPECT_TRUE(particle.IsRender());
  EXPECT_TRUE(animation.IsPlay);
  EXPECT_FALSE(pane->IsEnabled());
  EXPECT_TRUE(wall->IsEnabled());
  // No figure named by $Model: the particle only falls.
  const ModelNode& flying = *particle.Node();
  EXPECT_DOUBLE_EQ(flying.Start->X, flying.End->X);

  level_->Reload();
  EXPECT_TRUE(pane->IsEnabled());
  EXPECT_FALSE(particle.IsRender());

  // Thrown away from the figure of the event.
  Fire("execute", &Model("Runner"));
  EXPECT_NE(particle.Node()->Start->X, particle.Node()->End->X);
}

TEST_F(ActionsTest, ModelExecuteGivesTheAnimatedPropsOfItsElementSetAMove) {
  auto* prop = dynamic_cast<PrimitiveAnimatedRunner*>(Yard().Primitives.front());
  ASSERT_NE(prop, nullptr);
  Fire("model_execute");
  ASSERT_NE(prop->WaitingReaction(), nullptr);
  EXPECT_EQ(prop->WaitingReaction()->Name, "Run");
  EXPECT_EQ(prop->WaitingReaction()->FirstFrame, 1);
}

// --- The player's eyes and ears ---------------------------------------------------------------------------

TEST_F(ActionsTest, MessageOnScreenAndSoundReachTheServices) {
  Fire("message");
  Fire("message_plain");
  Fire("sound");
  ASSERT_EQ(services_.messages.size(), 3u);
  EXPECT_EQ(services_.messages[0].kind, "message");
  EXPECT_EQ(services_.messages[0].text, "Mind the gap");
  EXPECT_EQ(services_.messages[0].frames, 90);
  const Color red{1, 0, 0, 128.0f / 255.0f};
  EXPECT_FLOAT_EQ(services_.messages[0].color.r, red.r);
  EXPECT_FLOAT_EQ(services_.messages[0].color.a, red.a);
  // The text follows the variable it names.
  EXPECT_EQ(services_.messages[1].text, "a");
  EXPECT_FLOAT_EQ(services_.messages[1].color.g, 1);
  EXPECT_EQ(services_.messages[2].kind, "sound");
  EXPECT_EQ(services_.messages[2].text, "siren");
  // Absent styles are read as Fade, with a warning.
  EXPECT_TRUE(log_.Contains("Wrong animation type: "));
}

TEST_F(ActionsTest, CameraFollowsStopsAndTunesTheLevelCamera) {
  LocationCamera& camera = level_->Camera();
  Fire("camera_follow");
  EXPECT_EQ(camera.Node().Node, Model("Bot").ModelObject()->CameraNode().Node);
  Fire("camera_nobody");
  EXPECT_TRUE(camera.IsStopped());
  Fire("camera_follow");
  Fire("camera_stop");
  EXPECT_TRUE(camera.IsStopped()) << "Stop stops whatever its value";

  Fire("camera_tune");
  EXPECT_FLOAT_EQ(camera.FluencyCurrent(), 0.5f);
  EXPECT_FLOAT_EQ(camera.Zoom(), std::min(camera.CurrentZoom() * 2, camera.MaxZoom()));
  Fire("camera_tune_int");
  EXPECT_FLOAT_EQ(camera.FluencyCurrent(), 3);
  EXPECT_FLOAT_EQ(camera.Zoom(), camera.CurrentZoom() * 0.5f);

  // The smoothness a trigger set lasts until the reload.
  level_->Reload();
  EXPECT_FLOAT_EQ(camera.FluencyCurrent(), LocationCamera::kDefaultFluency);
}

TEST_F(ActionsTest, PresentButEmptyOptionalAttributesKeepTheirActions) {
  EXPECT_EQ(log_.CountAny("Content error"), 0) << "the level's actions read without a fault";
  LocationCamera& camera = level_->Camera();
  Fire("camera_follow");
  Fire("camera_stop_empty");
  EXPECT_TRUE(camera.IsStopped()) << "Stop=\"\" stops the camera";
  Fire("camera_follow");
  Fire("camera_follow_empty");
  EXPECT_TRUE(camera.IsStopped()) << "Follow=\"\" follows no one, so the camera stops";

  Fire("message_empty_style");
  ASSERT_EQ(services_.messages.size(), 1u);
  EXPECT_EQ(services_.messages[0].text, "Empty style");
  EXPECT_EQ(services_.messages[0].frames, 20);
  // Read as Fade: with a warning for this empty one, without one for message_plain's two absent (optional)
  // styles.
  EXPECT_EQ(log_.Count(engine::LogLevel::Warning, "Wrong animation type: "), 1);
}

// --- The script's own actions -----------------------------------------------------------------------------

TEST_F(ActionsTest, SetVariableAndAppendValueWriteByTheValuesKind) {
  Fire("sum");
  EXPECT_EQ(ReadInt(Var("x")), 5);
  EXPECT_EQ(Var("x").Type(), VariableTypeE::VT_INT);
  Fire("half");
  EXPECT_EQ(Var("x").Type(), VariableTypeE::VT_DOUBLE);
  EXPECT_FLOAT_EQ(ReadFloat(Var("x")), 2.75f);
  Fire("append");
  EXPECT_EQ(ReadText(Var("text")), "ab");
  Fire("append_number");
  EXPECT_EQ(ReadInt(Var("a")), 3);
  EXPECT_EQ(Var("a").Type(), VariableTypeE::VT_INT);

  // A reload returns every variable to its declared kind and value.
  level_->Reload();
  EXPECT_EQ(Var("x").Type(), VariableTypeE::VT_INT);
  EXPECT_EQ(ReadInt(Var("x")), 0);
  EXPECT_EQ(ReadText(Var("text")), "a");
}

TEST_F(ActionsTest, SetTimerStartsTheZonesTimer) {
  Fire("timer");
  Steps(6);
  // Started between steps with 4: ticked at the end of each step, it fires in the fourth.
  EXPECT_THAT(StepsOf("tick"), ::testing::ElementsAre(3));
}

TEST_F(ActionsTest, AnActivateReachingItsOwnZoneLeavesTheOuterCheckNoFigure) {
  Fire("outer", &Model("Runner"));
  // The nested check saw the figure, and emptied $Model as every check ends: the Kill after it finds no one.
  ASSERT_FALSE(services_.messages.empty());
  EXPECT_EQ(services_.messages.back().text, "Runner");
  EXPECT_FALSE(Model("Runner").IsPhysics());
  EXPECT_EQ(ReadText(script_->Script().ModelVar()), "") << "after the outermost check $Model is empty";
}

TEST_F(ActionsTest, ActivateActionsNestedFortyDeepRunAtOnce) {
  // Nest's and Nest2's loops set each other off in a chain, forty deep: every loop of it runs in the walk
  // that reaches it, at once, and nothing is left waiting.
  const auto logged = [this] {
    return ReadText(*Zone("Nest").GetVar("_log")) + ReadText(*Zone("Nest2").GetVar("_log"));
  };
  Zone("Nest").CheckEvent(TE_Activate("s0"), nullptr);
  EXPECT_EQ(logged(), std::string(40, 's'));
  EXPECT_EQ(Triggers().Runner().Pending(), 0u);
  EXPECT_FALSE(log_.Contains("\"Nest")) << "no bound was met";
}

TEST_F(ActionsTest, ALoopThatSetsItselfOffAgainRunsAtOnceNestedAndEveryReceiverHearsEachRun) {
  // Echo's Activate reaches Echo first, whose loop runs again inside the walk, which then goes on to Ear: a
  // nested run does not end the walk of the run it is nested in.
  Zone("Echo").CheckEvent(TE_Activate("again"), nullptr);
  EXPECT_EQ(ReadInt(*Zone("Echo").GetVar("_n")), 4);
  EXPECT_EQ(ReadInt(*Zone("Ear").GetVar("_heard")), 4) << "each of Echo's four runs";
  EXPECT_EQ(Triggers().Runner().Pending(), 0u);
}

// --- Chains of actions --------------------------------------------------------------------------------------

TEST_F(ActionsTest, WaitDelaysTheNextActionByItsFrames) {
  Fire("wait");
  EXPECT_EQ(ReadInt(Var("a")), 1);
  Steps(2);
  EXPECT_EQ(ReadInt(Var("a")), 1);
  Step();
  EXPECT_EQ(ReadInt(Var("a")), 2);
  EXPECT_EQ(Triggers().Runner().Pending(), 0u) << "a finished chain is removed in the pass it finishes";

  Fire("wait_none");
  EXPECT_EQ(ReadInt(Var("a")), 6);
  EXPECT_EQ(Triggers().Runner().Pending(), 0u);
}

TEST_F(ActionsTest, ALoopFiredAgainStartsAChainOfItsOwn) {
  Fire("twice");
  Step();
  Fire("twice");
  EXPECT_EQ(Log(), "((");
  EXPECT_EQ(Triggers().Runner().Pending(), 2u);
  Step();
  EXPECT_EQ(Log(), "(()");
  Step();
  EXPECT_EQ(Log(), "(())");
  EXPECT_EQ(Triggers().Runner().Pending(), 0u);
}

TEST_F(ActionsTest, AChainFiredDuringAPassTakesItsFirstStepInThatPass) {
  Fire("relay");
  Step();  // the relay's Wait ends and its Activate fires "relayed", whose Wait 3 is counted twice
  EXPECT_EQ(Log(), "r");
  Step();
  EXPECT_EQ(Log(), "r");
  Step();
  EXPECT_EQ(Log(), "rR");
}

TEST_F(ActionsTest, NothingIsPendingAfterAReloadOrAfterLeavingTheLevel) {
  Fire("wait");
  Fire("transform");
  level_->Reload();
  EXPECT_EQ(Triggers().Runner().Pending(), 0u);
  Steps(40);
  EXPECT_EQ(ReadInt(Var("a")), 0);
  EXPECT_EQ(ReadInt(Var("done")), 0);

  Fire("wait");
  level_->ClearScene();
  EXPECT_EQ(Triggers().Runner().Pending(), 0u);
}

// --- Choose -------------------------------------------------------------------------------------------------

TEST_F(ActionsTest, ChooseStraightRunsEveryChildInOrderOneAfterAnother) {
  Fire("straight");
  EXPECT_EQ(Log(), "a");
  Step();
  EXPECT_EQ(Log(), "a");
  Step();
  EXPECT_EQ(Log(), "abcz");
}

TEST_F(ActionsTest, ChooseSyncRunsTwoDifferentChildrenAtOnceAndLastsTheLongerOfThem) {
  std::set<std::vector<int>> pairs;
  for (int firing = 0; firing < 6; ++firing) {
    SCOPED_TRACE(firing);
    // The pair this firing runs, drawn by the last reset (a reload, or the copy an unfinished firing leaves).
    const auto& choose = static_cast<const TA_Choose&>(FirstAction("sync"));
    const std::vector<int> chosen = choose.Indexes();
    Fire("sync");
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_NE(chosen[0], chosen[1]);
    pairs.insert(chosen);
    // Children 0 and 1 wait 4 and 2 steps; 2 and 3 append c and d at once.
    const int frames[] = {4, 2, 0, 0};
    const int length = std::max(frames[chosen[0]], frames[chosen[1]]);
    std::string instant;
    for (int position : chosen) {
      if (position >= 2) instant += position == 2 ? "c" : "d";
    }
    EXPECT_EQ(Log(), length == 0 ? instant + "z" : instant);
    Steps(length);
    EXPECT_EQ(Log(), instant + "z");
    level_->Reload();  // a new pair is drawn
  }
  EXPECT_GT(pairs.size(), 1u);
}

TEST_F(ActionsTest, ChooseRandomDrawsEveryChildOnceBeforeStartingANewRound) {
  for (int firing = 0; firing < 3; ++firing) Fire("random");
  std::string log = Log();
  std::sort(log.begin(), log.end());
  EXPECT_EQ(log, "abc");
  Fire("random");
  EXPECT_EQ(Log().size(), 4u);
}

TEST(FreePositionsTest, EachDrawTakesTheFreePositionAWalkOverTheFreeOnesWouldTake) {
  // Against the free positions kept in order in a list: the k-th of them is taken, whatever the count and
  // the draws, until none is free.
  Random random(11);
  for (int count : {1, 2, 3, 7, 64, 1000, 4096}) {
    SCOPED_TRACE(count);
    FreePositions free;
    free.Reset(count);
    std::vector<int> walked(static_cast<std::size_t>(count));
    std::iota(walked.begin(), walked.end(), 0);
    while (!walked.empty()) {
      ASSERT_EQ(free.Free(), static_cast<int>(walked.size()));
      const int k = random.NextInt(0, free.Free());
      ASSERT_EQ(free.Take(k), walked[static_cast<std::size_t>(k)]);
      walked.erase(walked.begin() + k);
    }
    EXPECT_EQ(free.Free(), 0);
  }
}

TEST_F(ActionsTest, ChooseBoundsItsSetAtEveryUse) {
  Var("set").setValue(5);
  Fire("choose_grows");
  EXPECT_EQ(Log().size(), 1u) << "a set past the children runs what was chosen";
  Var("set").setValue(-3);
  Fire("choose_grows");
  EXPECT_EQ(Log().size(), 1u);
}

}  // namespace
}  // namespace freerun
