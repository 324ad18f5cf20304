// The game's command line and recorded runs.

#include <gtest/gtest.h>

#include "app/game_options.h"
#include "app/recorded_run.h"

namespace freerun {
namespace {

const std::filesystem::path kRuns = std::filesystem::path(FREERUN_TEST_DATA_DIR) / "app" / "runs";

// Takes the arguments by value so that tests can pass a braced list. It hands over no seed source,
// so tests that go through it check a seed only where the command line or a recorded run sets it.
std::optional<GameOptions> Parse(std::vector<std::string> args, std::string& error) {
  return ParseGameArguments(args, error);
}

TEST(GameArguments, WithoutALevelTheGamePlaysTheFirstOne) {
  std::string error;
  const std::optional<GameOptions> options = Parse({}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->play.level, "DOWNTOWN_STORY_01.xml");
  EXPECT_EQ(options->play.content, "content");
  EXPECT_FALSE(options->play.hunterMode);
  EXPECT_TRUE(options->play.keys.empty());
  // Both optionals stay empty unless asked for, which keeps "not given" apart from a given value
  // such as 0 steps.
  EXPECT_FALSE(options->quitAfter);
  EXPECT_FALSE(options->expect);
  EXPECT_FALSE(options->help);
}

TEST(GameArguments, ALevelTakesItsModeSeedAndKeys) {
  std::string error;
  const std::optional<GameOptions> options =
      Parse({"--content", "/c", "--level", "X.xml", "--mode", "hunter", "--seed", "9", "--keys", "20:Down,10:Up",
             "--quit-after", "600", "--data", "/d"},
            error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->play.content, "/c");
  EXPECT_EQ(options->play.level, "X.xml");
  EXPECT_TRUE(options->play.hunterMode);
  EXPECT_EQ(options->play.seed, 9u);
  // Asserted, not just expected, because the next lines index the list. The script was given as
  // 20:Down,10:Up, so step 10 with Up in front shows that the keys were sorted.
  ASSERT_EQ(options->play.keys.size(), 2u);
  EXPECT_EQ(options->play.keys[0].step, 10u) << "in step order";
  EXPECT_EQ(options->play.keys[0].key, Key::Up);
  EXPECT_EQ(options->quitAfter, 600u);
  EXPECT_EQ(options->dataFolder, "/d");
}

TEST(GameArguments, ARecordedRunBringsItsLevelAndItsExpectation) {
  std::string error;
  const std::optional<GameOptions> options =
      Parse({"--content", "/c", "--run", (kRuns / "DOWNTOWN_STORY_01.classic.across.json").string()}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_EQ(options->play.content, "/c");
  EXPECT_EQ(options->play.level, "DOWNTOWN_STORY_01.xml");
  // Steps, seed and key count come from the recorded JSON, not from the command line, so a change
  // to that file has to be matched here.
  EXPECT_EQ(options->play.steps, 900u);
  EXPECT_EQ(options->play.seed, 1u);
  EXPECT_EQ(options->play.keys.size(), 4u);
  ASSERT_TRUE(options->expect);
  EXPECT_EQ(options->expect->result, "none");
}

// A player's start draws its seed from the system's source each time, so two starts differ; a level start
// keeps --seed (or the simulator's 0) and a recorded run its own, without drawing.
TEST(GameArguments, APlayersStartTakesAFreshSeedAndALevelOrRunKeepsItsOwn) {
  std::uint32_t next = 100;
  int draws = 0;
  const SeedSource source = [&] {
    ++draws;
    return next++;
  };
  std::string error;
  const std::optional<GameOptions> first = ParseGameArguments(std::vector<std::string>{}, error, source);
  // A data folder and a step limit name no level, so this still counts as a player's start and
  // draws the second seed.
  const std::optional<GameOptions> second =
      ParseGameArguments(std::vector<std::string>{"--data", "/d", "--quit-after", "5"}, error, source);
  ASSERT_TRUE(first && second) << error;
  EXPECT_EQ(first->play.seed, 100u);
  EXPECT_EQ(second->play.seed, 101u);
  EXPECT_EQ(draws, 2);

  struct Case {
    std::vector<std::string> args;
    std::uint32_t seed;
  };
  // The expected seeds 7, 0 and 1 all lie below 100, so none can be mistaken for a drawn one,
  // which would be 102 or more by now.
  const std::vector<Case> cases{
      {{"--level", "X.xml", "--seed", "7"}, 7u},
      {{"--level", "X.xml"}, 0u},
      {{"--run", (kRuns / "DOWNTOWN_STORY_01.classic.across.json").string()}, 1u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    const std::optional<GameOptions> options = ParseGameArguments(c.args, error, source);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->play.seed, c.seed);
  }
  // The counter runs on from the two player's starts above, so 2 means that the three cases added
  // nothing.
  EXPECT_EQ(draws, 2) << "a level or a run draws no seed";
}

TEST(GameArguments, HelpIsAnsweredWhateverElseIsGiven) {
  std::string error;
  // The unknown --bogus stands before --help, so parsing must not give up at the first fault when
  // help is asked for.
  const std::optional<GameOptions> options = Parse({"--level", "X.xml", "--bogus", "--help"}, error);
  ASSERT_TRUE(options) << error;
  EXPECT_TRUE(options->help);
}

TEST(GameArguments, BadCommandLinesSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  };
  // Each message is only the part that must appear in the error. The limit is probed one step
  // above 216000, and the bad key comes with a level, since without one the complaint would be
  // about --keys itself.
  const std::vector<Case> cases{
      {{"--speed", "2"}, "unknown argument \"--speed\""},
      {{"--level"}, "--level needs a value"},
      {{"--level", "A.xml", "--level", "B.xml"}, "--level is given twice"},
      {{"--keys", "10:Up"}, "--keys goes with --level"},
      {{"--mode", "hunter"}, "--mode goes with --level"},
      {{"--level", "A.xml", "--run", "r.json"}, "cannot be used together"},
      {{"--quit-after", "ten"}, "bad --quit-after \"ten\""},
      {{"--quit-after", "-1"}, "bad --quit-after"},
      {{"--quit-after", "216001"}, "bad --quit-after \"216001\": expected a whole number of steps, at most 216000"},
      {{"--level", "A.xml", "--mode", "arcade"}, "bad --mode \"arcade\""},
      {{"--level", "A.xml", "--keys", "10:Jump"}, "bad key \"10:Jump\""},
      {{"--run", "/no/such/run.json"}, "cannot be opened"},
  };
  for (const Case& c : cases) {
    // A fresh string for each case, so a message left by an earlier one cannot satisfy the search.
    std::string error;
    EXPECT_FALSE(Parse(c.args, error)) << c.message;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

TEST(RecordedRun, ReadsTheFileAndTakesDefaultsForWhatItLeavesOut) {
  std::string error;
  const std::optional<RecordedRun> run =
      RecordedRun::Read(kRuns / "DOWNTOWN_STORY_01.classic.wrong.json", "/content", error);
  ASSERT_TRUE(run) << error;
  EXPECT_EQ(run->options.content, "/content");
  EXPECT_FALSE(run->options.hunterMode);
  EXPECT_EQ(run->options.seed, 0u);
  EXPECT_TRUE(run->options.keys.empty());
  EXPECT_EQ(run->options.steps, 600u);
  EXPECT_EQ(run->expect.result, "win");
  EXPECT_EQ(run->expect.coinsAtLeast, 3);
  EXPECT_EQ(run->expect.tricksAtLeast, 0);
}

TEST(RecordedRun, AnOutcomeMeetsItsExpectationOrSaysWhereItFallsShort) {
  // The order is result, then the least coins, bonuses and tricks. An outcome has its step count
  // after the result, and no shortfall mentions it.
  const RunExpectation expect{"win", 3, 1, 0};
  EXPECT_EQ(CheckOutcome(expect, {"win", 900, 3, 1, 0}), "");
  EXPECT_EQ(CheckOutcome(expect, {"win", 900, 5, 2, 4}), "") << "more than enough";
  // Two shortfalls are joined by a semicolon, result first. The single bonus and zero tricks meet
  // their minimums, so they go unmentioned.
  EXPECT_EQ(CheckOutcome(expect, {"death", 151, 2, 1, 0}), "result death, expected win; coins 2, expected at least 3");
  EXPECT_EQ(CheckOutcome(RunExpectation{"none", 0, 0, 2}, {"none", 10, 0, 0, 1}), "tricks 1, expected at least 2");
  EXPECT_EQ(OutcomeJson({"win", 900, 3, 1, 0}), R"({"result":"win","steps":900,"coins":3,"bonuses":1,"tricks":0})");
}

}  // namespace
}  // namespace freerun
