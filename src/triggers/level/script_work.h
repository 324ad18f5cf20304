#pragma once
// The work the trigger scripts of one running level do within one step, against the bounds of
// trigger_limits.h: each zone's share of the step's actions, text, Activate loop tests and reads, and the
// step's totals over every zone. The action runner asks before each action it runs whether the zone may run
// it; actions count themselves and the values they read as they run (TriggerAction::Run) and count the text
// they build and the elements they walk; Activate actions spend loop tests before each zone they reach; a
// zone's checks spend reads for the events they compare, the conditions they test and the values they
// watch. A cut is logged the first time it hits a zone in a run.
//
// The counts of a zone are kept with the zone and belong to the step they were made in: a new step (after
// each step of the level) makes every share whole again without visiting the zones.

#include <cstddef>
#include <cstdint>

namespace freerun {

class TriggerRunner;

// The cuts a zone's scripts may meet, each logged once per zone and run: Activate actions nested too deep,
// the step's Activate loop tests, actions, text or reads spent, no room left for pending actions, the
// level's texts at their bound.
enum class ScriptCut { Nesting, LoopTests, Actions, Text, Pending, Reads, LevelText };
inline constexpr std::size_t kScriptCuts = 7;

// What one zone did in one step.
struct ZoneStepWork {
  // The step the counts belong to.
  std::uint64_t step = 0;
  int actions = 0;
  int textBytes = 0;
  int loopTests = 0;
  int reads = 0;
};

class ScriptWork {
 public:
  // The step is over: every share and total is whole again. Work done before the next step begins (a zone
  // coming into view) counts in the next step.
  void NextStep();

  // `zone` may run another action in this step: neither its share nor the step's total of actions, text
  // and reads is spent. False logs the cut, once per zone and run.
  bool MayRun(TriggerRunner& zone);
  // The step's total of actions, text or reads is spent: no zone may run another action in this step.
  bool StepSpent() const;
  // One activation of one of the zone's actions, which reads `reads` values (Variable::ReadCost).
  void CountAction(TriggerRunner& zone, int reads);
  // Bytes of text one of the zone's actions wrote or read.
  void CountText(TriggerRunner& zone, std::size_t bytes);
  // Reads one of the zone's actions made beside its values: the elements it walked.
  void CountReads(TriggerRunner& zone, int reads);
  // The zone may make more reads in this step: neither its share nor the step's total of reads is spent.
  // False logs the cut, once per zone and run.
  bool MayRead(TriggerRunner& zone) { return MayRead(zone, Current(zone)); }
  // The zone is about to make `reads` reads (a check's events and conditions, a watched value, a line, an
  // object an Activate action walks): false, and nothing counted, when its share or the step's total of
  // reads is spent already (logged once per zone and run); the caller then reads nothing. A read that is
  // allowed is counted whole, so a share is passed by at most one read's cost.
  bool SpendReads(TriggerRunner& zone, int reads);
  // An Activate action of `acting` reaches a zone whose check costs `tests` loop tests and writes
  // `textBytes` of text (the id each loop takes as its $ActionID): false, and nothing spent, when what is
  // left of the acting zone's shares or of the step's totals does not cover them (logged once per zone and
  // run). The loops the check fires run as the receiving zone's own work.
  bool SpendLoopTests(TriggerRunner& acting, int tests, std::size_t textBytes);

  // What `zone` did in this step so far.
  ZoneStepWork Of(const TriggerRunner& zone) const;
  // What every zone together did in this step so far, and in the step that ended last.
  const ZoneStepWork& Total() const { return total_; }
  const ZoneStepWork& LastStep() const { return last_; }

 private:
  // The zone's counts, emptied first when they belong to an earlier step.
  ZoneStepWork& Current(TriggerRunner& zone);
  // False when the zone's share or the step's total of reads is spent, logging the cut once.
  bool MayRead(TriggerRunner& zone, const ZoneStepWork& work);

  std::uint64_t step_ = 1;
  ZoneStepWork total_{1, 0, 0, 0, 0};
  ZoneStepWork last_;
};

}  // namespace freerun
