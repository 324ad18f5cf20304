// A figure's contacts with zones whose scripts change what the contact sees: an Enter that makes the zone
// test another node, an Enter that sends the runner back into the zone or beside it, lines crossed while the
// zone's reads of the step are spent, before or after the runner entered it, and zones the runner leaves
// within one step (contact_levels.h builds the levels).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "character/input/key_variables.h"
#include "character/model/model_object.h"
#include "character/model/node_names.h"
#include "contact_levels.h"
#include "scripted_level_support.h"
#include "triggers/zone/controller_trigger.h"
#include "triggers/zone/trigger_runner.h"
#include "value_views.h"

namespace freerun {
namespace {

namespace levels = contact_levels;
using ::testing::ElementsAre;

class ContactShapesTest : public trigger_testing::ScriptedLevelTest {
 protected:
  // Writes `text` as a level of the test content and starts it.
  void Start(const std::string& file, const std::string& text) {
    std::ofstream(std::filesystem::path(ResourceManager::Root()) / "LevelXmls" / file) << text;
    ASSERT_TRUE(Restart(file).IsBuilt());
  }
  int Count(const std::string& zone, const std::string& name) const {
    return ReadInt(*Zone(zone).GetVar("_" + name));
  }
  // The contact sounds of the counted zones (enter, line, exit), in order.
  std::vector<std::string> Contacts() const {
    std::vector<std::string> contacts;
    for (const std::string& sound : Sounds()) {
      if (sound == "enter" || sound == "line" || sound == "exit") contacts.push_back(sound);
    }
    return contacts;
  }
  bool Inside(const std::string& zone) const {
    const auto& active = static_cast<const ControllerTrigger*>(Model("Runner").ControllerTrigger())->ActiveTriggers();
    return std::find(active.begin(), active.end(), &Zone(zone)) != active.end();
  }
};

TEST_F(ContactShapesTest, ALineSamplesTheNodeThatTheZonesNodeVariableNamesAtThatSample) {
  // Crowned's Enter makes it test the crown in place of the centre of mass; its line lies between the two,
  // and neither crosses it while the runner runs flat through the zone.
  Start("CONTACT_NODE.xml", levels::AnEnterThatChangesTheTestedNode());
  ASSERT_TRUE(StepUntil([&] { return ComX("Runner") > 1200; }, 600));
  EXPECT_THAT(Contacts(), ElementsAre("enter", "exit"));
  EXPECT_EQ(Count("Crowned", "crossed"), 0);
}

TEST_F(ContactShapesTest, AZoneWhoseEnterSendsTheRunnerBackInsideItKeepsItListedAndHearsItLeave) {
  // Pad's Enter respawns the runner at a point inside the pad: the runner is inside the zone after the
  // event, so it stays listed; it runs on and out of the pad, which hears one Exit.
  Start("CONTACT_PAD.xml", levels::AnEnterThatRespawnsTheRunnerInsideTheZone());
  Steps(130);
  ASSERT_EQ(Count("Pad", "entered"), 1);
  EXPECT_TRUE(Inside("Pad"));
  ASSERT_TRUE(StepUntil([&] { return ComX("Runner") > 1400; }, 400)) << "the runner runs on";
  EXPECT_THAT(Contacts(), ElementsAre("enter", "exit"));
  EXPECT_FALSE(Inside("Pad"));
}

TEST_F(ContactShapesTest, AZoneWhoseEnterPutsTheRunnerBackBesideItHearsItLeaveInTheNextStep) {
  // Pad's Enter respawns the runner just left of the pad, its body still over it: the next offer finds the
  // centre of mass outside and sends the Exit, and the runner runs in again, so Enters and Exits alternate.
  Start("CONTACT_BESIDE.xml", levels::AnEnterThatRespawnsTheRunnerBesideTheZone());
  Steps(300);
  const std::vector<int> enters = StepsOf("enter");
  const std::vector<int> exits = StepsOf("exit");
  ASSERT_GE(enters.size(), 3u) << "the runner keeps running in";
  ASSERT_EQ(exits.size(), enters.size() - (Inside("Pad") ? 1 : 0)) << "each Enter has its Exit";
  for (std::size_t i = 0; i < exits.size(); ++i) EXPECT_EQ(exits[i], enters[i] + 1) << "Enter " << i;
  EXPECT_EQ(Count("Pad", "entered"), static_cast<int>(enters.size()));
}

TEST_F(ContactShapesTest, ALineCrossedWhileAZonesContactOfferWaitsIsHeardOnceTheOfferIsPaid) {
  const struct {
    const char* name;
    // Liner's width, and the steps its reads stay spent.
    int width;
    int frames;
    // What Liner has heard once the runner is far past it.
    std::vector<std::string> heard;
  } cases[] = {
      // The runner is still inside when Liner can pay again: it enters, and its crossing is heard.
      {"inside when paid", 3000, 200, {"enter", "line"}},
      // The runner has gone through Liner by then: it enters, crosses and leaves, in that order.
      {"through it when paid", 600, 300, {"enter", "line", "exit"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start("CONTACT_WAITING.xml", levels::ALineCrossedWhileTheOfferWaits(c.width, c.frames));
    ASSERT_TRUE(StepUntil([&] { return ComX("Runner") > 1400; }, 600));
    ASSERT_EQ(Count("Liner", "entered"), 0) << "the runner crossed the line while Liner's offers waited";
    Steps(c.frames + 50);
    EXPECT_EQ(Contacts(), c.heard);
    EXPECT_EQ(Count("Liner", "crossed"), 1);
  }
}

TEST_F(ContactShapesTest, ALineCrossedBeforeTheRunnerLeftIsHeardBeforeItsExitWhenTheZonesReadsWereSpent) {
  // Liner's Enter spends its reads for 200 steps: the runner crosses its line and leaves it meanwhile.
  Start("CONTACT_SPENT.xml", levels::ALineCrossedAndTheZoneLeftWhileItsReadsAreSpent(200));
  ASSERT_TRUE(StepUntil([&] { return ComX("Runner") > 1700; }, 600));
  ASSERT_EQ(Count("Liner", "entered"), 1);
  ASSERT_EQ(Count("Liner", "exited"), 0) << "the runner left while Liner's reads were spent";
  Steps(300);
  EXPECT_THAT(Contacts(), ElementsAre("enter", "line", "exit"));
}

// A zone the runner leaves within one step hears its Exit in the step it is offered next, as a zone the
// runner walks out of does, and no key or line of the runner after it: when the zone's Enter put the runner
// beside it and lifted it, or the zone moved away by itself. A zone whose Enter had another zone send the
// runner far away never listed it, and hears nothing more of it.
TEST_F(ContactShapesTest, AZoneTheRunnerLeftWithinOneStepHearsItsExitAndNoKeyOrLineAfterIt) {
  const struct {
    const char* name;
    std::string level;
    const char* zone;
    // The steps from the Enter to the Exit; none when there is no Exit.
    std::optional<int> exitAfter;
  } cases[] = {
      // Put back beside the pad, whose lift moves it at the start of the next step.
      {"its Enter puts the runner beside it and lifts it", levels::AnEnterThatPutsTheRunnerBesideAndLiftsThePad(),
       "Pad", 1},
      // The timeout comes 19 steps after the Enter, and the lift moves the zone at the start of the next step.
      {"it moves away from the runner inside it", levels::AZoneThatMovesAwayFromTheRunner(), "Drifter", 20},
      {"its Enter has another zone send the runner far away", levels::AnEnterThatHasAnotherZoneSendTheRunnerFarAway(),
       "Gate", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start("CONTACT_LEFT.xml", c.level);
    const std::string zone = c.zone;
    ASSERT_TRUE(StepUntil([&] { return !StepsOf(zone + " enter").empty(); }, 300));
    const int enter = StepsOf(zone + " enter").front();
    Steps(c.exitAfter.value_or(1) + 5);
    if (c.exitAfter) {
      EXPECT_THAT(StepsOf(zone + " exit"), ElementsAre(enter + *c.exitAfter));
    } else {
      EXPECT_TRUE(StepsOf(zone + " exit").empty());
    }
    EXPECT_FALSE(Inside(zone));
    // The runner runs on, past the zone's line and out of its old place; its keys go nowhere.
    for (int i = 0; i < 4; ++i) {
      level_->KeysVariables(KeyVariables(Key::Right));
      Steps(50);
    }
    ASSERT_GT(ComX("Runner"), 1700);
    EXPECT_THAT(StepsOf(zone + " enter"), ElementsAre(enter));
    EXPECT_TRUE(StepsOf(zone + " key").empty());
    EXPECT_TRUE(StepsOf(zone + " line").empty());
  }
}

// A runner whose step took it from a zone to another far from it (moved there as a fast move would, then its
// collision pass) enters the zone it came to, then the zone it left hears its Exit, offered after the quads
// near the runner; its keys then reach only the zone it is in.
TEST_F(ContactShapesTest, ARunnerMovedFarInOneStepEntersWhereItCameThenTheZoneItLeftHearsItsExit) {
  Start("CONTACT_FAST.xml", levels::TwoZonesFarApart());
  ASSERT_TRUE(StepUntil([&] { return ComX("Runner") > 700; }, 300));
  ASSERT_TRUE(Inside("Near"));
  const std::size_t before = services_.messages.size();
  ModelHuman& runner = Model("Runner");
  const Vector3d pivot = *runner.ModelObject()->GetNode(NodeName::Pivot)->Start;
  runner.ModelObject()->Position(Vector3d(pivot.X + 3500, pivot.Y, 0), NodeName::Pivot);
  level_->Location()->Collision(runner);
  level_->KeysVariables(KeyVariables(Key::Right));
  std::vector<std::string> heard;
  for (std::size_t i = before; i < services_.messages.size(); ++i) heard.push_back(services_.messages[i].text);
  EXPECT_THAT(heard, ElementsAre("Farther enter", "Near exit", "Farther key"));
  EXPECT_FALSE(Inside("Near"));
}

}  // namespace
}  // namespace freerun
