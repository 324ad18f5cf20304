// Areas in a running level: the catch area's arming and arrest, the trick area's trick and its view, the
// tutorial area's slow-down and hold, and the areas the level keeps current, all through the real area
// runners and the figures of PLAY_AREAS.xml.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "character/model/model_human.h"
#include "character/model/model_human_parts.h"
#include "character/model/model_node.h"
#include "character/model/model_object.h"
#include "engine/object.h"
#include "engine/sprite_renderer.h"
#include "level/build/animation_sprite.h"
#include "level/build/spawn_runner.h"
#include "level/play/level_camera.h"
#include "level/play/location.h"
#include "level/runtime/arrest_area_runner.h"
#include "level/runtime/level_areas.h"
#include "level/runtime/trick_area_runner.h"
#include "level/runtime/trick_view.h"
#include "level/runtime/tutorial_area_runner.h"
#include "build_test_support.h"
#include "play_test_support.h"

namespace freerun {
namespace {

constexpr double kRunningCentre = 505;  // the centre of mass over the roof of PLAY_AREAS.xml
constexpr const char* kTrick = "TRICK_JUMPTUMBLE";

const Vector3d& Centre(const ModelHuman& model) { return *model.ModelObject()->CenterOfMassNode()->Start; }

// The whole body moved so that its centre of mass stands at x on the running height.
void PlaceCentre(ModelHuman& model, double x) { model.ModelObject()->Position(Vector3d(x, kRunningCentre, 0), "COM"); }

template <class T>
T& AreaNamed(Location& location, std::string_view name) {
  for (AreaRunner* area : location.Sets().Areas) {
    if (area->Name == name) return dynamic_cast<T&>(*area);
  }
  ADD_FAILURE() << "no area " << name;
  throw std::logic_error("no area");
}

// The key texts a figure reports to the trigger zones.
class RecordingTriggers : public TriggerContactsPart {
 public:
  explicit RecordingTriggers(std::vector<std::string>& keys) : keys_(keys) {}
  void Check(QuadRunner&) override {}
  void CheckLine() override {}
  void CheckRenderEvents() override {}
  void ReportKey(const std::string& text) override { keys_.push_back(text); }
  void Reset() override {}

 private:
  std::vector<std::string>& keys_;
};

class AreaTest : public play_testing::LevelSceneTest {
 protected:
  LevelMainController& Start(bool hunterMode = false) {
    if (root_) {
      root_->DestroyImmediate();
      root_ = nullptr;
    }
    level = MakeScene("PLAY_AREAS.xml", hunterMode).Level();
    runner = level->UserModel();
    hunter = level->GetModelByName("Hunter");
    triggerKeys.clear();
    runner->SetControllerTrigger(std::make_unique<RecordingTriggers>(triggerKeys));
    return *level;
  }
  Location& location() { return *level->Location(); }

  // Starts `model` on the roof from a spawn at x, into the run as at the level's start.
  void Run(ModelHuman& model, double x) { Spawn(model, "Start", x); }
  // Puts `model` in the run at once, its centre of mass at x, facing right or left: a state for calling the
  // areas directly, not for stepping (the run's frames do not start from a standing body).
  void RunningAt(ModelHuman& model, double x, int facing = 1) {
    Spawn(model, facing < 0 ? "RunBackwards" : "RunFromFrame3", x);
    PlaceCentre(model, x);
  }
  void Spawn(ModelHuman& model, std::string_view spawnName, double x) {
    const SpawnRunner& spawn = *location().GetSpawnByName(spawnName);
    const SpawnPoint point{Vector3d(x, spawn.Position().Y, 0), spawn.Reaction.get()};
    model.Play(&point);
  }
  // Ticks until `done` holds, at most `steps` ticks; whether it held.
  bool TickUntil(const std::function<bool()>& done, int steps) {
    for (int i = 0; i < steps; ++i) {
      if (done()) return true;
      Tick();
    }
    return done();
  }
  void Press(Key key) { level->KeysVariables(KeyVariables(key)); }

  LevelMainController* level = nullptr;
  ModelHuman* runner = nullptr;
  ModelHuman* hunter = nullptr;
  std::vector<std::string> triggerKeys;
};

// --- Building areas -------------------------------------------------------------------------------------------

using testing::LevelBuildTest;

TEST_F(LevelBuildTest, AnAreasTypeSelectsItsKindByExactText) {
  auto sets = BuildText(OneObject(R"(
    <Area Type="Trick" Name="flip" ItemName="TRICK_FLIP" Score="7" X="10" Y="20" Width="30" Height="40"/>
    <Area Type="Help" Name="hint" Key="Down" Description="tutorial_slide"/>
    <Area Type="Catch" Name="trap" Distance="450"/>
    <Area Type="trick" Name="lower"/>
    <Area Type="Zone" Name="plain"/>)"));
  ASSERT_NE(sets, nullptr);
  ASSERT_EQ(sets->Areas.size(), 5u);
  struct Case {
    std::string_view name;
    AreaType type;
    std::string_view className;
  } cases[] = {{"flip", AreaType::Trick, "TrickAreaRunner"},
               {"hint", AreaType::Help, "TutorialAreaRunner"},
               {"trap", AreaType::Catch, "ArrestAreaRunner"},
               {"lower", AreaType::None, "AreaRunner"},
               {"plain", AreaType::None, "AreaRunner"}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const AreaRunner& area = *sets->Areas[i];
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(area.Name, cases[i].name);
    EXPECT_EQ(area.Type(), cases[i].type);
    EXPECT_EQ(area.ClassName(), cases[i].className);
    EXPECT_EQ(area.TypeClass, RunnerType::Area);
    EXPECT_FALSE(area.Sticky);
    EXPECT_EQ(area.NameHash, Runner::HashCode(cases[i].name));
  }
  EXPECT_EQ(sets->Areas[3]->TypeName, "trick");

  const auto& trick = static_cast<const TrickAreaRunner&>(*sets->Areas[0]);
  EXPECT_EQ(trick.itemName, "TRICK_FLIP");
  EXPECT_EQ(trick.score, 7);
  EXPECT_EQ(trick.rectangle, Rectangle(10, 20, 30, 40));
  EXPECT_EQ(trick.Point3, Vector3d(40, 60, 0));
  // No level is running, so nobody owns the trick.
  EXPECT_FALSE(trick.isActive);
  const auto& hint = static_cast<const TutorialAreaRunner&>(*sets->Areas[1]);
  EXPECT_EQ(hint.Key.Key(), Key::Down);
  EXPECT_EQ(hint.Description, "tutorial_slide");
  EXPECT_EQ(static_cast<const ArrestAreaRunner&>(*sets->Areas[2]).Distance, 450);
  EXPECT_EQ(ArrestAreaRunner(0, 0, 1, 1, "bare", {}).Distance, 200);

  // A plain area lets every key through and offers its reactions without a condition.
  AreaRunner& plain = *sets->Areas[4];
  EXPECT_TRUE(plain.OnKeyClick(KeyVariables(Key::Left)));
}

// --- Catch areas ---------------------------------------------------------------------------------------------

TEST_F(AreaTest, ACatchAreaArmsForATargetBehindTheHunterByMoreThanItsDistance) {
  Start();
  ArrestAreaRunner& area = AreaNamed<ArrestAreaRunner>(location(), "Catch");
  ASSERT_EQ(area.Distance, 300);
  struct Case {
    int facing;
    // The runner's centre of mass relative to the hunter's.
    double runnerOffset;
    bool armed;
  } cases[] = {{1, -350, true}, {1, -250, false}, {1, 350, false},
               {-1, 350, true}, {-1, 250, false}, {-1, -350, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "facing " << c.facing << ", runner at " << c.runnerOffset);
    level->Reload();  // forgets the targets
    RunningAt(*hunter, 35200, c.facing);
    ASSERT_EQ(hunter->Sign(), c.facing);
    PlaceCentre(*runner, 35200 + c.runnerOffset);
    area.Activate(*hunter);
    EXPECT_EQ(area.IsArrest, c.armed);
    EXPECT_EQ(area.ArrestModels, c.armed ? std::vector<ModelHuman*>{runner} : std::vector<ModelHuman*>{});
    EXPECT_EQ(area.ActiveModel, hunter);
    EXPECT_EQ(ArrestAreaRunner::ActiveArrest(), &area);
    EXPECT_EQ(area.ReactionInfo(*hunter).CatchArmed, c.armed);
    // Whichever figure leaves disarms it.
    area.Deactivate(*runner);
    EXPECT_FALSE(area.IsArrest);
    EXPECT_EQ(ArrestAreaRunner::ActiveArrest(), nullptr);
  }
}

TEST_F(AreaTest, TheRunnerReachingACatchAreaFirstSwitchesItOffUntilTheReload) {
  Start();
  ArrestAreaRunner& area = AreaNamed<ArrestAreaRunner>(location(), "Catch");
  area.Activate(*runner);
  EXPECT_FALSE(area.IsEnabled());
  RunningAt(*hunter, 35200);
  PlaceCentre(*runner, 34800);
  area.Activate(*hunter);
  EXPECT_FALSE(area.IsArrest);
  EXPECT_TRUE(area.ArrestModels.empty());
  EXPECT_EQ(ArrestAreaRunner::ActiveArrest(), nullptr);
  EXPECT_FALSE(area.ReactionInfo(*hunter).CatchArmed);

  level->Reload();
  EXPECT_TRUE(area.IsEnabled());
  RunningAt(*hunter, 35200);
  PlaceCentre(*runner, 34800);
  area.Activate(*hunter);
  EXPECT_TRUE(area.IsArrest);
}

// The hunter runs into the catch area with the runner running behind it: its run offers the arrest move bound
// to the area's name, which the filter lets through only while the area is armed.
TEST_F(AreaTest, AHunterAheadOfTheRunnerArrestsItOnlyThroughAnArmedCatchArea) {
  struct Case {
    const char* what;
    double hunterStart;
    double runnerStart;
    bool arrest;
  } cases[] = {{"hunter 700 ahead", 34400, 33700, true},
               {"hunter only 200 ahead", 34400, 34200, false},
               {"runner first", 34300, 34500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start();
    Run(*hunter, c.hunterStart);
    Run(*runner, c.runnerStart);
    const bool ended = TickUntil([&] { return level->LastEnd() != RunEnd::None; }, 200);
    EXPECT_EQ(ended, c.arrest);
    if (c.arrest) {
      EXPECT_EQ(level->LastEnd(), RunEnd::Arrest);
      EXPECT_EQ(hunter->AnimationName(), "Arrest");
      // The camera turns to the hunter.
      const auto& camera = level->Camera();
      EXPECT_EQ(camera.Node().Node, hunter->ModelObject()->CameraNode().Node);
    } else {
      EXPECT_GT(Centre(*hunter).X, 35400) << "ran through the area";
      EXPECT_EQ(hunter->AnimationName(), "Run");
    }
  }
}

// --- Trick areas ---------------------------------------------------------------------------------------------

TEST_F(AreaTest, UpInsideATrickAreaGivesTheTrickOnlyWhenItIsBoughtAndTheFigureMayDoTricks) {
  struct Case {
    bool bought;
    bool figureTricks;
    const char* move;
    int tricks;
    int notBoughtNotices;
  } cases[] = {{true, true, "JumpTumble", 1, 0}, {false, true, "Jump", 0, 1}, {true, false, "Jump", 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "bought " << c.bought << ", may do tricks " << c.figureTricks);
    services_.items.clear();
    services_.sounds.clear();
    if (c.bought) services_.items[kTrick] = 1;
    Start();
    runner->UserData().IsTrick = c.figureTricks;
    TrickAreaRunner& area = AreaNamed<TrickAreaRunner>(location(), "TrickJumpTumble");
    ASSERT_EQ(area.isActive, c.bought);
    ASSERT_TRUE(TickUntil([&] { return Centre(*runner).X > 700; }, 300));
    EXPECT_EQ(TrickAreaRunner::Current(), c.figureTricks ? &area : nullptr);
    Press(Key::Up);
    ASSERT_TRUE(TickUntil([&] { return runner->AnimationName() != "Run"; }, 20));
    EXPECT_EQ(runner->AnimationName(), c.move);
    EXPECT_EQ(runner->collectedTricksCount(), c.tricks);
    EXPECT_EQ(runner->CollectedPoints(), 50 * c.tricks);
    EXPECT_EQ(scene_->TrickNotBuyShown(), c.notBoughtNotices);
    EXPECT_EQ(triggerKeys, std::vector<std::string>{"Up"});
    const bool sounded = std::count(services_.sounds.begin(), services_.sounds.end(), "trick_activate") == 1;
    EXPECT_EQ(sounded, c.tricks == 1);
    if (c.tricks == 1) {
      EXPECT_EQ(scene_->ActivatedTrickName(), kTrick);
      EXPECT_EQ(scene_->ActivatedTrickScore(), "50");
      const TrickGO& view = *area.content();
      EXPECT_EQ(view.animation()->Atlas(), TrickGO::kActivateAnimation);
      EXPECT_EQ(view.animation()->Iterations, 1);
      EXPECT_TRUE(view.animation()->IsWork());
      EXPECT_FALSE(view.IconObject()->ActiveSelf());
    }
  }
}

TEST_F(AreaTest, TheTrickViewShowsOwnershipAndHidesWhenItsActivationEnds) {
  Start();
  TrickAreaRunner& area = AreaNamed<TrickAreaRunner>(location(), "TrickJumpTumble");
  TrickGO& view = *area.content();
  ASSERT_EQ(&view.GetObject(), area.EngineObject());
  // The view stands at the middle of the area, in front of the layer.
  EXPECT_EQ(view.GetObject().LocalPosition(), (engine::Vec3{800, 500, -10}));
  EXPECT_EQ(view.GetObject().Parent(), location().Sets().Containers().at(1.0f)->Object());
  // Not owned: the idle animation's first frame under the lock.
  EXPECT_EQ(view.animation()->Atlas(), TrickGO::kIdleAnimation);
  EXPECT_EQ(view.animation()->Iterations, -1);
  EXPECT_FALSE(view.animation()->IsWork());
  EXPECT_EQ(view.animationSprite()->atlas, TrickGO::kIdleAnimation);
  EXPECT_EQ(view.trickIcon()->atlas, TrickGO::kLockIcon);
  EXPECT_TRUE(view.trickIcon()->flipY);

  // Bought in a popup during the run: the area learns it on the refresh.
  services_.items[kTrick] = 1;
  EXPECT_FALSE(area.isActive);
  level->RefreshTricks();
  EXPECT_TRUE(area.isActive);
  EXPECT_TRUE(view.animation()->IsWork());
  EXPECT_EQ(view.trickIcon()->atlas, "LevelContent/Tricks/Icons/TRACK_TRICK_JUMPTUMBLE");

  view.RunActivate();
  EXPECT_FALSE(view.IconObject()->ActiveSelf());
  EXPECT_TRUE(view.AnimationObject()->ActiveSelf());
  // A refresh without a change leaves the view alone.
  level->RefreshTricks();
  EXPECT_FALSE(view.IconObject()->ActiveSelf());
  // The activation's five frames at 20 a second take a quarter of a second; its player's end hides it.
  for (int i = 0; i < 12; ++i) Tick();
  EXPECT_TRUE(view.AnimationObject()->ActiveSelf());
  EXPECT_TRUE(view.animation()->IsWork());
  for (int i = 0; i < 8; ++i) Tick();
  EXPECT_FALSE(view.animation()->IsWork());
  EXPECT_FALSE(view.AnimationObject()->ActiveSelf());
  // A reload shows the view as at the start, and the end of its endless run hides nothing.
  view.RunActivate();
  level->Reload();
  EXPECT_TRUE(view.AnimationObject()->ActiveSelf());
  EXPECT_TRUE(view.IconObject()->ActiveSelf());
  EXPECT_EQ(view.animation()->Atlas(), TrickGO::kIdleAnimation);
  EXPECT_EQ(view.animation()->Iterations, -1);
  EXPECT_TRUE(view.animation()->IsWork());
  view.OnIterationsEnd();
  EXPECT_TRUE(view.AnimationObject()->ActiveSelf());
  // The idle animation loops on: its frames advance (the first step of a player shows its frame 0 again).
  const int frame = view.animation()->ShownFrame();
  for (int i = 0; i < 8; ++i) Tick();
  EXPECT_NE(view.animation()->ShownFrame(), frame);
  EXPECT_EQ(view.animationSprite()->frame, "trick_idle_0" + std::to_string(view.animation()->ShownFrame()));
}

TEST_F(AreaTest, TheCurrentTrickAreaIsTheOneEnteredLastAndLeavingEitherClearsIt) {
  Start();
  TrickAreaRunner& first = AreaNamed<TrickAreaRunner>(location(), "TrickJumpTumble");
  TrickAreaRunner& second = AreaNamed<TrickAreaRunner>(location(), "TrickFar");
  hunter->UserData().IsTrick = true;
  first.Activate(*runner);
  second.Activate(*hunter);
  EXPECT_EQ(TrickAreaRunner::Current(), &second);
  // A bot's trick move counts for nothing.
  TrickAreaRunner::TrickGetByModel(*hunter);
  EXPECT_EQ(hunter->collectedTricksCount(), 0);
  first.Deactivate(*runner);
  EXPECT_EQ(TrickAreaRunner::Current(), nullptr);
  // The player outside every trick area gets nothing either.
  TrickAreaRunner::TrickGetByModel(*runner);
  EXPECT_EQ(runner->collectedTricksCount(), 0);
  EXPECT_TRUE(services_.sounds.empty());

  // A figure not allowed tricks changes nothing.
  runner->UserData().IsTrick = false;
  first.Activate(*runner);
  EXPECT_EQ(TrickAreaRunner::Current(), nullptr);
  second.Activate(*hunter);
  first.Deactivate(*runner);
  EXPECT_EQ(TrickAreaRunner::Current(), &second);
  // Every trick area's reset clears it.
  first.Reset();
  EXPECT_EQ(TrickAreaRunner::Current(), nullptr);
}

// --- Tutorial areas ------------------------------------------------------------------------------------------

TEST_F(AreaTest, ATutorialAreaSlowsTheRunnerWhileRunningAndTheWrongKeyKeepsItSlow) {
  Start();
  TutorialAreaRunner& area = AreaNamed<TutorialAreaRunner>(location(), "Hint");
  EXPECT_EQ(level->slowModeFrames(), 1);
  ASSERT_TRUE(TickUntil([&] { return TutorialAreaRunner::current() != nullptr; }, 500));
  EXPECT_EQ(TutorialAreaRunner::current(), &area);
  EXPECT_GE(Centre(*runner).X, 2600);
  EXPECT_EQ(level->slowModeFrames(), 10);
  EXPECT_TRUE(scene_->IsTutorialVisible());
  EXPECT_EQ(scene_->TutorialKey().Key(), Key::Up);
  EXPECT_EQ(scene_->TutorialDescription(), "tutorial_jump");

  // A wrong key is held (and may start a move) but reaches no trigger zone; the area keeps waiting.
  Press(Key::Left);
  EXPECT_EQ(runner->ControllerKeys().KeyVariables()->Key(), Key::Left);
  EXPECT_TRUE(triggerKeys.empty());
  EXPECT_EQ(TutorialAreaRunner::current(), &area);
  EXPECT_EQ(level->slowModeFrames(), 10);

  // The right key releases it at once and reaches the trigger zones.
  Press(Key::Up);
  EXPECT_EQ(TutorialAreaRunner::current(), nullptr);
  EXPECT_EQ(level->slowModeFrames(), 1);
  EXPECT_FALSE(scene_->IsTutorialActive());
  EXPECT_EQ(triggerKeys, std::vector<std::string>{"Up"});
  // Leaving afterwards holds nothing.
  ASSERT_TRUE(TickUntil([&] { return Centre(*runner).X > 2800; }, 200));
  EXPECT_FALSE(level->tutorialPause());
}

TEST_F(AreaTest, LeavingATutorialAreaWithoutItsKeyHoldsTheLevelUntilTheKey) {
  Start();
  ASSERT_TRUE(TickUntil([&] { return TutorialAreaRunner::current() != nullptr; }, 500));
  ASSERT_TRUE(TickUntil([&] { return level->tutorialPause(); }, 400));
  EXPECT_GT(Centre(*runner).X, 2700);
  const std::uint32_t frames = level->FrameCount();
  const Vector3d held = Centre(*runner);
  for (int i = 0; i < 10; ++i) Tick();
  EXPECT_EQ(level->FrameCount(), frames);
  EXPECT_EQ(Centre(*runner), held);

  Press(Key::Up);
  EXPECT_FALSE(level->tutorialPause());
  EXPECT_EQ(level->slowModeFrames(), 1);
  EXPECT_EQ(TutorialAreaRunner::current(), nullptr);
  Tick();
  EXPECT_EQ(level->FrameCount(), frames + 1);
}

TEST_F(AreaTest, AReloadReleasesTheTutorialHoldSlowModeAndArea) {
  Start();
  ASSERT_TRUE(TickUntil([&] { return TutorialAreaRunner::current() != nullptr; }, 500));
  ASSERT_TRUE(TickUntil([&] { return level->tutorialPause(); }, 400));
  level->Reload();
  EXPECT_FALSE(level->tutorialPause());
  EXPECT_EQ(level->slowModeFrames(), 1);
  EXPECT_FALSE(scene_->IsTutorialActive());
  EXPECT_EQ(TutorialAreaRunner::current(), nullptr);
  // Every key of the new run reaches the trigger zones.
  Press(Key::Down);
  EXPECT_EQ(triggerKeys, std::vector<std::string>{"Down"});
}

TEST_F(AreaTest, ATutorialAreaWaitsOnlyForThePlayerRunningInClassicMode) {
  struct Case {
    const char* what;
    bool hunterMode;
    bool bot;
    bool jumping;
    bool runFailed;
    bool waits;
  } cases[] = {{"the runner running", false, false, false, false, true},
               {"Hunter mode", true, false, false, false, false},
               {"a bot", false, true, false, false, false},
               {"outside an action interval", false, false, true, false, false},
               {"after the run failed", false, false, false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Start(c.hunterMode);
    TutorialAreaRunner& area = AreaNamed<TutorialAreaRunner>(location(), "Hint");
    ModelHuman& model = c.bot ? *hunter : *runner;
    RunningAt(model, 2650);
    if (c.jumping) model.PlayAnimation("Jump", false, 0);
    if (c.runFailed) level->Loss(*hunter, 5);
    area.Activate(model);
    EXPECT_EQ(TutorialAreaRunner::current(), c.waits ? &area : nullptr);
    EXPECT_EQ(level->slowModeFrames(), c.waits ? 10 : 1);
    // Any figure that leaves while the area waits holds the level.
    area.Deactivate(*hunter);
    EXPECT_EQ(level->tutorialPause(), c.waits);
  }
}

// --- What the level keeps current ----------------------------------------------------------------------------

TEST_F(AreaTest, TheCurrentAreasAreForgottenAtReloadAndWhenTheLevelIsCleared) {
  for (const bool clear : {false, true}) {
    SCOPED_TRACE(clear ? "clear" : "reload");
    Start();
    RunningAt(*runner, 2650);
    RunningAt(*hunter, 35200);
    AreaNamed<TutorialAreaRunner>(location(), "Hint").Activate(*runner);
    AreaNamed<TrickAreaRunner>(location(), "TrickJumpTumble").Activate(*runner);
    AreaNamed<ArrestAreaRunner>(location(), "Catch").Activate(*hunter);
    ASSERT_NE(TutorialAreaRunner::current(), nullptr);
    ASSERT_NE(TrickAreaRunner::Current(), nullptr);
    ASSERT_NE(ArrestAreaRunner::ActiveArrest(), nullptr);
    if (clear) {
      level->ClearScene();
    } else {
      level->Reload();
    }
    EXPECT_EQ(TutorialAreaRunner::current(), nullptr);
    EXPECT_EQ(TrickAreaRunner::Current(), nullptr);
    EXPECT_EQ(ArrestAreaRunner::ActiveArrest(), nullptr);
  }
  // Once the level is gone no areas are live at all.
  root_->DestroyImmediate();
  root_ = nullptr;
  EXPECT_EQ(LevelAreas::Live(), nullptr);
}

}  // namespace
}  // namespace freerun
