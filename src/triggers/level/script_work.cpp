#include "triggers/level/script_work.h"

#include <algorithm>
#include <string>

#include "foundation/util/script_log.h"
#include "triggers/level/zone_floors.h"
#include "triggers/trigger_limits.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {
namespace {

using namespace trigger_limits;

// The four kinds of work a meter counts, with their shares, totals and the words of their cuts. Of each
// total, one share is kept for the zones' floors; the rest is shared.
struct Meter {
  int ZoneStepWork::*spent;
  int share;
  int total;
  ScriptCut cut;
  const char* subject;
  // Around the bound: "<subject><before>N<after> in one step".
  const char* before;
  const char* after;

  int Shared() const { return total - share; }
};

constexpr Meter kMeters[] = {
    {&ZoneStepWork::actions, kZoneStepActions, kStepActions, ScriptCut::Actions, "trigger actions", " ran ", " times"},
    {&ZoneStepWork::textBytes, kZoneStepTextBytes, kStepTextBytes, ScriptCut::Text, "scripts",
     " would handle more than ", " bytes of text"},
    {&ZoneStepWork::loopTests, kZoneStepLoopTests, kStepLoopTests, ScriptCut::LoopTests, "Activate actions",
     " would start more than ", " loop tests"},
    {&ZoneStepWork::reads, kZoneStepReads, kStepReads, ScriptCut::Reads, "scripts", " would read more than ",
     " values, loops, events and elements"},
};
constexpr const Meter& kReadMeter = kMeters[3];

// A cost as counts of the four kinds.
ZoneStepWork CountsOf(const WorkCost& cost) {
  // No text asked for is more than the step's total; one past it never fits either.
  const int text = static_cast<int>(std::min<std::size_t>(cost.textBytes, kStepTextBytes + 1));
  return ZoneStepWork{0, cost.actions, text, cost.loopTests, cost.reads};
}

// Where a cost does not fit: the zone's share, or the shared part of the step.
enum class Bound { None, Zone, Level };

Bound Misfit(const ZoneStepWork& work, const ZoneStepWork& shared, const ZoneStepWork& floor, const Meter& meter,
             int cost) {
  if (cost == 0) return Bound::None;
  if (work.*meter.spent + cost > meter.share) return Bound::Zone;
  if (shared.*meter.spent + PastFloor(work.*meter.spent, cost, floor.*meter.spent) > meter.Shared()) {
    return Bound::Level;
  }
  return Bound::None;
}

}  // namespace

void ScriptWork::SetZones(std::size_t zones) {
  const int count = static_cast<int>(std::clamp<std::size_t>(zones, 1, kLevelZones));
  for (const Meter& meter : kMeters) floor_.*meter.spent = meter.share / count;
}

void ScriptWork::NextStep() {
  last_ = total_;
  ++step_;
  total_ = ZoneStepWork{step_};
  shared_ = ZoneStepWork{step_};
}

ZoneStepWork& ScriptWork::Current(TriggerRunner& zone) {
  ZoneStepWork& work = zone.StepWork();
  if (work.step != step_) work = ZoneStepWork{step_};
  return work;
}

ZoneStepWork ScriptWork::Of(const TriggerRunner& zone) const {
  return zone.StepWork().step == step_ ? zone.StepWork() : ZoneStepWork{step_};
}

bool ScriptWork::Refused(const TriggerRunner& zone) const {
  // Counts of an earlier step are never refused in this one.
  const ZoneStepWork& work = zone.StepWork();
  return work.step == step_ && work.refused;
}

int ScriptWork::ReadRoom(const ZoneStepWork& work) const {
  const int inFloor = std::max(0, floor_.reads - work.reads);
  return std::min(kZoneStepReads - work.reads, inFloor + kReadMeter.Shared() - shared_.reads);
}

void ScriptWork::Count(ZoneStepWork& work, const ZoneStepWork& spent) {
  for (const Meter& meter : kMeters) {
    const int cost = spent.*meter.spent;
    shared_.*meter.spent += PastFloor(work.*meter.spent, cost, floor_.*meter.spent);
    work.*meter.spent += cost;
    total_.*meter.spent += cost;
  }
}

bool ScriptWork::Spend(TriggerRunner& zone, const WorkCost& cost) {
  ZoneStepWork& work = Current(zone);
  if (work.refused) return false;
  const ZoneStepWork spent = CountsOf(cost);
  for (const Meter& meter : kMeters) {
    if (Misfit(work, shared_, floor_, meter, spent.*meter.spent) != Bound::None) {
      Refuse(zone, work, cost);
      return false;
    }
  }
  Count(work, spent);
  return true;
}

bool ScriptWork::SpendReads(TriggerRunner& zone, int reads) {
  // The most frequent spend (each loop, event and condition of a check), so checked without the rest.
  ZoneStepWork& work = Current(zone);
  if (work.refused) return false;
  if (reads > ReadRoom(work)) {
    Refuse(zone, work, {0, reads, 0, 0});
    return false;
  }
  shared_.reads += PastFloor(work.reads, reads, floor_.reads);
  work.reads += reads;
  total_.reads += reads;
  return true;
}

int ScriptWork::SpendReadsUpTo(TriggerRunner& zone, int reads) {
  ZoneStepWork& work = Current(zone);
  if (work.refused) return 0;
  const int wanted = std::max(reads, 1);
  const int granted = std::min(wanted, ReadRoom(work));
  if (granted <= 0) {
    Refuse(zone, work, {0, wanted, 0, 0});
    return 0;
  }
  return SpendReads(zone, granted) ? granted : 0;
}

bool ScriptWork::SpendLoopTests(TriggerRunner& acting, int loops) {
  return Spend(acting, {0, 0, std::clamp(loops, 1, kZoneStepLoopTests), 0});
}

void ScriptWork::Refuse(TriggerRunner& zone, ZoneStepWork& work, const WorkCost& cost) {
  work.refused = true;
  const ZoneStepWork asked = CountsOf(cost);
  for (const Meter& meter : kMeters) {
    const Bound bound = Misfit(work, shared_, floor_, meter, asked.*meter.spent);
    if (bound == Bound::None) continue;
    if (!zone.FirstCut(meter.cut)) return;
    std::string line;
    if (bound == Bound::Zone) {
      line = "its " + std::string(meter.subject) + meter.before + std::to_string(meter.share) + meter.after +
             " in one step";
    } else {
      line = "the level's " + std::string(meter.subject) + meter.before + std::to_string(meter.Shared()) +
             meter.after + " past the zones' own parts in one step (each zone keeps " +
             std::to_string(floor_.*meter.spent) + " a step)";
    }
    zone.Log()->Error(zone.Label() + ": " + line + "; its work waits for the next step and goes on there");
    return;
  }
}

}  // namespace freerun
