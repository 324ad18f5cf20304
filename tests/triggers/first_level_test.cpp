// The first level's trigger scripts in both modes: the start zone gives the camera to the runner and the
// mode's message shows; the bird and the splinters wait for the runner; the bots jump every gap at the zones
// that press Up for them; the ferry goes across once; the finish wins for the runner only; the target gives
// up on the last roof. (The recorded runs of tests/runs play the whole runs.)

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "character/input/key_variables.h"
#include "level/build/animation_runner.h"
#include "level/build/object_runner.h"
#include "level/build/particle_runner.h"
#include "level/build/visual_runner.h"
#include "level/runtime/platform_runner.h"
#include "scripted_level_support.h"
#include "triggers/zone/trigger_runner.h"
#include "value_views.h"

namespace freerun {
namespace {

constexpr const char* kLevel = "DOWNTOWN_STORY_01.xml";
// The lane (content-src/levels/README.md): the last roof, and where the target gives up.
constexpr double kFinishRoof = 5450;
constexpr double kTargetRest = 6020;

class FirstLevelScriptsTest : public trigger_testing::ScriptedLevelTest {
 protected:
  void Start(bool hunterMode) { ASSERT_TRUE(StartScripted(kLevel, hunterMode, 1).IsBuilt()); }
  // Plays the key script ("STEP:KEY" at each step) for `steps` steps or until the run ends.
  void Play(const std::map<int, Key>& keys, int steps) {
    for (int i = 0; i < steps && level_->LastEnd() == RunEnd::None; ++i) {
      if (const auto key = keys.find(step_); key != keys.end()) level_->KeysVariables(KeyVariables(key->second));
      Step();
    }
  }
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    for (const Heard& heard : heard_) {
      if (heard.message.kind == "message") texts.push_back(heard.message.text);
    }
    return texts;
  }
  // The first zone of that name.
  TriggerRunner& Zone(const std::string& name) const {
    for (TriggerRunner* zone : Triggers().Triggers()) {
      if (zone->Name == name) return *zone;
    }
    throw std::logic_error("no zone " + name);
  }
  // A bot left to run the lane alone: the runner goes limp at once (which ends no run).
  void LeaveTheLaneTo(const std::string& bot, int steps) {
    Model("Runner").StartPhysics();
    double furthest = 0;
    for (int i = 0; i < steps && !Model(bot).IsPhysics(); ++i) {
      Step();
      furthest = std::max(furthest, ComX(bot));
    }
    furthest_ = furthest;
  }

  double furthest_ = 0;
};

TEST_F(FirstLevelScriptsTest, TheStartGivesTheCameraToTheRunnerAndTellsTheMode) {
  for (const bool hunterMode : {false, true}) {
    SCOPED_TRACE(hunterMode ? "Hunter" : "Classic");
    ASSERT_TRUE(Restart(kLevel, hunterMode, 1).IsBuilt());
    Step();
    EXPECT_EQ(level_->Camera().Node().Node, Model("Runner").ModelObject()->CameraNode().Node);
    Steps(100);
    EXPECT_THAT(Messages(), ::testing::ElementsAre(hunterMode ? "msg_catch_target" : "msg_hunter_behind"));
  }
}

TEST_F(FirstLevelScriptsTest, TheBirdFliesOffAndTheSplintersFlyAsTheRunnerComesToThem) {
  Start(false);
  const Elements& perch = *Zone("Bird").ParentElements;
  const Elements& crate = *Zone("Splinters").ParentElements;
  ASSERT_EQ(perch.Animations.size(), 1u);
  ASSERT_EQ(crate.Particles.size(), 4u);
  const VisualRunner& sitting = *perch.Visuals.front();
  EXPECT_TRUE(sitting.IsEnabled());
  Steps(30);
  EXPECT_TRUE(perch.Animations.front()->IsPlay);
  EXPECT_FALSE(sitting.IsEnabled());
  EXPECT_FALSE(crate.Particles.front()->IsRender()) << "the splinters wait for the runner at the box";
  Play({{150, Key::Up}, {264, Key::Up}}, 400);
  int thrown = 0;
  for (int i = 0; i < 4 && !thrown; ++i) thrown = crate.Particles[static_cast<std::size_t>(i)]->LiveCount() > 0;
  EXPECT_TRUE(thrown);
}

TEST_F(FirstLevelScriptsTest, TheHunterJumpsEveryGapAndTheFinishWinsForTheRunnerOnly) {
  Start(false);
  LeaveTheLaneTo("Hunter", 1400);
  EXPECT_GT(furthest_, kFinishRoof) << "the hunter did not clear every gap";
  EXPECT_EQ(level_->LastEnd(), RunEnd::None);
}

TEST_F(FirstLevelScriptsTest, TheTargetJumpsEveryGapAndGivesUpOnTheLastRoof) {
  Start(true);
  LeaveTheLaneTo("Target", 1200);
  ModelHuman& target = Model("Target");
  EXPECT_FALSE(target.IsPhysics());
  EXPECT_TRUE(target.IsEnabled());
  EXPECT_FALSE(target.IsPlay()) << "it stands still";
  EXPECT_NEAR(ComX("Target"), kTargetRest, 30);
}

TEST_F(FirstLevelScriptsTest, TheRunnerLandingOnTheFerrySendsItAcrossOnce) {
  Start(false);
  const ObjectRunner* ferry = nullptr;
  for (const auto& child : Zone("FerrySend").ParentElements->ParentObject()->Childs) {
    if (child->Name == "Ferry") ferry = child.get();
  }
  ASSERT_NE(ferry, nullptr);
  const PlatformRunner& deck = *ferry->Element().Platforms.front();
  const float rest = deck.XQuad;
  // The recorded win without a jump over the last gap: the ferry carries the runner over it.
  Play({{150, Key::Up}, {264, Key::Up}, {710, Key::Up}, {832, Key::Up}}, 1100);
  EXPECT_EQ(level_->LastEnd(), RunEnd::Win);
  EXPECT_NEAR(deck.XQuad - rest, 150, 0.5);
  EXPECT_EQ(ReadInt(*Zone("FerrySend").GetVar("_done")), 1);
}

}  // namespace
}  // namespace freerun
