// keysearch on the game's own content with the fixture levels of tests/data/keysearch: the probe's view of a
// run (progress, a finish zone, runs cut short, pickups), the tool end to end (the recorded run it writes
// plays back through the simulator as it says), remaking run files, and its command line.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../tools/tool_runner.h"
#include "engine/log.h"
#include "keysearch_app.h"
#include "level_probe.h"

namespace freerun::keysearch {
namespace {

namespace fs = std::filesystem;

// The game's content with the fixture levels beside its own, made once for the whole suite.
class KeysearchContent : public ::testing::Test {
 protected:
  // GoogleTest calls this once for each suite built on the fixture, so the ProbeTest and ToolTest
  // suites each get a newly made folder. The tests within a suite share its content and must not
  // change it.
  static void SetUpTestSuite() {
    // The process id in the name keeps test programs running at the same time out of each other's
    // folders.
    root_ = new fs::path(fs::temp_directory_path() / ("freerun_keysearch_" + std::to_string(::getpid())));
    // Clears what an earlier process with the same id may have left. Without this the copying
    // below would throw on files that already exist, since it does not ask to overwrite them.
    fs::remove_all(*root_);
    fs::create_directories(*root_);
    fs::copy(FREERUN_CONTENT_DIR, Content(), fs::copy_options::recursive);
    const fs::path data = FREERUN_TEST_DATA_DIR;
    // Copied without permission to overwrite, so this throws if the game's content ever gets a
    // file of the same name, instead of quietly replacing it.
    fs::copy_file(data / "play" / "LevelXmls" / "PLAY_PIECES.xml", Content() / "LevelXmls" / "PLAY_PIECES.xml");
    for (const fs::directory_entry& level : fs::directory_iterator(data / "keysearch" / "LevelXmls")) {
      // The fixtures' TriggerTemplates.xml replaces the content's.
      fs::copy_file(level.path(), Content() / "LevelXmls" / level.path().filename(),
                    fs::copy_options::overwrite_existing);
    }
  }
  // Takes the scratch folders of the tests along, as they lie under the same root. Resetting the
  // pointer lets the next suite start from a clean state.
  static void TearDownTestSuite() {
    fs::remove_all(*root_);
    delete root_;
    root_ = nullptr;
  }
  // Each test writes into a folder named after itself, so run files left by one test cannot be
  // found by another in the suite.
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    scratch_ = *root_ / (std::string("scratch_") + info->name());
    fs::create_directories(scratch_);
  }

  // Reads root_, so it may be called only between SetUpTestSuite and TearDownTestSuite, not while
  // static objects are being initialized.
  static fs::path Content() { return *root_ / "content"; }

  static fs::path* root_;
  fs::path scratch_;
};

fs::path* KeysearchContent::root_ = nullptr;

// What one call of the tool returned and wrote to its two streams. Summary parses the standard
// output as a single JSON value, so it throws if the tool stopped before printing one, as it does
// when --out cannot be written.
struct ToolRun {
  int code;
  std::string out;
  std::string err;
  nlohmann::json Summary() const { return nlohmann::json::parse(out); }
};

// Calls the tool's main function within the test process, with the arguments alone and no program
// name in front. Separate string streams let the tests tell the summary from the progress and
// error messages.
ToolRun Keysearch(const std::vector<std::string>& args) {
  std::ostringstream out;
  std::ostringstream err;
  const int code = KeysearchMain(args, out, err);
  return {code, out.str(), err.str()};
}

SimulationOptions Level(const std::string& level, bool hunter = false) {
  SimulationOptions options;
  options.level = level;
  options.hunterMode = hunter;
  return options;
}

// --- The probe ------------------------------------------------------------------------------------------

class ProbeTest : public KeysearchContent {
 protected:
  // The base SetUp must run first, as it makes the scratch folder. If the simulator cannot be
  // opened, the ASSERT here keeps the test body from running, so the tests may use simulator_
  // without checking it.
  void SetUp() override {
    KeysearchContent::SetUp();
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    std::string error;
    simulator_ = LevelSimulator::Open(Content(), error);
    ASSERT_TRUE(simulator_) << error;
  }
  // Plays the level without keys straight on the simulator, bypassing the probe. Its result is the
  // reference for the probe's numbers, and it shows how long a run lasts when the probe does not
  // cut it short.
  nlohmann::ordered_json Report(const SimulationOptions& level, std::uint32_t steps) const {
    SimulationOptions options = level;
    options.steps = steps;
    std::string error;
    const std::optional<nlohmann::ordered_json> report = simulator_->Run(options, error);
    // EXPECT and not ASSERT, because a function that returns a value cannot use ASSERT. On failure
    // the caller gets an empty report along with the recorded error.
    EXPECT_TRUE(report) << error;
    return report.value_or(nlohmann::ordered_json{});
  }

  std::unique_ptr<LevelSimulator> simulator_;
};

// Toward a finish zone, progress is minus the distance still to go; without one, the runner's x.
TEST_F(ProbeTest, ProgressIsTheDistanceStillToGoToAFinishZoneOrElseTheRunnersX) {
  // Two levels with a finish zone, at different left edges, and one without. The empty optional in
  // the last case selects the comparison with the runner's x.
  struct Case {
    SimulationOptions level;
    std::optional<float> left;  // the finish zone's left edge
  } cases[] = {{Level("KEYSEARCH_FINISH.xml"), 3000},
               {Level("KEYSEARCH_TEMPLATE.xml"), 3400},
               {Level("KEYSEARCH_GAPS.xml", true), std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level.level);
    LevelProbe probe(*simulator_, c.level);
    std::string error;
    // The probe and the report below both play 100 steps without keys, so the runner's position in
    // the report can be used to work out the progress expected from the probe.
    const std::optional<Playthrough> run = probe.Play({}, 100, error);
    ASSERT_TRUE(run) << error;
    const nlohmann::ordered_json report = Report(c.level, 100);
    const double x = report["centerOfMass"]["x"].get<double>();
    const double y = report["centerOfMass"]["y"].get<double>();
    ASSERT_EQ(probe.FinishZone().has_value(), c.left.has_value());
    if (!c.left) {
      EXPECT_DOUBLE_EQ(run->progress, x);
      continue;
    }
    EXPECT_EQ(probe.FinishZone()->MinX(), *c.left);
    EXPECT_EQ(probe.FinishZone()->MaxY(), 600);
    // The runner must still be left of the zone, or the difference below would not be a distance
    // still to go.
    ASSERT_LT(x, *c.left);
    ASSERT_GT(y, 400);  // beside the zone, not above it
    // The minus makes progress grow as the runner comes nearer: at x 1000 with the zone's edge at
    // 3000 it is -2000, and at x 2500 it is -500. A search can then prefer the greater number with
    // or without a zone.
    EXPECT_DOUBLE_EQ(run->progress, -(*c.left - x));
  }
}

TEST_F(ProbeTest, ARunIsCutShortWhenTheRunnerFallsOutOfTheLevelOrStandsStill) {
  struct Case {
    const char* level;
    std::uint32_t before;  // the cut comes before this step
  } cases[] = {{"KEYSEARCH_FINISH.xml", 400}, {"KEYSEARCH_STILL.xml", LevelProbe::kStillSteps + 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    LevelProbe probe(*simulator_, Level(c.level));
    std::string error;
    const std::optional<Playthrough> run = probe.Play({}, 3600, error);
    ASSERT_TRUE(run) << error;
    EXPECT_TRUE(run->cutShort);
    EXPECT_EQ(run->result, "none");
    // For the level where the runner stands still the limit is kStillSteps + 1, so the cut must
    // come at step kStillSteps at the latest.
    EXPECT_LT(run->steps, c.before);
    // Nothing ends such a run by itself: played out it reaches the step limit.
    EXPECT_EQ(Report(Level(c.level), 3600)["steps"], 3600);
  }
}

TEST_F(ProbeTest, PickupsNameEachItemAndAddUpToWhatTheRunCollected) {
  LevelProbe probe(*simulator_, Level("KEYSEARCH_GAPS.xml", true));
  std::string error;
  const std::optional<Playthrough> first = probe.Play({}, 3600, error);
  ASSERT_TRUE(first) << error;
  EXPECT_EQ(first->result, "death");
  // Without at least one coin the checks in the loop below would pass on an empty list and prove
  // nothing.
  ASSERT_GT(first->coins, 0);
  int coins = 0;
  std::set<int> items;
  for (const Pickup& pickup : first->pickups) {
    EXPECT_EQ(pickup.kind, ItemKind::Coin);
    EXPECT_LE(pickup.step, first->steps);
    // Amounts are added up, not pickups counted, because the run's coin total must match even if
    // one item is worth more than one coin.
    coins += pickup.amount;
    // insert reports false in its second member when the number is already in the set, which would
    // mean one item was counted twice in the run.
    EXPECT_TRUE(items.insert(pickup.item).second) << "item " << pickup.item << " picked up twice";
  }
  EXPECT_EQ(coins, first->coins);
  // The same items have the same names in the next run.
  const std::optional<Playthrough> again = probe.Play({}, 3600, error);
  ASSERT_TRUE(again) << error;
  ASSERT_EQ(again->pickups.size(), first->pickups.size());
  // Compares position by position, so the order of the pickups has to repeat as well as their
  // numbers. A search that compares runs of one level can rely on a number meaning the same item.
  for (std::size_t i = 0; i < first->pickups.size(); ++i) EXPECT_EQ(again->pickups[i].item, first->pickups[i].item);
  // The totals describe what the level holds, not what this run collected before it ended in
  // death.
  EXPECT_EQ(probe.Totals().coins, 7);
  EXPECT_EQ(probe.Totals().bonuses, 1);
  EXPECT_EQ(probe.Totals().tricks, 1);
}

// --- The tool ---------------------------------------------------------------------------------------------

using ToolTest = KeysearchContent;

// Arguments for a search on the level with gaps, with the caller's own appended. Options set here
// cannot be overridden that way, as the tool refuses a repeated one; a caller that needs another
// mode replaces the element at index 5, the value after "--mode".
std::vector<std::string> Gaps(const fs::path& content, std::vector<std::string> more = {}) {
  std::vector<std::string> args{"--content", content.string(), "--level", "KEYSEARCH_GAPS.xml",
                                "--mode",    "hunter",         "--steps", "1200"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The run file holds only the members of a recorded run and plays back through the simulator, as freerun-sim
// plays it, to what it expects.
void ExpectReplays(const fs::path& file, const fs::path& content) {
  // The object is const, so the members read with [] further down must exist. A file without
  // level, mode, seed, steps or keys does not pass as a valid run here.
  const nlohmann::json run = nlohmann::json::parse(tools_test::ReadFile(file));
  for (const auto& [member, value] : run.items()) {
    EXPECT_TRUE(member == "level" || member == "mode" || member == "seed" || member == "steps" || member == "keys" ||
                member == "expect")
        << member;
  }
  for (const auto& [member, value] : run["expect"].items()) {
    EXPECT_TRUE(member == "result" || member.ends_with("AtLeast")) << member;
  }
  // The run is turned back into command-line text and parsed, which also checks that its mode and
  // keys are written in the form the simulator accepts.
  const std::vector<std::string> args{"--content", content.string(), "--level", run["level"], "--mode", run["mode"],
                                      "--seed", std::to_string(run["seed"].get<std::uint32_t>()), "--steps",
                                      std::to_string(run["steps"].get<std::uint32_t>()), "--keys", run["keys"]};
  std::string error;
  const std::optional<SimulationOptions> options = ParseSimulationArguments(args, error);
  ASSERT_TRUE(options) << error;
  const std::optional<nlohmann::ordered_json> report = RunSimulation(*options, error);
  ASSERT_TRUE(report) << error;
  const nlohmann::json& expect = run["expect"];
  EXPECT_EQ((*report)["result"].get<std::string>(), expect["result"].get<std::string>());
  for (const char* item : {"coins", "bonuses", "tricks"}) {
    // A kind of item without an "AtLeast" member counts as 0, which every run meets. The
    // comparison is "at least", so a replay may collect more than the file asks for.
    EXPECT_GE((*report)[item].get<int>(), expect.value(std::string(item) + "AtLeast", 0)) << item;
  }
}

TEST_F(ToolTest, AWinThatCollectsIsWrittenAsARunThatPlaysBackToIt) {
  const fs::path file = scratch_ / "KEYSEARCH_GAPS.hunter.win.json";
  // The seed is given so that the file can be checked for carrying it over; the value 3 has to
  // appear in the written run below.
  const ToolRun found =
      Keysearch(Gaps(Content(), {"--collect", "coins,bonuses", "--out", file.string(), "--seed", "3"}));
  ASSERT_EQ(found.code, 0) << found.err;
  const nlohmann::json summary = found.Summary();
  EXPECT_EQ(summary["found"], true);
  EXPECT_EQ(summary["result"], "win");
  EXPECT_NE(summary["keys"], "") << "the level cannot be won without keys";
  EXPECT_EQ(summary["bonuses"], summary["levelTotals"]["bonuses"]) << "the bonus item takes a jump of its own";
  EXPECT_EQ(summary["coins"], summary["levelTotals"]["coins"]);
  EXPECT_NE(found.err.find("found: win"), std::string::npos) << found.err;

  const nlohmann::json run = nlohmann::json::parse(tools_test::ReadFile(file));
  EXPECT_EQ(run["level"], "KEYSEARCH_GAPS.xml");
  EXPECT_EQ(run["mode"], "hunter");
  EXPECT_EQ(run["seed"], 3);
  EXPECT_EQ(run["steps"], 1200);
  EXPECT_EQ(run["keys"], summary["keys"]);
  // What the run collected, never more.
  EXPECT_EQ(run["expect"], (nlohmann::json{{"result", "win"},
                                           {"coinsAtLeast", summary["coins"]},
                                           {"bonusesAtLeast", summary["bonuses"]}}));
  ExpectReplays(file, Content());
  // No file with the added ".tmp" ending may stay beside the finished run.
  EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

// The same kind of argument list for the level with a target to catch, with half the steps of the
// one above.
std::vector<std::string> Catch(const fs::path& content, std::vector<std::string> more = {}) {
  std::vector<std::string> args{"--content", content.string(), "--level", "KEYSEARCH_CATCH.xml",
                                "--mode",    "hunter",         "--steps", "600"};
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

TEST_F(ToolTest, TheSameInputsWriteTheSameRun) {
  const fs::path first = scratch_ / "first.json";
  const fs::path second = scratch_ / "second.json";
  ASSERT_EQ(Keysearch(Catch(Content(), {"--collect", "coins,bonuses", "--out", first.string()})).code, 0);
  ASSERT_EQ(Keysearch(Catch(Content(), {"--collect", "coins,bonuses", "--out", second.string()})).code, 0);
  // The files are compared as whole text, so a run file may not contain anything that differs
  // between two searches, such as the time taken or its own path.
  EXPECT_EQ(tools_test::ReadFile(first), tools_test::ReadFile(second));
  // Guards against a trivial match: two searches that found nothing to press would also write
  // equal files.
  EXPECT_NE(nlohmann::json::parse(tools_test::ReadFile(first))["keys"], "") << "the items take a jump";
}

TEST_F(ToolTest, AFailureIsRecordedWithWhatTheRunEndsWith) {
  const fs::path file = scratch_ / "KEYSEARCH_GAPS.hunter.fail.json";
  // No --collect here, since the tool accepts it only with a winning run.
  const ToolRun found = Keysearch(Gaps(Content(), {"--goal", "fail", "--out", file.string()}));
  ASSERT_EQ(found.code, 0) << found.err;
  EXPECT_EQ(found.Summary()["keys"], "") << "the runner falls into the first gap by itself";
  const nlohmann::json run = nlohmann::json::parse(tools_test::ReadFile(file));
  EXPECT_EQ(run["keys"], "");
  EXPECT_EQ(run["expect"]["result"], "death");
  ExpectReplays(file, Content());
}

TEST_F(ToolTest, ALevelThatCannotBeWonEndsWithinTheBudgetAndWritesNothing) {
  // In Classic mode catching the target wins nothing, and the level has no finish.
  const fs::path file = scratch_ / "never.json";
  std::vector<std::string> args = Gaps(Content(), {"--budget", "1", "--out", file.string()});
  // Index 5 holds "hunter" in the list built by Gaps. Appending a second --mode would end in a
  // message about a repeated argument, not in a search.
  args[5] = "classic";
  const ToolRun search = Keysearch(args);
  // Code 1 means the search ran and found nothing, while bad arguments give 2. The summary is
  // printed in this case too, so a script can read why it ended.
  EXPECT_EQ(search.code, 1);
  EXPECT_NE(search.err.find("no winning script found within the budget"), std::string::npos) << search.err;
  EXPECT_EQ(search.Summary()["found"], false);
  EXPECT_EQ(search.Summary()["budgetReached"], true);
  // The limit is above the budget of one second because a run already under way and the start of
  // the tool take time as well.
  EXPECT_LT(search.Summary()["seconds"].get<double>(), 3);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(ToolTest, ARemakeKeepsTheRunsLevelModeSeedAndStepsAndRefusesToCollectLess) {
  const fs::path file = scratch_ / "KEYSEARCH_CATCH.hunter.win.json";
  // Seed 5 and 500 steps differ from what the other tests pass, so finding them again after the
  // remake shows that they were taken from the file.
  tools_test::WriteFile(file, R"({"level": "KEYSEARCH_CATCH.xml", "mode": "hunter", "seed": 5, "steps": 500,
                                  "keys": "1:Left", "expect": {"result": "win"}})");
  // There is no --level and no --out: the file supplies the settings and is itself replaced by the
  // result.
  const ToolRun remade = Keysearch({"--content", Content().string(), "--remake", file.string()});
  ASSERT_EQ(remade.code, 0) << remade.err;
  const nlohmann::json run = nlohmann::json::parse(tools_test::ReadFile(file));
  EXPECT_EQ(run["seed"], 5);
  EXPECT_EQ(run["steps"], 500);
  EXPECT_EQ(run["mode"], "hunter");
  EXPECT_EQ(run["keys"], remade.Summary()["keys"]);
  // A remade win collects every kind of item it can.
  EXPECT_EQ(run["expect"], (nlohmann::json{{"result", "win"}, {"coinsAtLeast", 1}, {"bonusesAtLeast", 1}}));
  ExpectReplays(file, Content());

  // Asking for more than the level holds: the remake would loosen the run, so the file stays as it is.
  const std::string greedy = R"({"level": "KEYSEARCH_CATCH.xml", "mode": "hunter", "steps": 500,
                                 "expect": {"result": "win", "coinsAtLeast": 99}})";
  // The run is otherwise winnable, so only the 99 coins stand in the way. The search finds a win
  // with 1 coin, and the tool must refuse to write it.
  tools_test::WriteFile(file, greedy);
  const ToolRun refused = Keysearch({"--content", Content().string(), "--remake", file.string()});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("1 coins instead of at least 99"), std::string::npos) << refused.err;
  EXPECT_NE(refused.err.find("the file is kept"), std::string::npos) << refused.err;
  // Compares the raw text, as even a rewrite with the same meaning would change its layout.
  EXPECT_EQ(tools_test::ReadFile(file), greedy);

  // A failing run is remade as a failing run.
  tools_test::WriteFile(file, R"({"level": "KEYSEARCH_GAPS.xml", "steps": 500, "keys": "5:Up",
                                  "expect": {"result": "death"}})");
  // The file names neither a mode nor a seed, so a remake has to manage with just the level, the
  // steps and the expected result.
  ASSERT_EQ(Keysearch({"--content", Content().string(), "--remake", file.string()}).code, 0);
  EXPECT_EQ(nlohmann::json::parse(tools_test::ReadFile(file))["expect"]["result"], "death");
}

// A caught run stays caught: the run without keys falls into the gap, which is a failure but not this one.
TEST_F(ToolTest, ARemadeFailureEndsInTheSameFailureCollectingWhatItDid) {
  const fs::path file = scratch_ / "KEYSEARCH_HUNTED.classic.caught.json";
  // The goal is the exact result in the file. Taking any failure would accept the run without
  // keys, which ends in the gap and not in "murder".
  tools_test::WriteFile(file, R"({"level": "KEYSEARCH_HUNTED.xml", "steps": 600, "keys": "",
                                  "expect": {"result": "murder", "coinsAtLeast": 1}})");
  const ToolRun remade = Keysearch({"--content", Content().string(), "--remake", file.string()});
  ASSERT_EQ(remade.code, 0) << remade.err;
  EXPECT_EQ(remade.Summary()["result"], "murder");
  const nlohmann::json run = nlohmann::json::parse(tools_test::ReadFile(file));
  EXPECT_EQ(run["expect"], (nlohmann::json{{"result", "murder"}, {"coinsAtLeast", 1}}));
  // The empty keys in the file do not lead to the expected result, so the remake must have put
  // others in their place.
  EXPECT_NE(run["keys"], "");
  ExpectReplays(file, Content());

  // Keys that still come to the file's result are where the remake starts: they stay, though a search from
  // no keys finds another turn first.
  tools_test::WriteFile(file, R"({"level": "KEYSEARCH_HUNTED.xml", "steps": 600, "keys": "100:Left",
                                  "expect": {"result": "murder", "coinsAtLeast": 1}})");
  ASSERT_EQ(Keysearch({"--content", Content().string(), "--remake", file.string()}).code, 0);
  EXPECT_EQ(nlohmann::json::parse(tools_test::ReadFile(file))["keys"], "100:Left");
  // Shows that the check before it means something: the first remake, starting from no keys,
  // settled on a different script, so "100:Left" can only have come from the file.
  EXPECT_NE(run["keys"], "100:Left");

  // A murder collecting more than the level holds is not found, and the file stays as it is.
  const std::string greedy = R"({"level": "KEYSEARCH_HUNTED.xml", "steps": 600,
                                 "expect": {"result": "murder", "coinsAtLeast": 2}})";
  tools_test::WriteFile(file, greedy);
  // A small budget keeps the test quick, as the second coin does not exist and the search cannot
  // succeed.
  const ToolRun refused = Keysearch({"--content", Content().string(), "--remake", file.string(), "--budget", "0.3"});
  EXPECT_EQ(refused.code, 1);
  EXPECT_NE(refused.err.find("no script ending in murder found"), std::string::npos) << refused.err;
  EXPECT_EQ(tools_test::ReadFile(file), greedy);
}

// --out is tried before the search, which may take minutes: a folder that is not there fails at once.
TEST_F(ToolTest, AnOutFileThatCannotBeWrittenFailsBeforeTheSearch) {
  // The scratch folder exists but the folders below it do not, and the tool is expected to report
  // that and not to create them.
  const fs::path out = scratch_ / "no" / "such" / "folder" / "run.json";
  const ToolRun run = Keysearch(Gaps(Content(), {"--out", out.string()}));
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("cannot write --out \"" + out.string() + "\""), std::string::npos) << run.err;
  // "without keys" opens the first progress line of a search, so its absence shows that the tool
  // stopped before playing anything.
  EXPECT_EQ(run.err.find("without keys"), std::string::npos) << "no run was played: " << run.err;
  EXPECT_EQ(run.out, "");
}

TEST_F(ToolTest, BadArgumentsAndBadRunFilesFailWithAClearMessage) {
  const std::string content = Content().string();
  const fs::path none = scratch_ / "none.json";
  // Each of the three files is wrong in one respect, so that its message can be told apart: a
  // result that is neither a win nor a failure, a missing "steps", and a key name that does not
  // exist.
  tools_test::WriteFile(none, R"({"level": "KEYSEARCH_GAPS.xml", "steps": 10, "expect": {"result": "none"}})");
  const fs::path broken = scratch_ / "broken.json";
  tools_test::WriteFile(broken, R"({"level": "KEYSEARCH_GAPS.xml", "expect": {"result": "win"}})");
  const fs::path badKeys = scratch_ / "bad_keys.json";
  tools_test::WriteFile(badKeys,
                        R"({"level": "KEYSEARCH_GAPS.xml", "steps": 10, "keys": "5:Jump", "expect": {"result": "win"}})");
  // The code separates two kinds of failure: 2 for arguments or run files the tool cannot accept,
  // and 1 for accepted arguments whose level or content folder cannot be found.
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string message;
  } cases[] = {
      {{"--level", "KEYSEARCH_GAPS.xml"}, 2, "--content is required"},
      {{"--content", content}, 2, "--level (or --remake) is required"},
      {Gaps(content, {"--goal", "draw"}), 2, "bad --goal \"draw\""},
      {Gaps(content, {"--collect", "stars"}), 2, "bad --collect \"stars\""},
      {Gaps(content, {"--collect", ""}), 2, "bad --collect \"\""},
      {Gaps(content, {"--goal", "fail", "--collect", "coins"}), 2, "--collect goes with a winning run"},
      {Gaps(content, {"--budget", "0"}), 2, "bad --budget \"0\""},
      {Gaps(content, {"--budget", "soon"}), 2, "bad --budget \"soon\""},
      {Gaps(content, {"--spacing", "0"}), 2, "bad --spacing \"0\""},
      {Gaps(content, {"--out", ""}), 2, "--out needs a file"},
      {{"--content", content, "--level", "KEYSEARCH_GAPS.xml", "--steps", "0"}, 2, "bad --steps \"0\""},
      {{"--content", content, "--level", "KEYSEARCH_GAPS.xml", "--steps", "216001"}, 2, "expected 1 to 216000"},
      {{"--content", content, "--level", "KEYSEARCH_GAPS.xml", "--mode", "arcade"}, 2, "bad --mode \"arcade\""},
      {Gaps(content, {"--mode", "classic"}), 2, "--mode is given twice"},
      {Gaps(content, {"--fast"}), 2, "unknown argument \"--fast\""},
      {Gaps(content, {"--out"}), 2, "--out needs a value"},
      {{"--content", content, "--remake", none.string(), "--seed", "2"}, 2, "--seed cannot be used with --remake"},
      {{"--content", content, "--remake", none.string()}, 2, "only a win or a failure can be searched for"},
      {{"--content", content, "--remake", broken.string()}, 2, "needs \"level\", \"steps\""},
      {{"--content", content, "--remake", badKeys.string()}, 2, "bad key \"5:Jump\" in --keys"},
      {{"--content", content, "--remake", (scratch_ / "missing.json").string()}, 2, "cannot be opened"},
      {{"--content", content, "--remake", scratch_.string()}, 2, "is a folder, not a run file"},
      // Before the search, which would otherwise take the whole budget.
      {Gaps(content, {"--out", scratch_.string(), "--budget", "600"}), 2, "it is a folder; name the run file"},
      {{"--content", content, "--level", "NO_SUCH_LEVEL.xml"}, 1, "\"LevelXmls/NO_SUCH_LEVEL.xml\" not found"},
      {{"--content", (scratch_ / "nowhere").string(), "--level", "KEYSEARCH_GAPS.xml"}, 1, "does not exist"},
  };
  for (const Case& c : cases) {
    const ToolRun run = Keysearch(c.args);
    SCOPED_TRACE(c.message);
    EXPECT_EQ(run.code, c.code) << run.err;
    // Only part of the message is compared, so its wording around that part may change, but the
    // offending option and value must stay in it.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

// Starts the built program as a process of its own, where the other tests call KeysearchMain
// directly. This covers the exit code and the "keysearch: " in front of error messages as a user
// of the command line gets them.
TEST_F(ToolTest, TheProgramPrintsItsUsageAndRefusesBadArguments) {
  const tools_test::ToolResult help = tools_test::RunTool("keysearch", "--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("usage: keysearch --content DIR --level FILE"), std::string::npos) << help.output;
  const tools_test::ToolResult bad = tools_test::RunTool("keysearch", "--content");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.output.find("keysearch: --content needs a value"), std::string::npos) << bad.output;
}

}  // namespace
}  // namespace freerun::keysearch
