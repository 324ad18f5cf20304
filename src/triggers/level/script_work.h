#pragma once
// The work the trigger scripts of one running level do within one step, against the bounds of
// trigger_limits.h: one meter per zone, which counts the zone's actions, text, Activate loop tests and reads
// of the step against its share, and the step's totals over every zone. Each unit of work is priced before
// it is done (Spend): an action its activation, its values and its text; a check each loop, event and
// condition; a walk each element. A unit that does not fit is not done: it waits for the next step, and
// from then on the zone does no more work in this step, so its work keeps its order.
//
// No zone is starved by the others: one share of each step's total is kept apart and split evenly among the
// level's zones, as each zone's own part of the step (its floor), which no other zone can spend. What a
// zone does within its floor always fits (up to its share); past it, it spends from the rest of the total,
// which every zone shares. So a zone that does little runs on time beside any number of zones spending up
// to their shares, whatever they spend and in whatever order the step reaches them. A cut is logged the
// first time it hits a zone in a run.
//
// The counts of a zone are kept with the zone and belong to the step they were made in: a new step (after
// each step of the level) makes every share whole again without visiting the zones.

#include <cstddef>
#include <cstdint>

#include "triggers/values/value_reads.h"

namespace freerun {

class TriggerRunner;

// The cuts a zone's scripts may meet, each logged once per zone and run: Activate actions nested too deep,
// the step's Activate loop tests, actions, text or reads spent, no room left for pending actions, the
// level's texts at their bound, no room left for waiting checks.
enum class ScriptCut { Nesting, LoopTests, Actions, Text, Pending, Reads, LevelText, Checks };
inline constexpr std::size_t kScriptCuts = 8;

// What one zone did in one step.
struct ZoneStepWork {
  // The step the counts belong to.
  std::uint64_t step = 0;
  int actions = 0;
  int textBytes = 0;
  int loopTests = 0;
  int reads = 0;
  // Some of its work was refused in this step: it does no more until the next.
  bool refused = false;
};

class ScriptWork {
 public:
  // One zone, until SetZones.
  ScriptWork() { SetZones(1); }
  // The level holds `zones` zones, among which the kept share of each step is split (at least one).
  void SetZones(std::size_t zones);

  // The step is over: every share and total is whole again. Work done before the next step begins (a zone
  // coming into view) counts in the next step.
  void NextStep();

  // `zone` may do work of `cost` now: it fits in what is left of the zone's share and, for what passes the
  // zone's floor, of the part of the step's total the zones share. True counts it. False counts nothing,
  // and the zone does no more work in this step (logged once per zone, run and kind of work): the caller
  // leaves the work for the next step. No cost asked for is more than one share (an action whose values
  // would read more is left out at load, a text is at most a share, Activate loop tests are counted at most
  // a share, walks spend what fits).
  bool Spend(TriggerRunner& zone, const WorkCost& cost);
  bool SpendReads(TriggerRunner& zone, int reads);
  // As many of `reads` (at least 1) as fit, for a walk that goes on where it stops; 0 when none fits,
  // refused as Spend refuses.
  int SpendReadsUpTo(TriggerRunner& zone, int reads);
  // An Activate action of `acting` reaches a zone of `loops` loops: at least 1 and at most a share of loop
  // tests (its loops cost the receiving zone's reads), as Spend.
  bool SpendLoopTests(TriggerRunner& acting, int loops);

  // Some of the zone's work was refused in this step: it does no more until the next.
  bool Refused(const TriggerRunner& zone) const;

  // What `zone` did in this step so far.
  ZoneStepWork Of(const TriggerRunner& zone) const;
  // What every zone together did in this step so far, and in the step that ended last.
  const ZoneStepWork& Total() const { return total_; }
  const ZoneStepWork& LastStep() const { return last_; }
  // Each zone's own part of a step.
  const ZoneStepWork& Floor() const { return floor_; }

 private:
  // The zone's counts, made new first when they belong to an earlier step.
  ZoneStepWork& Current(TriggerRunner& zone);
  // The reads the zone may still make in this step.
  int ReadRoom(const ZoneStepWork& work) const;
  // Counts `spent` for `work`: in the zone's counts, the totals and, past the floor, the shared part.
  void Count(ZoneStepWork& work, const ZoneStepWork& spent);
  // Marks the zone refused for the step and logs the first cut of its kind.
  void Refuse(TriggerRunner& zone, ZoneStepWork& work, const WorkCost& cost);

  std::uint64_t step_ = 1;
  ZoneStepWork total_{1};
  // What the zones spent past their floors in this step.
  ZoneStepWork shared_{1};
  ZoneStepWork last_;
  ZoneStepWork floor_;
};

}  // namespace freerun
