// A bound that is never reached changes nothing: every level we ship, every trigger fixture of the tests and
// every level the trigger tests write out as text plays the same, report for report (result, steps, state
// hash, every sound, message and hint with its step), with every play-time bound and share of its scripts
// raised a thousandfold, whenever its run with the bounds as they are meets none of them. A run that meets
// one is told apart by the level's count of bounds met (each zone's first cut of each kind, logged or not),
// and is not compared; the levels we ship meet none.
//
// And a bound that one zone reaches changes that zone alone: in levels where only one zone meets its own
// share, every other zone's sounds, messages and hints, with their steps and order, and the rest of the
// report are the same as in a control level where that zone stays within its shares.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../level/play_test_support.h"
#include "engine/log.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_services.h"
#include "level/play/level_simulation.h"
#include "level/play/recorded_run.h"
#include "reentry_levels.h"
#include "runaway_levels.h"
#include "script_load_levels.h"
#include "triggers/level/trigger_level.h"
#include "triggers/trigger_limits.h"
#include "triggers/zone/trigger_runner.h"
#include "waiting_work_levels.h"

namespace freerun {
namespace {

namespace fs = std::filesystem;
namespace levels = runaway_levels;
namespace reentry = reentry_levels;
namespace waiting = waiting_work_levels;

constexpr int kRaised = 1000;

class PlayBoundsTest : public ::testing::Test {
 protected:
  // The simulator over `content`: false, the fault told, when it cannot be opened.
  bool Open(const fs::path& content) {
    std::string error;
    simulator_ = LevelSimulator::Open(content, error);
    EXPECT_TRUE(simulator_) << error;
    return simulator_ != nullptr;
  }

  // Plays `options` (named `name` in failures) with the bounds as they are and, when that run meets none of
  // them, raised: the two reports must be the same, and the raised run must meet none either. The bounds the
  // first run met.
  int Compare(const std::string& name, const SimulationOptions& options) {
    SCOPED_TRACE(name);
    int met = 0;
    const std::optional<nlohmann::ordered_json> asTheyAre = Play(options, {}, met);
    EXPECT_TRUE(asTheyAre);
    if (!asTheyAre) return met;
    if (met > 0) {
      ++metBounds_;
      return met;
    }
    int raisedMet = 0;
    const std::optional<nlohmann::ordered_json> raised =
        Play(options, trigger_limits::PlayBounds().Raised(kRaised), raisedMet);
    EXPECT_TRUE(raised);
    if (!raised) return met;
    EXPECT_EQ(raisedMet, 0);
    EXPECT_EQ(asTheyAre->dump(), raised->dump());
    ++compared_;
    return met;
  }

  // Each level of the folder `levels` that has trigger zones, played on `content` in both modes, `steps`
  // steps.
  void CompareLevelsOf(const fs::path& content, const fs::path& levels, std::uint32_t steps) {
    if (!Open(content)) return;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(levels)) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
      std::ifstream in(file);
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // Levels (not object or build files) that have trigger zones.
      if (text.find("<Track>") == std::string::npos || text.find("<Trigger ") == std::string::npos) continue;
      for (const bool hunter : {false, true}) {
        SimulationOptions options;
        options.level = file.filename().string();
        options.hunterMode = hunter;
        options.seed = 1;
        options.steps = steps;
        Compare(options.level + (hunter ? " hunter" : " classic"), options);
      }
    }
  }

  // One run played to its end with the bounds as they are.
  struct WholeRun {
    nlohmann::ordered_json report;
    int met = 0;
    // The zone that met every bound met, each its own share ("" when none did so).
    std::string overItsShares;
    // The zone each message came from ("" for the level's own).
    std::vector<std::string> sources;
  };
  std::optional<WholeRun> PlayToTheEnd(const SimulationOptions& options) {
    TriggerScripting scripting;
    WholeRun run;
    std::vector<std::string> names;
    const auto watch = [&](const LevelMainController& level, std::uint32_t) {
      const auto* triggers = dynamic_cast<const TriggerLevel*>(level.Scripting());
      const auto* services = dynamic_cast<const HeadlessLevelServices*>(&level.Services());
      if (!triggers || !services) return false;
      if (names.empty()) {
        for (const TriggerRunner* zone : triggers->Triggers()) {
          if (zone->Index() >= names.size()) names.resize(zone->Index() + 1);
          names[zone->Index()] = zone->Name;
        }
      }
      run.met = triggers->BoundsMet();
      const TriggerRunner* over = triggers->OnlyZoneOverItsShares();
      run.overItsShares = over ? over->Name : "";
      run.sources.clear();
      for (const MessageSource source : services->Sources()) {
        run.sources.push_back(source < names.size() ? names[source] : "");
      }
      return true;
    };
    std::string error;
    std::optional<nlohmann::ordered_json> report = simulator_->Run(options, error, {}, &scripting, watch);
    EXPECT_TRUE(report) << error;
    if (!report) return std::nullopt;
    run.report = std::move(*report);
    return run;
  }
  // The report of `run` without the messages of the zone `zone`.
  static nlohmann::ordered_json WithoutMessagesOf(const WholeRun& run, const std::string& zone) {
    nlohmann::ordered_json report = run.report;
    nlohmann::ordered_json kept = nlohmann::ordered_json::array();
    const nlohmann::ordered_json& messages = run.report["messages"];
    EXPECT_EQ(messages.size(), run.sources.size());
    for (std::size_t i = 0; i < messages.size() && i < run.sources.size(); ++i) {
      if (run.sources[i] != zone) kept.push_back(messages[i]);
    }
    report["messages"] = std::move(kept);
    return report;
  }

  int compared_ = 0;
  int metBounds_ = 0;

 private:
  // The report of one run with the bounds `bounds`; `met`: the bounds its level met, the run ending at the
  // first.
  std::optional<nlohmann::ordered_json> Play(const SimulationOptions& options, const trigger_limits::PlayBounds& bounds,
                                             int& met) {
    TriggerScripting scripting(bounds);
    std::string error;
    const auto watch = [&met](const LevelMainController& level, std::uint32_t) {
      const auto* triggers = dynamic_cast<const TriggerLevel*>(level.Scripting());
      met = triggers ? triggers->BoundsMet() : 0;
      return met == 0;
    };
    std::optional<nlohmann::ordered_json> report = simulator_->Run(options, error, {}, &scripting, watch);
    EXPECT_TRUE(report) << error;
    return report;
  }

  engine::LogCapture log_;
  std::unique_ptr<LevelSimulator> simulator_;
};

// The recorded runs in shards, so that the sanitizers' build plays them side by side.
constexpr int kRunShards = 8;
class PlayBoundsRecordedRuns : public PlayBoundsTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlayBoundsRecordedRuns, OfTheLevelsWeShipPlayTheSameWithTheBoundsRaised) {
  ASSERT_TRUE(Open(FREERUN_CONTENT_DIR));
  std::vector<fs::path> files;
  for (const fs::directory_entry& entry : fs::directory_iterator(FREERUN_RUNS_DIR)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  EXPECT_GT(files.size(), 100u);
  int inShard = 0;
  for (auto i = static_cast<std::size_t>(GetParam()); i < files.size(); i += kRunShards) {
    std::string error;
    const std::optional<RecordedRun> run = RecordedRun::Read(files[i], FREERUN_CONTENT_DIR, error);
    ASSERT_TRUE(run) << error;
    Compare(files[i].filename().string(), run->options);
    ++inShard;
  }
  EXPECT_EQ(compared_, inShard);
  EXPECT_EQ(metBounds_, 0) << "the levels we ship reach none of the bounds";
}

INSTANTIATE_TEST_SUITE_P(Shards, PlayBoundsRecordedRuns, ::testing::Range(0, kRunShards));

TEST_F(PlayBoundsTest, TheLevelsWeShipPlayTheSameWithoutKeysWithTheBoundsRaised) {
  CompareLevelsOf(FREERUN_CONTENT_DIR, fs::path(FREERUN_CONTENT_DIR) / "LevelXmls", 1800);
  EXPECT_GT(compared_, 60);
  EXPECT_EQ(metBounds_, 0) << "the levels we ship reach none of the bounds";
}

TEST_F(PlayBoundsTest, TheTestsTriggerFixturesPlayTheSameWithTheBoundsRaisedUnlessTheyMeetOne) {
  for (const char* fixture : {"triggers_play", "play"}) {
    SCOPED_TRACE(fixture);
    CompareLevelsOf(play_testing::TestContent::Root(fixture), fs::path(FREERUN_TEST_DATA_DIR) / fixture / "LevelXmls",
                    600);
  }
  EXPECT_GE(compared_, 10);
  // TRIG_RUNAWAY.xml runs away in both modes.
  EXPECT_GE(metBounds_, 2);
}

TEST_F(PlayBoundsTest, TheLevelsTheTriggerTestsWriteOutPlayTheSameWithTheBoundsRaisedUnlessTheyMeetOne) {
  const fs::path content = play_testing::TestContent::Root("triggers_play");
  const std::string pieces = levels::Pieces(levels::ZoneOfLoops("Copy", 2, 5));
  const struct {
    const char* name;
    std::string level;
    // The level stays within every bound, some of them near one (else it meets one).
    bool within = true;
  } cases[] = {
      {"HogsBesideSteady(0)", levels::HogsBesideSteady(0)},
      {"WorkersNearTheStepsTotal(2, 900)", waiting::WorkersNearTheStepsTotal(2, 900)},
      {"WideNestedExpressions(2, 60)", levels::WideNestedExpressions(2, 60)},
      {"ManyEventsAndConditions(Timeout, 30, 30)", levels::ManyEventsAndConditions("<Timeout/>", 30, 30)},
      {"ManyEventsAndConditions(ValueChange, 5, 20)",
       levels::ManyEventsAndConditions(R"(<ValueChange Value="?Random[0:1000000]"/>)", 5, 20)},
      {"WalksOverElements(images, 50, Execute)", levels::WalksOverElements(levels::kImage, 50, "<Execute/>")},
      {"WalksOverElements(objects, 50, Activate)",
       levels::WalksOverElements(levels::kEmptyObject, 50, levels::Activate("nobody"))},
      {"EmptyLoopsBesideValueChanges(100, 2)", levels::EmptyLoopsBesideValueChanges(100, 2)},
      {"GettersOfALongName(1, 10, 100)", levels::GettersOfALongName(1, 10, 100)},
      {"ADeclaredTextAsAnId(1000)", levels::ADeclaredTextAsAnId(1000)},
      {"HeavyWaitersBesideInnocent(0)", levels::HeavyWaitersBesideInnocent(0)},
      {"NearShareSpendersBesideDoor(0)", waiting::NearShareSpendersBesideDoor(0)},
      {"QuarterShareSpendersBesideDoor(1)", waiting::SpendersBesideDoor(1, 1, 45)},
      {"DoublingTextsBesideDoor(3)", waiting::DoublingTextsBesideDoor(3)},
      {"AnActivationCutOnItsWay(100)", waiting::AnActivationCutOnItsWay(100)},
      {"AnEnterThatSendsTheRunnerAway", waiting::AnEnterThatSendsTheRunnerAway()},
      {"HoldersBesideDoor(0, 0)", waiting::HoldersBesideDoor(0, 0)},
      {"CopiersBesideDoorOfARunnerOfALongName(0, 0)", waiting::CopiersBesideDoorOfARunnerOfALongName(0, 0)},
      {"BroadcastsBesideALamp(0, 0)", waiting::BroadcastsBesideALamp(0, 0)},
      {"ZonesOverThePath(50)", levels::ZonesOverThePath(50)},
      {"KillsOfAMissingFigure(5)", levels::KillsOfAMissingFigure(5)},
      {"ADeepChain(40)", reentry::ADeepChain(40)},
      {"ADeepChain(40) and a Kill after it", reentry::ADeepChain(40, R"(<Kill Model="Runner"/>)")},
      {"ALoopThatActivatesItselfCountingTo(300)", reentry::ALoopThatActivatesItselfCountingTo(300)},
      {"HogsReachedInsideATickersWalk(1000)", waiting::HogsReachedInsideATickersWalk({1000, true, true, true, true})},
      {"MessagesOfStyles(10)", levels::MessagesOfStyles(10, "")},
      {"GettersOfAMissingFigure(2, 10)", levels::GettersOfAMissingFigure(2, 10)},
      {"MessagesEveryStep(1, 3)", levels::MessagesEveryStep(1, 3)},
      {"Copies(3)", levels::Copies(3)},
      {"IdleBots(3)", levels::IdleBots(3)},
      {"SpawnsOfLongNames(3, 20, 2)", levels::SpawnsOfLongNames(3, 20, 2)},
      {"PropsOfALongMove(3, 10)", levels::PropsOfALongMove(3, 10)},
      {"IdleBotsAndGetters(3, 5)", levels::IdleBotsAndGetters(3, 5)},
      // Shapes that meet a bound: runaways, and work beyond a share.
      {"SyncAskingLengths(3)", levels::SyncAskingLengths(3), false},
      {"HeavyWaitersBesideInnocent(1)", levels::HeavyWaitersBesideInnocent(1), false},
      {"ALineCrossedWhileItsZonesReadsAreSpent(5)", waiting::ALineCrossedWhileItsZonesReadsAreSpent(5), false},
      {"HoldersBesideDoor(1, 0)", waiting::HoldersBesideDoor(1, 0), false},
      {"ThousandsOfActions(10)", levels::ThousandsOfActions(10), false},
      {"TextsThatFanOut(2)", levels::TextsThatFanOut(2), false},
      {"HogsBesideSteady(2)", levels::HogsBesideSteady(2), false},
      {"BroadcastBesideSteady", levels::BroadcastBesideSteady(), false},
      {"AllAtOnce(1)", levels::AllAtOnce(1), false},
      {"BroadcastsBesideALamp(1, 0)", waiting::BroadcastsBesideALamp(1, 0), false},
      {"ADeepChainOfOneZone(400)", reentry::ADeepChainOfOneZone(400), false},
      {"CountersThatReachEachOther(20, 100)", reentry::CountersThatReachEachOther(20, 100), false},
      {"HogsReachedInsideATickersWalk(1100)", waiting::HogsReachedInsideATickersWalk({1100, true, true, true, true}),
       false},
  };
  std::ofstream(content / "LevelXmls" / std::string(levels::kPiecesFile)) << pieces;
  ASSERT_TRUE(Open(content));
  for (const auto& c : cases) {
    std::ofstream(content / "LevelXmls" / "BOUNDS_LEVEL.xml") << c.level;
    SimulationOptions options;
    options.level = "BOUNDS_LEVEL.xml";
    options.seed = 1;
    options.steps = 600;
    const int met = Compare(c.name, options);
    if (c.within) {
      EXPECT_EQ(met, 0) << c.name;
    }
  }
  EXPECT_GE(metBounds_, 6);
}

TEST_F(PlayBoundsTest, ALevelWhereOneZoneMeetsItsOwnShareIsTheSameForEveryOtherZoneAsItsControl) {
  const fs::path content = play_testing::TestContent::Root("triggers_play");
  const struct {
    const char* name;
    std::string level;
    // The same level with the zone within its shares.
    std::string control;
    const char* zone;
    // Steps within what the simulator's record of messages keeps.
    std::uint32_t steps;
  } cases[] = {
      // H's Enter runs 1,100 actions (its share of a step is 1,024) beside zones that tick every step.
      {"TickersBesideOneOverItsShare", waiting::TickersBesideOneOverItsShare(1100),
       waiting::TickersBesideOneOverItsShare(1000), "H", 180},
      {"TickersAndABusyZoneBesideOneOverItsShare(99 zones)",
       waiting::TickersAndABusyZoneBesideOneOverItsShare(1100, 99),
       waiting::TickersAndABusyZoneBesideOneOverItsShare(1000, 99), "H", 180},
      {"AChainFiredIntoAServedZoneBesideOneOverItsShare",
       waiting::AChainFiredIntoAServedZoneBesideOneOverItsShare(1100),
       waiting::AChainFiredIntoAServedZoneBesideOneOverItsShare(1000), "H", 180},
      // A zone whose waits read more than its share of reads in every step, beside Door's message; Filler's
      // waits read what the step leaves.
      {"SpendersBesideDoor(1, 3, 63)", waiting::SpendersBesideDoor(1, 3, 63), waiting::SpendersBesideDoor(1, 2, 63),
       "Spender0", 600},
      // Heavy0's pending waits read more and more, past its share, beside Innocent's message.
      {"HeavyWaitersBesideInnocent(1)", levels::HeavyWaitersBesideInnocent(1), levels::HeavyWaitersBesideInnocent(0),
       "Heavy0", 600},
  };
  ASSERT_TRUE(Open(content));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto play = [&](const std::string& level) {
      std::ofstream(content / "LevelXmls" / "BOUNDS_LEVEL.xml") << level;
      SimulationOptions options;
      options.level = "BOUNDS_LEVEL.xml";
      options.seed = 1;
      options.steps = c.steps;
      return PlayToTheEnd(options);
    };
    const std::optional<WholeRun> control = play(c.control);
    const std::optional<WholeRun> over = play(c.level);
    ASSERT_TRUE(control && over);
    EXPECT_EQ(control->met, 0) << "the control meets no bound";
    EXPECT_GT(over->met, 0);
    EXPECT_EQ(over->overItsShares, c.zone) << "only the zone met a bound, and only its own shares";
    EXPECT_EQ(over->report["messagesLeftOut"], 0);
    EXPECT_EQ(control->report["messagesLeftOut"], 0);
    const nlohmann::ordered_json others = WithoutMessagesOf(*over, c.zone);
    EXPECT_EQ(others.dump(), WithoutMessagesOf(*control, c.zone).dump());
    EXPECT_FALSE(others["messages"].empty()) << "the other zones are heard";
  }
}

}  // namespace
}  // namespace freerun
