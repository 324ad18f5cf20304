// Recorded runs: a malformed run file, or a run that falls short, fails naming the file and what is wrong; run
// files are read with every member checked.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "level/play/recorded_run.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;

// Every run of the game's own levels (tests/runs) needs their trigger scripts, so the trigger tests play them
// (tests/triggers/recorded_runs_test.cpp); here the folder's own checks run on fixture runs.

// tests/data/runs holds one run of each way to fail.
TEST(RecordedRunsTest, ABadOrFailingRunFileFailsNamingItAndTheFault) {
  engine::LogCapture log;
  const RunFolderResult result = PlayRecordedRuns(fs::path(FREERUN_TEST_DATA_DIR) / "runs", FREERUN_CONTENT_DIR);
  // Files that cannot be parsed or are misnamed count as runs too, so four files give four runs
  // and four failures.
  EXPECT_EQ(result.runs, 4);
  // The loop below compares by index, so failures have to arrive in file name order: the three
  // classic names sort before the hunter one. The last file shows that a name is checked against
  // the level and mode found inside the file.
  const std::vector<std::string> expected = {
      "DOWNTOWN_STORY_01.classic.broken.json: not JSON",
      "DOWNTOWN_STORY_01.classic.short.json: 0 coins instead of at least 1",
      "DOWNTOWN_STORY_01.classic.wins.json: ended none instead of win",
      "DOWNTOWN_STORY_01.hunter.classic.json: not named DOWNTOWN_STORY_01.classic.<what>.json",
  };
  // This stops the test on a wrong count, since the loop would otherwise index past the end of the
  // failures.
  ASSERT_EQ(result.failures.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // Only a part of each failure is compared, so text around the expected words does not matter.
    EXPECT_NE(result.failures[i].find(expected[i]), std::string::npos) << result.failures[i];
  }
}

TEST(RecordedRunTest, ReadsEveryMemberAndDefaultsTheOptionalOnes) {
  std::string error;
  // The keys are written out of step order on purpose: 20:Down comes first in the text, yet 10:Up
  // has to come first in the result.
  const std::optional<RecordedRun> full = RecordedRun::Parse(
      R"({"level": "L.xml", "mode": "hunter", "seed": 7, "steps": 300, "keys": "20:Down,10:Up",
          "expect": {"result": "win", "coinsAtLeast": 3, "bonusesAtLeast": 2, "tricksAtLeast": 1}})",
      "full.json", "pack", error);
  ASSERT_TRUE(full) << error;
  // The content folder comes from the caller's argument; the JSON has no member for it.
  EXPECT_EQ(full->options.content, "pack");
  EXPECT_EQ(full->options.level, "L.xml");
  EXPECT_TRUE(full->options.hunterMode);
  EXPECT_EQ(full->options.seed, 7u);
  EXPECT_EQ(full->options.steps, 300u);
  ASSERT_EQ(full->options.keys.size(), 2u);
  EXPECT_EQ(full->options.keys[0].step, 10u);  // in step order, as the simulator takes them
  EXPECT_EQ(full->options.keys[0].key, Key::Up);
  EXPECT_EQ(full->expect.result, "win");
  EXPECT_EQ(full->expect.coinsAtLeast, 3);
  EXPECT_EQ(full->expect.bonusesAtLeast, 2);
  EXPECT_EQ(full->expect.tricksAtLeast, 1);

  // This is the smallest run accepted here: a level, a step count and an expected result.
  // Everything else falls back to classic mode, seed 0, no keys and bounds of 0, which any count
  // of coins, bonuses or tricks meets.
  const std::optional<RecordedRun> least =
      RecordedRun::Parse(R"({"level": "L.xml", "steps": 1, "expect": {"result": "none"}})", "least.json", "pack",
                         error);
  ASSERT_TRUE(least) << error;
  EXPECT_FALSE(least->options.hunterMode);
  EXPECT_EQ(least->options.seed, 0u);
  EXPECT_TRUE(least->options.keys.empty());
  EXPECT_EQ(least->expect.coinsAtLeast + least->expect.bonusesAtLeast + least->expect.tricksAtLeast, 0);
}

TEST(RecordedRunTest, AMalformedRunIsRefusedNamingTheFileAndTheFault) {
  // Each row breaks one rule in an otherwise plain run. Some sit right on a limit: 4294967296 is
  // one more than 32 unsigned bits hold, 0 is a whole number but below the minimum of 1, and 1e999
  // is too large for a double, so the parser itself rejects it. The misspelt coinsAtleast must be
  // refused, because ignoring it would silently drop a bound and let a weak run pass.
  const struct {
    const char* json;
    // A part of the message is enough, so some rows give only its beginning.
    const char* fault;
  } cases[] = {
      {R"({"level": "L.xml", "steps": 10)", "not JSON"},
      {R"({"level": "L.xml", "steps": 1e999, "expect": {"result": "none"}})", "not JSON"},
      {R"(["L.xml"])", "a run is a JSON object"},
      {R"({"steps": 10, "expect": {"result": "none"}})", "\"level\" is required"},
      {R"({"level": "", "steps": 10, "expect": {"result": "none"}})", "\"level\" names no file"},
      {R"({"level": 3, "steps": 10, "expect": {"result": "none"}})", "\"level\" must be a text"},
      {R"({"level": "L.xml", "expect": {"result": "none"}})", "\"steps\" is required"},
      {R"({"level": "L.xml", "steps": 0, "expect": {"result": "none"}})", "\"steps\" must be at least 1"},
      {R"({"level": "L.xml", "steps": -5, "expect": {"result": "none"}})", "\"steps\" must be a whole number"},
      {R"({"level": "L.xml", "steps": 2.5, "expect": {"result": "none"}})", "\"steps\" must be a whole number"},
      {R"({"level": "L.xml", "steps": 4294967296, "expect": {"result": "none"}})", "\"steps\" must be a whole"},
      {R"({"level": "L.xml", "steps": 10, "seed": "1", "expect": {"result": "none"}})", "\"seed\" must be a whole"},
      {R"({"level": "L.xml", "steps": 10, "mode": "arcade", "expect": {"result": "none"}})", "\"mode\" must be"},
      {R"({"level": "L.xml", "steps": 10, "keys": "10:Jump", "expect": {"result": "none"}})",
       "\"keys\": bad key \"10:Jump\""},
      {R"({"level": "L.xml", "steps": 10})", "\"expect\" is required"},
      {R"({"level": "L.xml", "steps": 10, "expect": "win"})", "\"expect\" must be an object"},
      {R"({"level": "L.xml", "steps": 10, "expect": {"coinsAtLeast": 1}})", "\"expect.result\" is required"},
      {R"({"level": "L.xml", "steps": 10, "expect": {"result": "victory"}})", "\"expect.result\" must be win"},
      {R"({"level": "L.xml", "steps": 10, "expect": {"result": "win", "coinsAtLeast": -1}})",
       "\"expect.coinsAtLeast\" must be a whole number"},
      {R"({"level": "L.xml", "steps": 10, "expect": {"result": "win", "coinsAtleast": 1}})",
       "unknown member \"expect.coinsAtleast\""},
      {R"({"level": "L.xml", "steps": 10, "expect": {"result": "win"}, "step": 3})", "unknown member \"step\""},
  };
  for (const auto& c : cases) {
    // A fresh string for each row keeps the message of an earlier row from satisfying the checks.
    std::string error;
    EXPECT_FALSE(RecordedRun::Parse(c.json, "runs/bad.json", "pack", error)) << c.json;
    // The prefix is the name passed to Parse, folder included, so a failure can be traced to its
    // file.
    EXPECT_TRUE(error.starts_with("runs/bad.json: ")) << error;
    EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  }
  std::string error;
  // Read reports a file it cannot open through the same error string and with the same prefix as a
  // parse fault, so callers handle both alike.
  EXPECT_FALSE(RecordedRun::Read("runs/none.json", "pack", error));
  EXPECT_EQ(error, "runs/none.json: cannot be opened");
}

TEST(RecordedRunTest, AReportMeetsItsExpectationOnlyWithTheResultAndEveryBound) {
  RunExpectation expect;
  // The bonus bound is left at its default, which is why reports with 0 bonuses can still pass
  // below.
  expect.result = "win";
  expect.coinsAtLeast = 3;
  expect.tricksAtLeast = 1;
  const auto report = [](const char* result, int coins, int tricks) {
    return nlohmann::ordered_json{{"result", result}, {"coins", coins}, {"bonuses", 0}, {"tricks", tricks}};
  };
  // An empty string means the run met its expectation. The bounds are inclusive: exactly 3 coins
  // and 1 trick are enough.
  EXPECT_EQ(CheckRunReport(expect, report("win", 3, 1)), "");
  EXPECT_EQ(CheckRunReport(expect, report("win", 9, 4)), "");
  // Faults are gathered rather than stopping at the first, with the result before the counts. The
  // single trick meets its bound and so is not mentioned.
  EXPECT_EQ(CheckRunReport(expect, report("death", 2, 1)), "ended death instead of win; 2 coins instead of at least 3");
  // Winning alone is not enough when a bound is missed.
  EXPECT_EQ(CheckRunReport(expect, report("win", 3, 0)), "0 tricks instead of at least 1");
}

}  // namespace
}  // namespace freerun
