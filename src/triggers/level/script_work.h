#pragma once
// The work the trigger scripts of one running level do within one step, against the bounds of
// trigger_limits.h (PlayBounds): one meter per zone, which counts the zone's actions, text, Activate loop
// tests and reads of the step against its share, and the step's totals over every zone. Each unit of work is
// priced before it is done (Spend): an action its activation, its values and its text; a check each loop,
// event and condition; a walk each element. A unit that does not fit is not done: it waits, and from then on
// the zone does no more work until its next chance (the next step, or its next turn in the action runner's
// pass), so its work keeps its order; only the checks of the events it gets go on as they come, as far as
// their own cost fits (SpendForCheck), and what they fire waits with its other work. A cut by a bound is
// logged the first time it hits a zone in a run.
//
// The step's total is shared by deficit round robin, not by parts that shrink with the number of zones
// (the rules and numbers are in trigger_limits.h):
// - The action runner's pass, first in the step, may spend the total but for kLateShares shares, kept for the
//   work outside the pass (contacts, checks, lines, watched values, timers, visibility).
// - While no zone's work has waited for the total, every unit runs at once where it comes, up to its zone's
//   share and the total (BeginPass answers false, and the runner visits its chains in the order they came).
//   A zone refused by its own share waits for the next step alone: the others go on as they would.
// - Once some zone's work has waited for the total (or the pass's part of it), the rest of the step serves
//   the zones in turns (the chains a pass in order could no longer finish go on in turns at the end of its
//   step), and so does the next pass while work still waits for the total when the step ends (BeginPass
//   answers true): Queue lists a zone that has work in the pass, NextTurn gives the next one to serve,
//   EndTurn ends its turn. A turn's units are done while its zone's credit covers them. While the zones
//   take turns, a zone whose work waits for its turn does new work only as far as its credit covers it,
//   wherever that work comes (nested in another zone's turn, or outside the pass), and outside the pass what
//   another zone's walk sets off spends at most its part of what the step keeps for that work (WorkSetOff):
//   Activate actions run the loops they reach at once, so this keeps a runaway zone set off by others from
//   spending their part of the step. Rounds are counted rather than walked: a zone whose next unit needs
//   more credit than it has waits for the round in which it will have it, so a pass costs a heap operation
//   per turn, not a visit per zone and round. In the first half of what the pass may spend, zones whose
//   last turn did all their work come first, in the order their oldest work came, with the credit they
//   have; the others follow round by round, from where the last pass stopped. A unit the pass can no
//   longer hold ends its zone's turn; the next pass starts with it. At the end of the step (BeginPass(true))
//   the turns go on with what the step left.
// - Work outside the pass that the total (or the credit of a zone waiting for its turn) refused is priced
//   again at its zone's next turn: what it costs is set aside for the zone's work outside the pass in that
//   step, which its own work spends first. Refused work that goes on in the pass instead (a check that
//   waits, the rest of a list: WaitsInPass) needs none.
// Each spend is O(1) and allocates nothing.
//
// The counts of a zone are kept with the zone and belong to the step they were made in: a new step (after
// each step of the level) makes every share whole again without visiting the zones.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "triggers/trigger_limits.h"
#include "triggers/values/value_reads.h"

namespace freerun {

class TriggerRunner;

// The cuts a zone's scripts may meet, each logged once per zone and run: the step's Activate loop tests,
// actions, text or reads spent, no room left for pending actions, the level's texts at their bound, no room
// left for waiting checks.
enum class ScriptCut { LoopTests, Actions, Text, Pending, Reads, LevelText, Checks };
inline constexpr std::size_t kScriptCuts = 7;
// Whose bound a cut met: the zone's own share (of a step's work, of pending actions, of waiting checks),
// which changes that zone's work alone, or the level's (the step's totals, the rooms past the zones' own,
// the texts of all its variables).
enum class BoundOf { Zone, Level };

// What one zone did in one step.
struct ZoneStepWork {
  // The step the counts belong to.
  std::uint64_t step = 0;
  int actions = 0;
  int textBytes = 0;
  int loopTests = 0;
  int reads = 0;
  // Some of its work was refused: it does no more until its next chance.
  bool refused = false;
  // It was refused by its own share: it does no more in this step.
  bool shareSpent = false;
};

class ScriptWork {
 public:
  explicit ScriptWork(const trigger_limits::PlayBounds& bounds = {});
  // The level holds `zones` zones (at most kLevelZones), known at load: the tables by zone are made for
  // them, and a round's quantum is the step's total spread over them, at most a share (until then, over
  // kLevelZones).
  void SetZones(std::size_t zones);
  // The bytes its tables by zone hold.
  std::size_t TableBytes() const;

  // The step is over: every share and total is whole again. Work done before the next step begins (a zone
  // coming into view) counts in the next step.
  void NextStep();
  // The level was reloaded: no work waits any more, and the turns start as a fresh level's.
  void Reset();

  // `zone` may do work of `cost` now: true counts it; false counts nothing, and the zone does no more work
  // until its next chance (a cut by a bound is logged once per zone, run and kind of work): the caller leaves
  // the work for later. No cost asked for is more than one share (an action whose values would read more is
  // left out at load, a text is at most a share, Activate loop tests are counted at most a share, walks
  // spend what fits).
  bool Spend(TriggerRunner& zone, const WorkCost& cost);
  bool SpendReads(TriggerRunner& zone, int reads);
  // As many of `reads` (at least 1) as fit, for a walk that goes on where it stops; 0 when none fits,
  // refused as Spend refuses.
  int SpendReadsUpTo(TriggerRunner& zone, int reads);
  // An Activate action of `acting` reaches a zone of `loops` loops: at least 1 and at most a share of loop
  // tests (its loops cost the receiving zone's reads), as Spend.
  bool SpendLoopTests(TriggerRunner& acting, int loops);
  // The work of a check of an event `zone` gets, as Spend and SpendReadsUpTo but for two things: a zone
  // whose work was refused still checks its events as they come, as far as their own cost fits its share and
  // the step's; and no credit pays it, the zone's turns being for the work its checks fire. So the
  // events that reach a zone over its shares are heard when they come (what they fire waits with the zone's
  // other work), and a zone whose checks wait only holds those its shares could not pay.
  bool SpendForCheck(TriggerRunner& zone, const WorkCost& cost);
  int SpendReadsForCheckUpTo(TriggerRunner& zone, int reads);
  // The work paid for until the next call was set off by another zone's walk (the action runner says so):
  // outside the pass, a zone waiting for its turn spends on such work at most its part of what the step
  // keeps for the work outside the pass.
  void WorkSetOff(bool byAnother) { setOff_ = byAnother; }

  // Some of the zone's work was refused and it has had no new chance since.
  bool Refused(const TriggerRunner& zone) const;
  // Some work has waited for the step's total (or the pass's part of it) in this step: the zones take turns
  // at what the step leaves (BeginPass(true)) and in the next step's pass.
  bool TotalWaitedFor() const { return waitedNow_; }

  // --- The action runner's pass ----------------------------------------------------------------------
  // The pass begins: true when its zones take turns (some zone's work waited for the step's total in the
  // step before, or in this one so far), false when it runs its chains in their order. At the end of the
  // step (`endOfStep`), a pass of the chains left waiting may spend what the step left of its total: it
  // begins only when work waits (true), in turns, and sets nothing aside.
  bool BeginPass(bool endOfStep = false);
  // New work came for some zone (a chain kept, work outside the pass refused): its place in the order work
  // came, which the zones whose last turn did all their work come in before the rounds.
  std::uint64_t NewWork() { return ++cameCount_; }
  // In a pass of turns: `zone` has work in the pass (again), the oldest of which came `came` (NewWork);
  // listed once until its turn.
  void Queue(TriggerRunner& zone, std::uint64_t came);
  // The zone whose turn comes next, its credit given (and what its work outside the pass needs set aside);
  // none when no listed zone is left or the pass's part of the step is spent.
  TriggerRunner* NextTurn();
  // The zone given last has done what its credit covered, or all its work in the pass.
  void EndTurn();
  // The pass is over: the zones it refused for their turn or for its part of the step may work again in
  // the rest of the step.
  void EndPass();
  // The work of `zone` refused last outside the pass waits in the pass now (a check that goes on there, the
  // rest of a fired list), where its turns serve it: nothing is set aside for it.
  void WaitsInPass(const TriggerRunner& zone);

  // What `zone` did in this step so far.
  ZoneStepWork Of(const TriggerRunner& zone) const;
  // What every zone together did in this step so far, and in the step that ended last.
  const ZoneStepWork& Total() const { return total_; }
  const ZoneStepWork& LastStep() const { return last_; }

 private:
  static constexpr std::size_t kKinds = 4;
  using Amounts = std::array<long long, kKinds>;
  // Why a unit does not fit.
  enum class Misfit { None, Share, Credit, Level };

  // A zone's place in the turns.
  struct Turns {
    // The epoch of turns the state belongs to; older state is stale.
    std::uint64_t epoch = 0;
    // What its credit held after the round `creditRound`.
    Amounts credit{};
    std::uint64_t creditRound = 0;
    // What its next unit in the pass costs, as far as known (0: not known).
    Amounts need{};
    // The round in which its credit covers `need`.
    std::uint64_t eligible = 0;
    // Listed for a turn in this pass; still waiting for its turn when the last pass ended; its last turn
    // was cut before it had done all its work.
    bool queued = false;
    bool backlogged = false;
    bool busy = false;
    // What its work outside the pass was refused, or spent of what was set aside, to be set aside at its
    // next turn; and what its last refusal outside the pass was, in case that work waits in the pass.
    Amounts lateNeed{};
    Amounts lastLate{};
    bool lateListed = false;
    std::uint64_t lateCame = 0;
    // Its credit held back in the step `heldStep` from the work others set off outside the pass.
    Amounts heldCredit{};
    std::uint64_t heldStep = 0;
    // The last pass that refused it other than by its share.
    std::uint64_t refusedInPass = 0;
    // When the oldest of its work in this pass came.
    std::uint64_t came = 0;
    // Set aside for its work outside the pass in the step `setAsideStep`.
    Amounts setAside{};
    std::uint64_t setAsideStep = 0;
    Amounts setAsideUsed{};
  };

  // A round's quantum, for a level of `zones` zones.
  void SetQuantum(std::size_t zones);
  // The zone's counts, made new first when they belong to an earlier step.
  ZoneStepWork& Current(TriggerRunner& zone);
  Turns& TurnsOf(const TriggerRunner& zone);
  // Where `cost` does not fit for a zone whose counts are `work` now, of the kind `kind`: `fromAside` is
  // what its set-aside pays, `credit` the credit that must cover it, if any.
  Misfit Fit(const ZoneStepWork& work, const Amounts& cost, const Amounts& fromAside, const Amounts* credit,
             std::size_t& kind) const;
  bool InTurn(const TriggerRunner& zone) const { return turn_ == &zone; }
  // The credit that pays the zone's work now, if any: its own in its turn; and while the zones take turns
  // (in this step or since the step before), that of a zone whose work waits for its turn, wherever its
  // new work comes (nested in another zone's work too), so that it cannot spend the others' part.
  Amounts* CreditFor(TriggerRunner& zone);
  // Counts `cost` for `zone`, `fromAside` of it paid by what was set aside, from `credit` if it pays.
  void Count(TriggerRunner& zone, ZoneStepWork& work, const Amounts& cost, const Amounts& fromAside,
             Amounts* credit);
  // Marks the zone refused and logs the first cut of its kind by a bound.
  void Refuse(TriggerRunner& zone, ZoneStepWork& work, Misfit misfit, std::size_t kind, const Amounts& cost);
  // Work waited for the step's total (or the pass's part of it), at the end of the step too when it is there.
  void WaitedForTotal();
  // What the set-aside of `zone` pays of `cost` in this step.
  Amounts FromAside(const TriggerRunner& zone, const Amounts& cost);
  // The zone's credit after the rounds up to `round_`, at most a share.
  void Accrue(Turns& turns);
  void Push(TriggerRunner& zone, Turns& turns);
  // The zone's place in the rounds of this pass.
  std::size_t PlaceOf(const TriggerRunner& zone) const;
  // The first part of the pass is over (half of what it may spend is spent): the zones listed for it wait
  // for their rounds like the others.
  bool PriorityOver() const;
  void EndPriority();
  // The pass could no longer hold a unit of `zone`: the next pass starts with it (the first such zone).
  void StoppedAt(const TriggerRunner& zone);
  // Sets aside what the zone's work outside the pass needs, from its credit and the pass's part of the
  // step.
  enum class AsideResult { Made, NeedsCredit, PassSpent };
  AsideResult SetAside(TriggerRunner& zone, Turns& turns);
  void ListLate(TriggerRunner& zone, Turns& turns);
  // What all zones together may spend of each kind now: the pass's part of the step during the pass, the
  // step's total after it.
  const Amounts& Limits() const { return passing_ && !endOfStep_ ? passTotal_ : stepTotal_; }
  // Some zone's work outside the pass may spend what was set aside for it (few zones have a set-aside).
  bool HasAside() const { return !passing_ && !setAsideZones_.empty(); }
  bool HasAside(const TriggerRunner& zone);
  // A spend of `cost` when a set-aside may pay some of it.
  bool SpendWithAside(TriggerRunner& zone, ZoneStepWork& work, const Amounts& cost);

  trigger_limits::PlayBounds bounds_;
  // By kind: a zone's share, the step's total, the pass's part of it and what a round adds to a credit.
  Amounts share_{};
  Amounts stepTotal_{};
  Amounts passTotal_{};
  Amounts quantumAmounts_{};
  // What a zone's work set off by others outside the pass may spend of its credit in a step: the part of the
  // step kept for the work outside the pass spread over the level's zones.
  Amounts lateQuantum_{};

  std::uint64_t step_ = 1;
  ZoneStepWork total_{1};
  Amounts spent_{};
  ZoneStepWork last_;
  // Work waited for the step's total (or the pass's part of it) in this step, and still waited for it when
  // the step before ended.
  bool waitedNow_ = false;
  bool waitedBefore_ = false;
  // The turns at the end of this step ran, and left work waiting for the total.
  bool endServed_ = false;
  bool waitsAtEnd_ = false;

  // The turns, by zone index (an entry for each of the level's zones).
  std::vector<Turns> turns_;
  std::uint64_t epoch_ = 1;
  std::uint64_t round_ = 1;
  // The zone index the rounds start from in this pass.
  std::size_t start_ = 0;
  // Counts passes.
  std::uint64_t passes_ = 0;
  bool passing_ = false;
  bool endOfStep_ = false;
  // A check is being paid for (SpendForCheck); the work being paid for was set off by another zone's walk.
  bool checking_ = false;
  bool setOff_ = false;
  bool inTurns_ = false;
  // Where the next pass starts its rounds: the first zone whose unit the pass could no longer hold.
  bool stopped_ = false;
  std::size_t nextStart_ = 0;
  TriggerRunner* turn_ = nullptr;
  Turns* turnState_ = nullptr;
  // Its turn was cut by its credit, or by what the pass may spend.
  bool turnCut_ = false;
  bool turnLevelCut_ = false;
  struct Listed {
    std::uint64_t key;
    TriggerRunner* zone;
    bool operator<(const Listed& other) const { return key > other.key; }
  };
  // The zones listed for a turn in the rounds, the next first; and, in the first part of a pass, those whose
  // last turn did all their work, which come before the rounds until `priorityEnd_` is spent.
  std::vector<Listed> heap_;
  std::vector<Listed> sparse_;
  std::uint64_t cameCount_ = 0;
  bool priority_ = false;
  Amounts priorityEnd_{};
  // The zones whose work outside the pass needs something set aside at their next turn.
  std::vector<TriggerRunner*> late_;
  // The zones with something set aside in this step.
  std::vector<TriggerRunner*> setAsideZones_;
  // The zones refused in this pass other than by their share.
  std::vector<TriggerRunner*> refusedInPass_;
};

}  // namespace freerun
