// Trigger scripts that run away, each level played 600 steps headless from its start (its build not timed):
// the shapes of tests/triggers/runaway_levels.h, which the script-work tests play too. The time of an
// iteration is the time of 600 steps; the counters give the most actions, loop tests, text bytes and reads
// any step did (the bounds of src/triggers/trigger_limits.h) and the actions left pending at the end.
//
//   build/bin/bench_script_work --benchmark_min_time=2

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../tests/triggers/action_bound_levels.h"
#include "../tests/triggers/contact_levels.h"
#include "../tests/triggers/reentry_levels.h"
#include "../tests/triggers/runaway_levels.h"
#include "../tests/triggers/script_load_levels.h"
#include "../tests/triggers/waiting_work_levels.h"
#include "character/animation/animation_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "level/play/level_main_controller.h"
#include "level/play/level_simulation.h"
#include "support/level_rig.h"
#include "triggers/level/trigger_level.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"
#include "../tests/triggers/value_views.h"
#include "engine/sdl/sdl_audio.h"
#include "shell/play/sound_level_services.h"
#include "shell/services/sound_startup.h"
#include "shell/sound/sounds_manager.h"

namespace {

using namespace freerun;
namespace levels = runaway_levels;
namespace waiting = waiting_work_levels;
namespace reentry = reentry_levels;
namespace bounds = action_bound_levels;

using bench::kLevel;
using bench::kNoPieces;
using bench::kSteps;
using bench::LoggedPerIteration;
using bench::ResidentMegabytes;
using bench::Rig;

// `shownBy`, when given, names a zone whose variable `shown` (or `counted`) the counter "shown_in_step"
// watches: the first step after which it is above 0.
void PlaySixHundredSteps(benchmark::State& state, const std::string& text, const char* shownBy = nullptr,
                         const char* counted = "shown") {
  Rig rig("work", {{kLevel, text}});
  if (!rig.Loaded()) return state.SkipWithError("the content's moves did not load");
  ZoneStepWork most;
  int pending = 0;
  int shownIn = -1;
  for (auto _ : state) {
    state.PauseTiming();
    std::unique_ptr<LevelMainController> level = rig.Build();
    if (!level->IsBuilt()) return state.SkipWithError("the level did not build");
    auto& triggers = static_cast<TriggerLevel&>(*level->Scripting());
    auto& work = triggers.Work();
    const Variable* shown = nullptr;
    for (const TriggerRunner* zone : triggers.Triggers()) {
      if (shownBy && zone->Name == shownBy) shown = zone->GetVar("_" + std::string(counted));
    }
    shownIn = -1;
    state.ResumeTiming();
    rig.Play(*level, [&](int step) {
      most.actions = std::max(most.actions, work.LastStep().actions);
      most.loopTests = std::max(most.loopTests, work.LastStep().loopTests);
      most.textBytes = std::max(most.textBytes, work.LastStep().textBytes);
      most.reads = std::max(most.reads, work.LastStep().reads);
      if (shown && shownIn < 0 && ReadInt(*shown) > 0) shownIn = step;
    });
    state.PauseTiming();
    pending = triggers.Runner().PendingActions();
    level.reset();
    state.ResumeTiming();
  }
  state.counters["most_actions"] = most.actions;
  state.counters["most_loop_tests"] = most.loopTests;
  state.counters["most_text_bytes"] = most.textBytes;
  state.counters["most_reads"] = most.reads;
  state.counters["pending_at_end"] = pending;
  if (shownBy) state.counters["shown_in_step"] = shownIn;
  state.counters["log_bytes_per_run"] = rig.LogBytesPerIteration(state);
}

// A loop of 2,000 actions that sets itself off twice.
void BM_ThousandsOfActions(benchmark::State& state) { PlaySixHundredSteps(state, levels::ThousandsOfActions(2000)); }
// A loop that appends its text to itself and sets itself off twice; one zone, then six, which spend the
// step's totals.
void BM_TextsThatFanOut(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::TextsThatFanOut(static_cast<int>(state.range(0))));
}
// One Timeout loop of 2,000 appends to a text at its bound.
void BM_AppendsToATextAtItsBound(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::AppendsToATextAtItsBound(2000));
}
// Zones keeping thousands of waits pending beside one that waits 5 steps; five of them spend the step's
// total of actions.
void BM_HogsBesideSteady(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::HogsBesideSteady(static_cast<int>(state.range(0))));
}
// A zone whose Activate actions test 201 loops each, 50 of them a step.
void BM_Broadcast(benchmark::State& state) { PlaySixHundredSteps(state, levels::BroadcastBesideSteady()); }
// Four zones of every runaway kind at once (TextFan, Hog, Loud, Copier), which spend every total of the step;
// then sixteen, which also fill the level's pending actions.
void BM_AllAtOnce(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::AllAtOnce(static_cast<int>(state.range(0))));
}
// A Choose of 3,000 children, in every step.
void BM_ChooseOfThousands(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::Level("", "<Choose Order=\"Straight\">" +
                                                   levels::Repeat(R"(<AppendValue Name="ticks" Value="0"/>)", 3000) +
                                                   "</Choose>",
                                           {}));
}

// Expressions of 60 operands nested `depth` deep, the last read once a step.
void BM_WideNestedExpressions(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::WideNestedExpressions(static_cast<int>(state.range(0)), 60));
}
// A loop of 1,300 Timeout events and 1,300 conditions, checked once a step.
void BM_TimeoutOfThousandsOfEventsAndConditions(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::ManyEventsAndConditions("<Timeout/>", 1300, 1300));
}
// A loop of 60 ValueChange events on values that change at every read and 2,000 conditions: each of the 61
// watched values of its zone checks it in every step.
void BM_ValueChangesOfThousandsOfConditions(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::ManyEventsAndConditions(R"(<ValueChange Value="?Random[0:1000000]"/>)", 60, 2000));
}

// Four zones that each copy a text at its bound into 1,000 variables: 250 MiB, were it not for the level's
// bound on its texts.
void BM_TextsOverManyVariables(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::TextsOverManyVariables(4, 1000));
}

// --- Walks the meter sees, and no zone starved ------------------------------------------------------------

// 100,000 loops without events beside 80 ValueChange events that change in every step: each step's 80
// checks walk every loop.
void BM_EmptyLoopsBesideValueChanges(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::EmptyLoopsBesideValueChanges(100000, 80));
}
// A Sync Choose asking its Straight child of 4,000 Waits, each a value of 4,033 reads, for its length.
void BM_SyncAskingLengths(benchmark::State& state) { PlaySixHundredSteps(state, levels::SyncAskingLengths(4000)); }
// Four zones of 1,630 conditions each on a getter whose model name is a 64 KiB text that names no figure.
void BM_GettersOfALongName(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::GettersOfALongName(4, 1630, 64 * 1024));
}
// A declared text of 4 MiB sent as an Activate id in every step.
void BM_ADeclaredTextAsAnId(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::ADeclaredTextAsAnId(4 * 1024 * 1024));
}
// n zones holding pending Waits of 4,033 reads beside a zone whose Enter check leads to a Wait of 5 steps
// and a message; "shown_in_step" gives the step of the message (n = 0: the zone alone).
void BM_HeavyWaitersBesideInnocent(benchmark::State& state) {
  PlaySixHundredSteps(state, levels::HeavyWaitersBesideInnocent(static_cast<int>(state.range(0))), "Innocent");
}

BENCHMARK(BM_ThousandsOfActions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextsThatFanOut)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AppendsToATextAtItsBound)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogsBesideSteady)->Arg(1)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Broadcast)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChooseOfThousands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllAtOnce)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideNestedExpressions)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeoutOfThousandsOfEventsAndConditions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueChangesOfThousandsOfConditions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextsOverManyVariables)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_EmptyLoopsBesideValueChanges)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SyncAskingLengths)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GettersOfALongName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ADeclaredTextAsAnId)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeavyWaitersBesideInnocent)->Arg(0)->Arg(3)->Arg(4)->Arg(16)->Unit(benchmark::kMillisecond);

// --- Zones that do little beside zones that spend the step, work that waits, the engine's own reads -------
// "shown_in_step" gives the step of Door's message (n = 0: Door alone).

// n zones whose waits read just below their shares in every step, and a filler that tops the step up.
void BM_NearShareSpendersBesideDoor(benchmark::State& state) {
  PlaySixHundredSteps(state, waiting::NearShareSpendersBesideDoor(static_cast<int>(state.range(0))), "Door");
}
// 15 zones reading a quarter of their shares in every step, and the filler.
void BM_QuarterShareSpendersBesideDoor(benchmark::State& state) {
  PlaySixHundredSteps(state, waiting::QuarterShareSpendersBesideDoor(15), "Door");
}
// n zones doubling their texts in every step, to the level's bound on texts.
void BM_DoublingTextsBesideDoor(benchmark::State& state) {
  PlaySixHundredSteps(state, waiting::DoublingTextsBesideDoor(static_cast<int>(state.range(0))), "Door");
}
// 1,000 zones over the roof whose $Node is a value of 4,035 reads: each offer reads it.
void BM_WideNodesOverThePath(benchmark::State& state) {
  std::vector<std::string> zones;
  for (int i = 0; i < 1000; ++i) {
    zones.push_back(levels::Zone("Node" + std::to_string(i),
                                 R"(<SetVariable Name="a" Value="1"/>)" + waiting::ValueOfReads("wide", "_a", 63) +
                                     R"(<SetVariable Name="$Node" Value="?Random[_wide:0]"/>)",
                                 R"(<Loop Name="enter"><Events><Enter/></Events></Loop>)", levels::kOverTheRoof));
  }
  PlaySixHundredSteps(state, levels::Level("", "", zones));
}
// 250 zones whose $Active is a value of 4,036 reads, reached by 4 Activate actions a step.
void BM_WideActiveReceivers(benchmark::State& state) {
  std::vector<std::string> zones;
  for (int i = 0; i < 250; ++i) {
    zones.push_back(waiting::WithActive(
        levels::Zone("Receiver" + std::to_string(i),
                     R"(<SetVariable Name="a" Value="0"/>)" + waiting::ValueOfReads("wide", "_a", 63),
                     levels::OnActivate("hear", "")),
        "{_wide*0+1}"));
  }
  PlaySixHundredSteps(state, levels::Level("", levels::Repeat(levels::Activate("hear"), 4), zones));
}
// A loop of one Straight Choose of 3,001 long Waits, fired by each of its 511 ValueChange events in every
// step while the runner is inside its zone: the rest of each firing is more than the zone's pending room,
// so it is dropped and the Choose reset.
void BM_DroppedRestsOfAChooseOfThousands(benchmark::State& state) {
  const std::string loop = "<Loop Name=\"choose\"><Events>" +
                           levels::Repeat(R"(<ValueChange Value="?Random[0:1000000]"/>)", 511) +
                           R"(</Events><Actions><Choose Order="Straight">)" +
                           levels::Repeat(R"(<Wait Frames="1000000"/>)", 3001) + "</Choose></Actions></Loop>";
  PlaySixHundredSteps(state, levels::Level("", "", {levels::Zone("Chooser", "", loop, levels::kOverTheRoof)}));
}
// An Activate of the runner's Enter whose walk over two zones of 600 loops is cut and goes on in the next step.
void BM_AnActivationCutOnItsWay(benchmark::State& state) {
  PlaySixHundredSteps(state, waiting::AnActivationCutOnItsWay(600));
}

// --- At the most zones a level may hold: zones that keep the step's total or the level's pending room
// spent beside a zone that does little. "shown_in_step": Door's message, or the lamp lit (alone: n = 0).

// n holders of pending actions (and as many pilers) that fill the level's room, beside Door; 1,000 zones.
void BM_HoldersBesideDoor(benchmark::State& state) {
  const int holders = static_cast<int>(state.range(0));
  PlaySixHundredSteps(state, waiting::HoldersBesideDoor(holders, holders > 0 ? 1000 : 0), "Door");
}
// n copiers of a share of text a step (and as many scribes), beside Door of a runner named by 256 bytes;
// 1,000 zones.
void BM_CopiersBesideDoorOfALongName(benchmark::State& state) {
  const int copiers = static_cast<int>(state.range(0));
  PlaySixHundredSteps(state, waiting::CopiersBesideDoorOfARunnerOfALongName(copiers, copiers > 0 ? 1000 : 0), "Door");
}
// n zones spending their shares of loop tests in every step, beside a switch whose Activate tests a lamp's
// three loops; 1,000 zones.
void BM_BroadcastsBesideALamp(benchmark::State& state) {
  const int louds = static_cast<int>(state.range(0));
  PlaySixHundredSteps(state, waiting::BroadcastsBesideALamp(louds, louds > 0 ? 1000 : 0), "Lamp", "lit");
}

BENCHMARK(BM_NearShareSpendersBesideDoor)->Arg(0)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HoldersBesideDoor)->Arg(0)->Arg(16)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiersBesideDoorOfALongName)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BroadcastsBesideALamp)->Arg(0)->Arg(6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterShareSpendersBesideDoor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DoublingTextsBesideDoor)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideNodesOverThePath)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WideActiveReceivers)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DroppedRestsOfAChooseOfThousands)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnActivationCutOnItsWay)->Unit(benchmark::kMillisecond);

// --- Loops set off again from inside their own actions, work that keeps its check's event, long ids ------

// The runner's Enter sets off a loop that activates itself from inside its own actions, three runs deep.
void BM_ALoopSetOffAgainFromItsOwnActions(benchmark::State& state) {
  PlaySixHundredSteps(state, reentry::ALoopSetOffAgainFromItsOwnActions());
}
// In every step a loop is entered again from inside its own Choose, and another Activate of its zone comes
// before the run that waits for the Choose.
void BM_ALoopEnteredAgainFromItsOwnChoose(benchmark::State& state) {
  PlaySixHundredSteps(state, reentry::ALoopEnteredAgainFromItsOwnChoose(true));
}
// The runner's Enter fires a loop of 1,030 actions, whose rest its zone's share cuts off from the check.
void BM_AnEnterCutOffFromItsCheck(benchmark::State& state) {
  PlaySixHundredSteps(state, reentry::AnEnterCutOffFromItsCheck());
}
// An Activate id of 64 KiB, computed at run time, sent in every step to n zones, whose checks wait once the
// step's text is spent.
void BM_LongIdsIntoWaitingChecks(benchmark::State& state) {
  PlaySixHundredSteps(state, reentry::LongIdsIntoWaitingChecks(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_ALoopSetOffAgainFromItsOwnActions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ALoopEnteredAgainFromItsOwnChoose)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnEnterCutOffFromItsCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongIdsIntoWaitingChecks)->Arg(64)->Arg(1023)->Unit(benchmark::kMillisecond);

// --- Deep chains of Activate actions, and the order after a crowded step ----------------------------------

// The runner's Enter reaches C1, whose loop reaches C2, and so on 40 deep (with the runner killed after the
// walk when the argument is 1).
void BM_ADeepChain(benchmark::State& state) {
  const std::string kill = state.range(0) ? R"(<Kill Model="Runner"/>)" : "";
  PlaySixHundredSteps(state, reentry::ADeepChain(40, kill));
}
// One zone's walk, 400 deep and five actions a run, which its share of a step's actions cuts and which goes
// on whole in the next steps.
void BM_ADeepChainOfOneZone(benchmark::State& state) { PlaySixHundredSteps(state, reentry::ADeepChainOfOneZone(400)); }
// Twenty counters in one object, each counting to 100 by activating its own id, each walk reaching all
// twenty; "shown_in_step" is the step in which Counter19, the last set off, first counts.
void BM_CountersThatReachEachOther(benchmark::State& state) {
  PlaySixHundredSteps(state, reentry::CountersThatReachEachOther(20, 100), "Counter19", "n");
}
// Zones that tick in every step, one of whose walks reaches two hogs of 1,100 actions at its sixtieth ping
// (1,000: within every bound).
void BM_HogsReachedInsideATickersWalk(benchmark::State& state) {
  waiting::TickersAndHogs shape;
  shape.actions = static_cast<int>(state.range(0));
  PlaySixHundredSteps(state, waiting::HogsReachedInsideATickersWalk(shape));
}

BENCHMARK(BM_ADeepChain)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ADeepChainOfOneZone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CountersThatReachEachOther)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogsReachedInsideATickersWalk)->Arg(1000)->Arg(1100)->Unit(benchmark::kMillisecond);

// --- Loads, lookups, logs and records ---------------------------------------------------------------------
// Levels of tests/triggers/script_load_levels.h that load far more script than they are written with, look
// up many zones in every step, log without end or show thousands of messages a step. Here the time of an
// iteration is the level's load and its 600 steps; "refused" is 1 when the level does not build.

// `afterStep`, when given, runs after each step with the level (a retry, say).
void LoadAndPlay(benchmark::State& state, const std::string& text, const std::string& pieces = kNoPieces,
                 const std::function<void(LevelMainController&)>& afterStep = {}) {
  Rig rig("load", {{std::string(levels::kPiecesFile), pieces}, {kLevel, text}});
  if (!rig.Loaded()) return state.SkipWithError("the content's moves did not load");
  bool refused = false;
  for (auto _ : state) {
    std::unique_ptr<LevelMainController> level = rig.Build();
    refused = !level->IsBuilt();
    if (!refused && afterStep) {
      rig.Play(*level, [&](int) { afterStep(*level); });
    } else if (!refused) {
      rig.Play(*level);
    }
    state.PauseTiming();
    level.reset();
    state.ResumeTiming();
  }
  state.counters["refused"] = refused ? 1 : 0;
  state.counters["log_bytes_per_run"] = rig.LogBytesPerIteration(state);
}

// The level names itself as an object file and instantiates its own definition of a zone of 40 loops of 100
// waits n times.
void BM_SelfNamedCopies(benchmark::State& state) {
  const std::string pieces = levels::Pieces(levels::ZoneOfLoops("Big", 40, 100));
  LoadAndPlay(state, levels::NamingItself(levels::Copies(static_cast<int>(state.range(0))), kLevel, pieces));
}
// n instances of a zone with one loop of 4,000 actions, each action's place in the file among 4,000 siblings
// of its name.
void BM_CopiesOfALongLoop(benchmark::State& state) {
  LoadAndPlay(state, levels::Copies(static_cast<int>(state.range(0))),
              levels::Pieces(levels::ZoneOfLoops("Long", 1, 4000)));
}
// n zones over the whole roof, the runner inside every one.
void BM_ZonesOverThePath(benchmark::State& state) {
  LoadAndPlay(state, levels::ZonesOverThePath(static_cast<int>(state.range(0))));
}
// 1,000 Kill actions of a missing figure in every step.
void BM_KillsOfAMissingFigure(benchmark::State& state) { LoadAndPlay(state, levels::KillsOfAMissingFigure(1000)); }
// 400 zones that each meet the step's totals once.
void BM_ZonesMeetingTheStepsTotals(benchmark::State& state) { LoadAndPlay(state, levels::TextsThatFanOut(400)); }
// 4,000 MessageOnScreen actions without their optional styles.
void BM_MessagesWithoutStyles(benchmark::State& state) { LoadAndPlay(state, levels::MessagesOfStyles(4000, "")); }
// 4 zones of 1,630 conditions on a getter of a missing figure, in every step.
void BM_GettersOfAMissingFigure(benchmark::State& state) {
  LoadAndPlay(state, levels::GettersOfAMissingFigure(4, 1630));
}

// Plays `text` 600 steps by the simulator (its report included) in each iteration, setting the counters
// "messages_listed" and "messages_left_out" from the last report and whatever `read` sets from it.
void SimulateSixHundredSteps(benchmark::State& state, const char* name, const std::string& text,
                             const std::function<void(const nlohmann::ordered_json&)>& read = {}) {
  bench::LevelContent content(name);
  content.Write("TRIG_PIECES.xml", kNoPieces);
  content.Write(kLevel, text);
  engine::LogCapture log;
  std::string error;
  const std::unique_ptr<LevelSimulator> simulator = LevelSimulator::Open(content.Root(), error);
  if (!simulator) return state.SkipWithError(error.c_str());
  SimulationOptions options;
  options.level = kLevel;
  options.steps = kSteps;
  std::size_t listed = 0;
  std::size_t leftOut = 0;
  for (auto _ : state) {
    TriggerScripting scripting;
    const std::optional<nlohmann::ordered_json> report = simulator->Run(options, error, {}, &scripting);
    if (!report) return state.SkipWithError(error.c_str());
    listed = (*report)["messages"].size();
    leftOut = report->value("messagesLeftOut", std::size_t{0});
    if (read) read(*report);
  }
  state.counters["messages_listed"] = static_cast<double>(listed);
  state.counters["messages_left_out"] = static_cast<double>(leftOut);
  state.counters["log_bytes_per_run"] = LoggedPerIteration(log, state);
}

// 4 zones showing 1,020 messages each in every step, played by the simulator: the messages it lists and
// leaves out, and the report's bytes.
void BM_MessagesEveryStepInTheSimulator(benchmark::State& state) {
  std::size_t bytes = 0;
  SimulateSixHundredSteps(state, "records", levels::MessagesEveryStep(4, 1020),
                          [&bytes](const nlohmann::ordered_json& report) { bytes = report.dump().size(); });
  state.counters["report_bytes"] = static_cast<double>(bytes);
}

// --- Sizes bounded where they are read, and one log budget a level ---------------------------------------
// Levels of tests/triggers/script_load_levels.h whose every unit of work or memory was as large as the file
// made it: names compared and copied whole, texts kept in several copies, the values of expressions and
// skipped elements outside the level's budget, figures without a bound, and a log renewed at every reload.

constexpr int kLongName = 64 * 1024;

// Four figures whose names of 64 KiB differ in their last byte, and 4 zones of 1,630 getters naming one.
void BM_GettersOfLongFigureNames(benchmark::State& state) {
  LoadAndPlay(state, levels::WithFiguresOfLongNames(levels::GettersOfALongName(4, 1630, kLongName), 4, kLongName));
}
// 27 spawn points of 60 KB names beside Clock, 50 Spawn actions a step naming the last.
void BM_SpawnsOfLongNames(benchmark::State& state) { LoadAndPlay(state, levels::SpawnsOfLongNames(27, 60000, 50)); }
// 2,000 animated props set off in every step by a ModelExecute of a 64 KiB move name.
void BM_PropsOfALongMove(benchmark::State& state) { LoadAndPlay(state, levels::PropsOfALongMove(2000, kLongName)); }
// n instances of a zone of 13 messages of 64 KiB.
void BM_CopiesOfLongMessages(benchmark::State& state) {
  LoadAndPlay(state, levels::Copies(static_cast<int>(state.range(0))),
              levels::Pieces(levels::MessagesOfALongText(13, kLongName)));
}
// 100 instances of a zone of one message of 1.8 MB.
void BM_CopiesOfOneHugeMessage(benchmark::State& state) {
  LoadAndPlay(state, levels::Copies(100), levels::Pieces(levels::MessagesOfALongText(1, 1800 * 1000)));
}
// 1,000 instances of a zone declaring 14 texts of 64 KiB.
void BM_CopiesOfDeclaredLongTexts(benchmark::State& state) {
  LoadAndPlay(state, levels::Copies(1000), levels::Pieces(levels::DeclaredLongTexts(14, kLongName)));
}
// 1,000 instances of a zone of 13 Cameras of six expressions of 128 numbers.
void BM_CopiesOfCamerasOfLongExpressions(benchmark::State& state) {
  LoadAndPlay(state, levels::Copies(1000), levels::Pieces(levels::CamerasOfLongExpressions(13, 128)));
}
// 1,000 instances of a zone of 4,000 unknown actions.
void BM_CopiesOfUnknownActions(benchmark::State& state) {
  LoadAndPlay(state, levels::Copies(1000), levels::Pieces(levels::SkippedElements("Actions", "<Teleport/>", 4000)));
}
// 1,000 idle bots and no script; then with 2,000 getters of the last bot's AI number in every step.
void BM_IdleBots(benchmark::State& state) { LoadAndPlay(state, levels::IdleBots(1000)); }
void BM_GettersOverIdleBots(benchmark::State& state) { LoadAndPlay(state, levels::IdleBotsAndGetters(1000, 2000)); }
// 1,000 kills of a missing figure in every step, the level retried after every step.
void BM_RetriedAfterEveryStep(benchmark::State& state) {
  LoadAndPlay(state, levels::KillsOfAMissingFigure(1000), kNoPieces, [](LevelMainController& level) { level.Reload(); });
}
// 9,990 instances of a definition holding an object of a missing definition named by n bytes.
void BM_CopiesOfAMissingObject(benchmark::State& state) {
  LoadAndPlay(state, levels::Copies(9990),
              levels::PiecesNamingAMissingObject(levels::LongName(static_cast<int>(state.range(0)))));
}

BENCHMARK(BM_GettersOfLongFigureNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SpawnsOfLongNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PropsOfALongMove)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiesOfLongMessages)->Arg(9)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiesOfOneHugeMessage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiesOfDeclaredLongTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiesOfCamerasOfLongExpressions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiesOfUnknownActions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IdleBots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GettersOverIdleBots)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RetriedAfterEveryStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiesOfAMissingObject)->Arg(250)->Arg(10000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SelfNamedCopies)->Arg(300)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopiesOfALongLoop)->Arg(1)->Arg(4)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZonesOverThePath)->Arg(1000)->Arg(19000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KillsOfAMissingFigure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZonesMeetingTheStepsTotals)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagesWithoutStyles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GettersOfAMissingFigure)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MessagesEveryStepInTheSimulator)->Unit(benchmark::kMillisecond);

// --- Contacts: figures times zones, and the cells of the grid --------------------------------------------
// Levels of tests/triggers/contact_levels.h; the time of an iteration is the level's load and its 600 steps.

// f figures (the runner and f - 1 idle bots) inside z zones over the roof besides Clock: f x (z + 1)
// contacts a step.
void BM_FiguresInsideZones(benchmark::State& state) {
  LoadAndPlay(state,
              contact_levels::FiguresInsideZones(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
}
// n zones of 65,526 grid cells each.
void BM_ZonesOfManyCells(benchmark::State& state) {
  LoadAndPlay(state, contact_levels::ZonesOfManyCells(static_cast<int>(state.range(0))));
}

BENCHMARK(BM_FiguresInsideZones)
    ->Args({64, 1000})
    ->Args({4, 1023})
    ->Args({64, 63})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZonesOfManyCells)->Arg(15)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

// --- World actions and records at their bounds ------------------------------------------------------------
// Levels of tests/triggers/action_bound_levels.h.

// Walker's timer runs a Choose of an Execute over 18,000 vanishing images and a Wait in every step; each
// firing leaves it unfinished, and its reset shows the hidden images again.
void BM_AChooseOfAnExecuteOverImages(benchmark::State& state) {
  PlaySixHundredSteps(state, bounds::AChooseOfAnExecuteOverImages(18000));
}
// A Spawn over 6,000 spawn points whose figure is named through a value of 4,035 reads; "shown_in_step" is
// the step in which it spawned the figure.
void BM_ASpawnThroughAWideName(benchmark::State& state) {
  PlaySixHundredSteps(state, bounds::ASpawnThroughAWideName(6000), "Spawner", "spawned");
}
// Walker's timer runs an Activate in every step over 19,000 objects under a chain of 96 nested objects (98
// deep from the level's top object).
void BM_AnActivateUnderADeepChain(benchmark::State& state) {
  PlaySixHundredSteps(state, bounds::AnActivateUnderADeepChain(96, 19000));
}

// Three zones play 900 sounds of random names in every step beside Door, played by the simulator: whether
// Door's message is listed, the messages listed and left out.
void BM_SoundsOfRandomNamesInTheSimulator(benchmark::State& state) {
  bool door = false;
  SimulateSixHundredSteps(state, "noise_sim", bounds::SoundsOfRandomNamesBesideDoor(3, 900),
                          [&door](const nlohmann::ordered_json& report) {
                            door = false;
                            for (const auto& message : report["messages"]) door = door || message["text"] == "door";
                          });
  state.counters["door_listed"] = door ? 1 : 0;
}

// The same level in the game: its level services and its sound service over the SDL device (SDL's dummy
// driver) on a copy of the game's clips. The log's bytes and the growth of the process's memory per run.
void BM_SoundsOfRandomNamesInTheGame(benchmark::State& state) {
  bench::LevelContent content("noise_game");
  content.Write("TRIG_PIECES.xml", kNoPieces);
  content.Write(kLevel, bounds::SoundsOfRandomNamesBesideDoor(3, 900));
  std::filesystem::copy(std::filesystem::path(FREERUN_CONTENT_DIR) / "Sounds", content.Root() / "Sounds",
                        std::filesystem::copy_options::recursive);
  ResourceManager::SetRoot(content.Root());
  AnimationLibrary library;
  if (!library.Loader().Init()) return state.SkipWithError("the content's moves did not load");
  library.LoadAllFrames();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<engine::SdlAudio> audio = engine::SdlAudio::Open(content.Root(), error);
  if (!audio) return state.SkipWithError(error.c_str());
  StartSoundService(*audio);
  engine::LogCapture log;
  double grown = 0;
  {
    auto owned = std::make_unique<engine::ManualClock>();
    engine::ManualClock* clock = owned.get();
    engine::Engine engine(std::move(owned));
    TriggerScripting scripting;
    SoundLevelServices services;
    services.selection.locationFile = kLevel;
    for (auto _ : state) {
      const double before = ResidentMegabytes();
      std::unique_ptr<LevelMainController> level = LevelMainController::Init(services, nullptr, 1, &scripting);
      if (!level->IsBuilt()) return state.SkipWithError("the level did not build");
      LevelMainController* running = level.get();
      engine.Hooks().onFixedTick = [running] { running->Render(); };
      for (int step = 0; step < kSteps; ++step) {
        clock->Advance(engine::GameTime::kFixedDeltaTime);
        engine.RunFrame();
        audio->Update(engine::GameTime::kFixedDeltaTime);
      }
      engine.Hooks().onFixedTick = nullptr;
      grown = ResidentMegabytes() - before;
      state.PauseTiming();
      level.reset();
      state.ResumeTiming();
    }
  }
  SoundsManager::Clear();
  audio.reset();
  ResourceManager::SetRoot({});
  state.counters["memory_grown_mb"] = grown;
  state.counters["log_bytes_per_run"] = LoggedPerIteration(log, state);
}

BENCHMARK(BM_AChooseOfAnExecuteOverImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ASpawnThroughAWideName)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AnActivateUnderADeepChain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundsOfRandomNamesInTheSimulator)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SoundsOfRandomNamesInTheGame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
