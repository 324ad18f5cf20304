#include "triggers/level/script_work.h"

#include <algorithm>
#include <string>

#include "triggers/script_log.h"
#include "triggers/trigger_limits.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {
namespace {

using namespace trigger_limits;

// The four kinds of work a meter counts, with their shares, totals and the words of their cuts.
struct Meter {
  int ZoneStepWork::*spent;
  int share;
  int total;
  ScriptCut cut;
  const char* subject;
  // Around the bound: "<subject><before>N<after> in one step".
  const char* before;
  const char* after;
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

// A cost as counts of the four kinds.
ZoneStepWork CountsOf(const WorkCost& cost) {
  // No text asked for is more than the step's total; one past it never fits either.
  const int text = static_cast<int>(std::min<std::size_t>(cost.textBytes, kStepTextBytes + 1));
  return ZoneStepWork{0, cost.actions, text, cost.loopTests, cost.reads};
}

// Where a cost does not fit, the zone's share first.
enum class Bound { None, Zone, Level, Busy };

Bound Misfit(const ZoneStepWork& work, const ZoneStepWork& total, const ZoneStepWork& busy, const Meter& meter,
             int cost) {
  if (cost == 0) return Bound::None;
  if (work.*meter.spent + cost > meter.share) return Bound::Zone;
  if (total.*meter.spent + cost > meter.total) return Bound::Level;
  if (work.busy && busy.*meter.spent + cost > meter.total - meter.share) return Bound::Busy;
  return Bound::None;
}

}  // namespace

void ScriptWork::NextStep() {
  last_ = total_;
  lastBusy_ = busy_;
  ++step_;
  total_ = ZoneStepWork{step_};
  busy_ = ZoneStepWork{step_};
}

ZoneStepWork ScriptWork::Fresh(const TriggerRunner& zone) const {
  const ZoneStepWork& old = zone.StepWork();
  ZoneStepWork work{step_};
  // Busy once it reached its share, for as long as work of it waits.
  work.busy = (old.busy || old.reachedShare) && zone.HasWaitingWork();
  return work;
}

ZoneStepWork& ScriptWork::Current(TriggerRunner& zone) {
  ZoneStepWork& work = zone.StepWork();
  if (work.step != step_) work = Fresh(zone);
  return work;
}

ZoneStepWork ScriptWork::Of(const TriggerRunner& zone) const {
  return zone.StepWork().step == step_ ? zone.StepWork() : Fresh(zone);
}

bool ScriptWork::StepSpent() const {
  return total_.actions >= kStepActions || total_.textBytes >= kStepTextBytes || total_.reads >= kStepReads;
}

bool ScriptWork::Refused(const TriggerRunner& zone) const {
  // Counts of an earlier step are never refused in this one.
  const ZoneStepWork& work = zone.StepWork();
  return work.step == step_ && work.refused;
}

int ScriptWork::ReadRoom(const ZoneStepWork& work) const {
  int room = std::min(kZoneStepReads - work.reads, kStepReads - total_.reads);
  if (work.busy) room = std::min(room, kStepReads - kZoneStepReads - busy_.reads);
  return room;
}

bool ScriptWork::Spend(TriggerRunner& zone, const WorkCost& cost) {
  ZoneStepWork& work = Current(zone);
  if (work.refused) return false;
  const ZoneStepWork spent = CountsOf(cost);
  for (const Meter& meter : kMeters) {
    if (Misfit(work, total_, busy_, meter, spent.*meter.spent) != Bound::None) {
      Refuse(zone, work, cost);
      return false;
    }
  }
  for (ZoneStepWork* counts : {&work, &total_, work.busy ? &busy_ : nullptr}) {
    if (!counts) continue;
    counts->actions += spent.actions;
    counts->textBytes += spent.textBytes;
    counts->loopTests += spent.loopTests;
    counts->reads += spent.reads;
  }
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
  work.reads += reads;
  total_.reads += reads;
  if (work.busy) busy_.reads += reads;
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
    const Bound bound = Misfit(work, total_, busy_, meter, asked.*meter.spent);
    if (bound == Bound::None) continue;
    // A zone that reached its own share is busy from the next step on; one that only found the step's
    // total spent by others is not.
    if (bound == Bound::Zone) work.reachedShare = true;
    if (!zone.FirstCut(meter.cut)) return;
    std::string whose;
    int limit = meter.share;
    if (bound == Bound::Zone) {
      whose = "its " + std::string(meter.subject);
    } else if (bound == Bound::Level) {
      whose = "the level's " + std::string(meter.subject);
      limit = meter.total;
    } else {
      whose = "the " + std::string(meter.subject) + " of the zones that ran past their shares";
      limit = meter.total - meter.share;
    }
    std::string line =
        zone.Label() + ": " + whose + meter.before + std::to_string(limit) + meter.after + " in one step";
    if (bound == Bound::Busy) {
      line += " (the step's last " + std::to_string(meter.share) + " are left to the other zones)";
    }
    zone.Log()->Error(line + "; its work waits for the next step and goes on there");
    return;
  }
}

}  // namespace freerun
