// freerun-sim with trigger scripts: the report keeps its fields in their order and adds the messages, hints and
// sounds the run gave, each with its step; without scripts the zones stay silent.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../level/play_test_support.h"
#include "script_load_levels.h"
#include "level/play/level_simulation.h"
#include "triggers/level/trigger_level.h"

namespace freerun {
namespace {

// Runs the simulator's entry point in process on a level of the test content and parses what it
// printed, so the tests below check the same report a command-line run gives. The scripting
// factory decides whether zones act: a null one runs the level without scripts. The result stays
// an ordered_json because the first test compares the order of the keys, which plain json would
// sort.
nlohmann::ordered_json Simulate(LevelScriptingFactory* scripting, const std::string& steps,
                                const std::string& level = "TRIG_CONTACTS.xml") {
  const std::vector<std::string> args = {"--content", play_testing::TestContent::Root("triggers_play").string(),
                                         "--level", level, "--steps", steps};
  std::ostringstream out;
  std::ostringstream err;
  // EXPECT rather than ASSERT, as a fatal assertion cannot be used in a function that returns a
  // value; after a failed run the parse below still happens and throws if the output is not JSON.
  EXPECT_EQ(SimulationMain(args, out, err, {}, scripting), 0) << err.str();
  return nlohmann::ordered_json::parse(out.str());
}

// Keeps one entry per message in report order, so a position found here is also an index into
// report["messages"].
std::vector<std::string> Texts(const nlohmann::ordered_json& report) {
  std::vector<std::string> texts;
  for (const auto& message : report["messages"]) texts.push_back(message["text"].get<std::string>());
  return texts;
}

TEST(SimMessagesTest, TheReportListsWhatTheScriptsShowedAndPlayedWithTheirSteps) {
  // Both runs share this factory, so the equal lists at the end also show that the first run
  // leaves nothing in it that changes the second.
  TriggerScripting scripting;
  const nlohmann::ordered_json report = Simulate(&scripting, "400");
  std::vector<std::string> keys;
  for (const auto& [key, value] : report.items()) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"result", "steps", "centerOfMass", "coins", "bonuses", "tricks",
                                            "stateHash", "messages", "messagesLeftOut"}));
  const std::vector<std::string> texts = Texts(report);
  const auto runner = std::find(texts.begin(), texts.end(), "Runner");
  const auto chaser = std::find(texts.begin(), texts.end(), "Chaser");
  const auto enter = std::find(texts.begin(), texts.end(), "walk_enter");
  ASSERT_LT(runner, chaser);
  // Stops the test before the next line reads past the last message.
  ASSERT_LT(enter + 1, texts.end());
  EXPECT_EQ(*(enter + 1), "walk_collision");
  const auto& entered = report["messages"][static_cast<std::size_t>(enter - texts.begin())];
  EXPECT_EQ(entered["kind"], "sound");
  const int step = entered["step"].get<int>();
  EXPECT_GT(step, 100);
  EXPECT_EQ(report["messages"][static_cast<std::size_t>(enter - texts.begin()) + 1]["step"].get<int>(), step)
      << "Collision comes in the step of Enter";

  // The same run again gives the same list.
  EXPECT_EQ(Simulate(&scripting, "400")["messages"], report["messages"]);
}

TEST(SimMessagesTest, WithoutScriptsTheZonesStaySilent) {
  const nlohmann::ordered_json report = Simulate(nullptr, "400");
  EXPECT_TRUE(report["messages"].empty());
  EXPECT_EQ(report["messagesLeftOut"], 0);
}

TEST(SimMessagesTest, TheReportListsABoundedNumberOfMessagesAndCountsTheRest) {
  // A zone that shows 300 messages in every step.
  std::ofstream(play_testing::TestContent::Root("triggers_play") / "LevelXmls" / "SIM_MESSAGES.xml")
      << runaway_levels::MessagesEveryStep(1, 300);
  TriggerScripting scripting;
  // The level file is complete by now: the temporary stream closed at the end of its statement.
  const nlohmann::ordered_json report = Simulate(&scripting, "20", "SIM_MESSAGES.xml");
  // Fatal, because back() on an empty list is undefined.
  ASSERT_EQ(report["messages"].size(), HeadlessLevelServices::kRecords);
  EXPECT_EQ(report["messages"].back()["text"], "news");
  const std::size_t shown = report["messages"].size() + report["messagesLeftOut"].get<std::size_t>();
  // Together with the next check this needs at least 4,800 messages, that is 16 of the 20 steps
  // showing their full 300.
  EXPECT_GT(shown, 300u * 15);
  // One lost message would show here: 4,799 leaves 299.
  EXPECT_EQ(shown % 300, 0u) << "each step's 300 messages are listed or counted";
}

}  // namespace
}  // namespace freerun
