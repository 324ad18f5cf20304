#pragma once
// The work the trigger scripts of one running level do within one step, against the bounds of
// trigger_limits.h: one meter per zone, which counts the zone's actions, text, Activate loop tests and reads
// of the step against its share, and the step's totals over every zone. Each unit of work is priced before
// it is done (Spend): an action its activation, its values and its text; a check each loop, event and
// condition; a walk each element. A unit that does not fit is not done: it waits for the next step, and
// from then on the zone does no more work in this step, so its work keeps its order. A zone that reaches
// its own share is busy from the next step on, for as long as work of it waits (pending actions or
// checks); the busy zones
// spend together at most the step's total less one share, so the last share is left to the zones that are
// not. A cut is logged the first time it hits a zone in a run.
//
// The counts of a zone are kept with the zone and belong to the step they were made in: a new step (after
// each step of the level) makes every share whole again without visiting the zones.

#include <cstddef>
#include <cstdint>

namespace freerun {

class TriggerRunner;

// The cuts a zone's scripts may meet, each logged once per zone and run: Activate actions nested too deep,
// the step's Activate loop tests, actions, text or reads spent, no room left for pending actions, the
// level's texts at their bound, no room left for waiting checks.
enum class ScriptCut { Nesting, LoopTests, Actions, Text, Pending, Reads, LevelText, Checks };
inline constexpr std::size_t kScriptCuts = 8;

// What one unit of a zone's work costs, known before it is done.
struct WorkCost {
  int actions = 0;
  int reads = 0;
  int loopTests = 0;
  std::size_t textBytes = 0;
};

// What one zone did in one step.
struct ZoneStepWork {
  // The step the counts belong to.
  std::uint64_t step = 0;
  int actions = 0;
  int textBytes = 0;
  int loopTests = 0;
  int reads = 0;
  // The zone is busy in this step: it reached its share in a step before, and work of it has waited ever
  // since. It spends from what the busy zones may spend together.
  bool busy = false;
  // Some of its work was refused in this step: it does no more until the next.
  bool refused = false;
  // It was refused by its own share in this step.
  bool reachedShare = false;
};

class ScriptWork {
 public:
  // The step is over: every share and total is whole again. Work done before the next step begins (a zone
  // coming into view) counts in the next step.
  void NextStep();

  // `zone` may do work of `cost` now: it fits in what is left of the zone's share, of the step's total and,
  // when the zone is busy, of what the busy zones may spend together. True counts it.
  // False counts nothing, and the zone does no more work in this step (logged once per zone, run and kind
  // of work): the caller leaves the work for the next step. No cost asked for is more than one share (an
  // action whose values would read more is left out at load, a text is at most a share, Activate loop
  // tests are counted at most a share, walks spend what fits).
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
  // The step's total of actions, text or reads is spent: no zone may run another action in this step.
  bool StepSpent() const;

  // What `zone` did in this step so far.
  ZoneStepWork Of(const TriggerRunner& zone) const;
  // What every zone together did in this step so far, and in the step that ended last.
  const ZoneStepWork& Total() const { return total_; }
  const ZoneStepWork& LastStep() const { return last_; }
  // What the busy zones did together in the step that ended last.
  const ZoneStepWork& LastBusy() const { return lastBusy_; }

 private:
  // The zone's counts, made new first when they belong to an earlier step.
  ZoneStepWork& Current(TriggerRunner& zone);
  // The counts of a step the zone has not worked in yet.
  ZoneStepWork Fresh(const TriggerRunner& zone) const;
  // The reads the zone may still make in this step: what is left of its share, of the step's total and,
  // when it is busy, of what the busy zones may read together.
  int ReadRoom(const ZoneStepWork& work) const;
  // Marks the zone refused for the step and logs the first cut of its kind.
  void Refuse(TriggerRunner& zone, ZoneStepWork& work, const WorkCost& cost);

  std::uint64_t step_ = 1;
  ZoneStepWork total_{1};
  ZoneStepWork busy_{1};
  ZoneStepWork last_;
  ZoneStepWork lastBusy_;
};

}  // namespace freerun
