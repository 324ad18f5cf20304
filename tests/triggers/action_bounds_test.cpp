// The world actions and the records a level fills, at and below their bounds (action_bound_levels.h builds
// the levels): a Choose resets at once at a reload and at a copy, its children with it, and pays its resets
// within a step; a Spawn whose search spends the step goes on where it stopped; a flood of sounds leaves the
// other zones' messages in the simulator's record; and a walk of the level's objects gives them in order.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "action_bound_levels.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/util/random.h"
#include "level/build/elements.h"
#include "level/build/object_runner.h"
#include "level/build/visual_runner.h"
#include "level/play/level_simulation.h"
#include "scripted_level_support.h"
#include "triggers/actions/object_walk.h"
#include "triggers/script/trigger_event.h"
#include "triggers/trigger_limits.h"
#include "value_views.h"

namespace freerun {
namespace {

namespace levels = action_bound_levels;
using trigger_limits::kZoneStepReads;

class ActionBoundsTest : public trigger_testing::ScriptedLevelTest {
 protected:
  // Writes `text` as a level of the test content and plays it from its start: false when it is not built.
  [[nodiscard]] bool Replay(const std::string& file, const std::string& text) {
    std::ofstream(std::filesystem::path(ResourceManager::Root()) / "LevelXmls" / file) << text;
    log_.Clear();
    return Restart(file).IsBuilt();
  }
  int Count(const std::string& zone, const std::string& name) const { return ReadInt(*Zone(zone).GetVar("_" + name)); }
  // The vanishing images of `zone`'s element set, each shown (enabled) or not.
  std::vector<bool> Shown(const std::string& zone) const {
    std::vector<bool> shown;
    for (const VisualRunner* visual : Zone(zone).ParentElements->Visuals) {
      if (visual->IsVanishing()) shown.push_back(visual->IsEnabled());
    }
    return shown;
  }
  std::string Logged() const {
    std::string text;
    for (const engine::LogRecord& record : log_.Records()) text += record.text + "\n";
    return text;
  }
};

// --- Choose ----------------------------------------------------------------------------------------------

TEST_F(ActionBoundsTest, AChooseLeftUnfinishedIsResetAtOnceWithItsChildrenAsItsRestGoesOn) {
  // The runner enters Bird: its Choose hides the bird (Execute) and waits. The rest goes on as a copy, and
  // the loop's own Choose is reset, its Execute with it: the bird shows again in the same step, and the
  // sound comes 30 steps later, from the copy, which ran its children in order.
  ASSERT_TRUE(Replay("ACTION_BIRD.xml", levels::BirdOnAChoose()));
  ASSERT_TRUE(StepUntil([this] { return Triggers().Runner().Pending() > 0; }, 600)) << "the runner never entered";
  const int entered = step_ - 1;
  EXPECT_EQ(Shown("Bird"), std::vector<bool>{true}) << "the bird shows again in the step of the Enter";
  Steps(40);
  EXPECT_EQ(StepsOf("flown"), std::vector<int>{entered + 30});
  EXPECT_EQ(Shown("Bird"), std::vector<bool>{true});
}

TEST_F(ActionBoundsTest, AReloadShowsAgainTheImagesOfAnExecuteInAChooseAsOfABareOne) {
  ASSERT_TRUE(Replay("ACTION_RELOAD.xml", levels::ImagesHiddenByAnExecuteAndByAChooseOfOne()));
  for (const char* zone : {"Bare", "Chosen"}) Zone(zone).CheckEvent(TE_Activate("hide"), nullptr);
  EXPECT_EQ(Shown("Bare"), std::vector<bool>{false});
  EXPECT_EQ(Shown("Chosen"), std::vector<bool>{false});
  level_->Reload();
  EXPECT_EQ(Shown("Bare"), std::vector<bool>{true});
  EXPECT_EQ(Shown("Chosen"), std::vector<bool>{true}) << "the Choose's reset resets its Execute at once";
}

TEST_F(ActionBoundsTest, AResetThatShowsThousandsOfImagesAgainIsWorkOfItsStep) {
  // Walker's timer runs a Choose of an Execute over 18,000 images in every step; the Choose is left
  // unfinished and reset at each firing, which shows the hidden images again. Every image shown or hidden
  // in a step is one of Walker's reads of that step, and Walker never passes its share.
  ASSERT_TRUE(Replay("ACTION_IMAGES.xml", levels::AChooseOfAnExecuteOverImages(18000)));
  std::vector<bool> before = Shown("Walker");
  int changed = 0;
  for (int step = 0; step < 60; ++step) {
    Step();
    const std::vector<bool> now = Shown("Walker");
    int changes = 0;
    for (std::size_t i = 0; i < now.size(); ++i) changes += now[i] != before[i] ? 1 : 0;
    changed += changes;
    const int reads = Zone("Walker").StepWork().reads;
    ASSERT_LE(reads, kZoneStepReads) << "step " << step;
    ASSERT_LE(changes, reads) << "step " << step;
    before = now;
  }
  EXPECT_GT(changed, 18000) << "the images were hidden and shown again";
  EXPECT_EQ(Count("Clock", "ticks"), 60);
}

// --- Spawn -----------------------------------------------------------------------------------------------

TEST_F(ActionBoundsTest, ASpawnWhoseSearchSpendsTheStepReadsItsFiguresNameInTheNextAndGoesOnWhereItStopped) {
  // The search of 6,000 spawn points and the figure's name, a variable of 4,033 reads, do not fit one
  // step's share: the search is kept, and the name read in the next step.
  ASSERT_TRUE(Replay("ACTION_SPAWN.xml", levels::ASpawnThroughAWideName(6000)));
  ASSERT_TRUE(StepUntil([this] { return Count("Spawner", "spawned") > 0; }, 20)) << Logged();
  EXPECT_NEAR(Model("0").ModelObject()->PivotNode()->Start->X, 20000, 10) << "at Far, the last spawn point";
  EXPECT_EQ(Count("Spawner", "spawned"), 1);
}

TEST_F(ActionBoundsTest, ASpawnWhoseValuesAndFiguresNameWouldReadMoreThanAShareIsLeftOutAtLoad) {
  ASSERT_TRUE(Replay("ACTION_SPAWN_WIDE.xml", levels::ASpawnThatReadsMoreThanAShare()));
  EXPECT_EQ(Zone("Spawner").LoopActions(0).size(), 0u);
  EXPECT_EQ(log_.CountAny("Trigger \"Spawner\": the action Spawn (ACTION_SPAWN_WIDE.xml, "), 1) << Logged();
  EXPECT_EQ(log_.CountAny("would read 8193 values in one activation, more than a zone reads in a step (8192)"), 1)
      << Logged();
}

// --- The record of what the level showed -------------------------------------------------------------------

TEST(ActionRecordsTest, AZoneThatFloodsTheSimulatorsRecordLeavesTheOthersTheirMessages) {
  // Three zones play 900 sounds of random names in every step, filling the record in the first; Door's
  // message, 141 steps in, is still listed, in its step, in place of the last sound of a flooding zone.
  const std::filesystem::path root = play_testing::TestContent::Root("triggers_play");
  std::ofstream(root / "LevelXmls" / "ACTION_NOISE.xml") << levels::SoundsOfRandomNamesBesideDoor(3, 900);
  TriggerScripting scripting;
  const std::vector<std::string> args = {"--content", root.string(), "--level", "ACTION_NOISE.xml", "--steps", "200"};
  std::ostringstream out;
  std::ostringstream err;
  ASSERT_EQ(SimulationMain(args, out, err, {}, &scripting), 0) << err.str();
  const nlohmann::ordered_json report = nlohmann::ordered_json::parse(out.str());
  const nlohmann::ordered_json& messages = report["messages"];
  ASSERT_EQ(messages.size(), HeadlessLevelServices::kRecords);
  std::vector<int> doorSteps;
  int lastStep = 0;
  for (const auto& message : messages) {
    EXPECT_GE(message["step"].get<int>(), lastStep) << "the record keeps the order of the run";
    lastStep = message["step"].get<int>();
    if (message["text"] == "door") doorSteps.push_back(lastStep);
  }
  ASSERT_EQ(doorSteps.size(), 1u);
  EXPECT_GT(doorSteps.front(), 100);
  EXPECT_GT(report["messagesLeftOut"].get<std::size_t>(), 2700u * 150);
}

// --- Walks of the level's objects ----------------------------------------------------------------------------

TEST(ObjectWalkTest, GivesEachObjectBeforeItsChildrenInOrderAndLeavesOutWhatItIsToldToSkip) {
  // Against a walk by recursion: trees of random shapes, deep chains and wide ones among them, each walked
  // with its children skipped at random objects, and stopped and gone on with at every object.
  Random random(5);
  for (int tree = 0; tree < 40; ++tree) {
    SCOPED_TRACE(tree);
    ObjectRunner root(0, nullptr);
    std::vector<ObjectRunner*> all{&root};
    const int size = 1 + random.NextInt(0, 300);
    const bool chain = tree % 4 == 0;
    for (int i = 1; i < size; ++i) {
      ObjectRunner* parent =
          chain ? all.back() : all[static_cast<std::size_t>(random.NextInt(0, static_cast<int>(all.size())))];
      parent->Childs.push_back(std::make_unique<ObjectRunner>(static_cast<std::uint32_t>(i), parent));
      all.push_back(parent->Childs.back().get());
    }
    std::set<const ObjectRunner*> skip;
    for (const ObjectRunner* object : all) {
      if (random.NextInt(0, 5) == 0) skip.insert(object);
    }
    const auto skipped = [&](const ObjectRunner* object) { return skip.contains(object); };

    std::vector<const ObjectRunner*> expected;
    const std::function<void(const ObjectRunner&)> visit = [&](const ObjectRunner& object) {
      expected.push_back(&object);
      if (skipped(&object)) return;
      for (const auto& child : object.Childs) visit(*child);
    };
    visit(root);

    ObjectWalk walk;
    walk.Start(&root);
    std::vector<const ObjectRunner*> walked;
    while (!walk.AtEnd()) {
      const ObjectRunner* object = walk.Next();
      ASSERT_NE(object, nullptr);
      walked.push_back(object);
      if (skipped(object)) walk.SkipChildren();
    }
    EXPECT_EQ(walked, expected);
    EXPECT_EQ(walk.Next(), nullptr);
  }
  ObjectWalk none;
  none.Clear();
  EXPECT_TRUE(none.AtEnd());
  EXPECT_EQ(none.Next(), nullptr);
}

TEST_F(ActionBoundsTest, AnActivateUnderADeepChainReachesTheZoneBelowItAtEveryWalk) {
  ASSERT_TRUE(Replay("ACTION_CHAIN.xml", levels::AnActivateUnderADeepChain(90, 300)));
  Steps(50);
  EXPECT_GE(Count("Ear", "heard"), 48);
  EXPECT_EQ(Count("Clock", "ticks"), 50);
}

}  // namespace
}  // namespace freerun
