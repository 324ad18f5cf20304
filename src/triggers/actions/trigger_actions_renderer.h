#pragma once
// The one place that runs fired action lists. A fired list runs at once until an action is unfinished; the
// rest is kept as a pending chain of copies (the loop's own actions are never kept, so a loop can fire again
// while its earlier chains are pending), and each later step activates every pending chain again, first in
// the location's figures' pass, until it finishes. One runner belongs to each running level: its chains die
// with the level, and a reload drops them.
//
// A pass reads the number of chains anew before each visit, so a chain fired during the pass (through an
// Activate action) takes its first step in that same pass: its unfinished action is activated twice in the
// firing step.
//
// Lists nest: an Activate in a fired list checks its zones at once, and a loop those checks fire runs at
// once inside it, its own list included. Only a list entered again from inside one of its own Choose
// actions waits, since that Choose would start over from inside its own activation: the loop runs once
// it has returned, as a pending step of its own (FireLater). And an Activate nested deeper than Activate
// actions may nest waits, with the rest of its list, until the walks above it have returned.
//
// Work that would have run within a check keeps that check's event: a chain whose first actions did not
// run because the zone's work of the step ran out (or whose action the meter cut midway, or whose Activate
// waits for the walks above it), and a loop that fires later, run under the event they were fired for
// (TriggerScript::HeldEventScope), up to and including the first activation in which one of their actions
// reports itself unfinished; from then on the chain runs outside any check, as every chain does.
//
// Bounds (trigger_limits.h), so no script can keep a step going for ever or fill memory:
// - Each action it runs first spends its known cost from the zone's work of the step (ScriptWork::Spend).
//   When that does not fit, the zone's work stops until its next chance: the rest of a fired list waits as a
//   pending chain, and its pending chains wait. The checks of a zone that wait for a later step go on
//   through a pending step of their own.
// - While no zone's work waits for the step's total, a pass visits the chains in the order they came, each
//   zone's up to its share (a zone whose share runs out waits alone), and a pass that left chains waiting
//   puts them first for the next one; when the pass's part of the step runs out, the chains it could not
//   hold go on in turns at the end of the step (FinishStep). Once some zone's work has waited for the total,
//   a pass serves the zones in turns (ScriptWork::NextTurn: deficit round robin over the zones that have
//   chains), each turn stepping the zone's chains in their order, those the last step left waiting first,
//   as far as its credit goes, and going on where it stopped at the zone's next turn. Such a pass stays open
//   until the end of the step (FinishStep), when the turns go on with what the step left of its total, for
//   the chains the pass held. So every zone that has work advances whatever the others spend, none is
//   always first, and every chain of a zone advances in turn.
// - Pending room is reserved by need (ZoneRoom): each zone has room of its own for the longest rest one of
//   its loops can leave and the step that goes on with its checks, known at load; past it, up to
//   kZonePendingActions, it holds from what the zones' needs leave of kPendingActions. The unfinished rest
//   of a fired list that fits neither is dropped: so a zone whose rests wait one at a time never loses one,
//   whatever the other zones hold.
// Each cut is logged once per zone and run, naming the zone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "level/play/location_parts.h"
#include "triggers/actions/trigger_action.h"
#include "triggers/level/zone_room.h"
#include "triggers/script/trigger_event.h"
#include "triggers/trigger_limits.h"

namespace freerun {

class ScriptWork;

class TriggerActionsRenderer : public LocationTriggerActions {
 public:
  explicit TriggerActionsRenderer(ScriptWork& work, const trigger_limits::PlayBounds& bounds = {});
  // The level holds `zones` zones, known at load, before any is reserved room: the tables by zone are made
  // for them.
  void SetZones(std::size_t zones);
  // The bytes its tables by zone hold.
  std::size_t TableBytes() const;

  // `zone` needs room of its own for `actions` pending actions (at most a zone's share): false, with
  // nothing reserved, when the needs of the level's zones would pass the level's bound.
  bool Reserve(const TriggerRunner& zone, int actions);
  // Runs a fired loop's actions, keeping copies from the first unfinished one on (or from the first its
  // zone may not run now), within a check of their zone.
  void AddActions(const TriggerActionList& actions);
  // A run of `actions` is activating one of its Choose actions now (a list entered again from there waits,
  // see above).
  bool ChooseUnderWay(const TriggerActionList& actions) const;
  // An Activate of the innermost run (one of its actions, or a child of one) may not run now, since Activate
  // actions nest as deep as they may: the rest of the run waits under its check's event, as a rest the
  // zone's work cut off does.
  void NestingWaits();
  // Keeps a pending step for `zone`, whose checks wait: in each step it goes on with them until none is
  // left (within the zone's own room: the zone and the level bound its waiting checks).
  void ResumeChecksOf(TriggerRunner& zone);
  // Keeps a pending step that runs the loop at `loop` of `zone` (TriggerRunner::FireAgain), under the event
  // of the zone's check running now; bounded like any pending action.
  void FireLater(TriggerRunner& zone, int loop);
  // One step of every pending chain, those fired during the pass included; finished chains are removed at
  // its end.
  void Render() override;
  // The step's other work is done: while work waits for the step's total, the chains the pass left waiting
  // go on in turns with what the step left of its total, so none of it is left idle.
  void FinishStep();
  // Every pending chain is dropped (also during a pass); the cuts may be logged again.
  void Reset() override;

  // The chains pending now.
  std::size_t Pending() const { return _DelayActions.size(); }
  // The actions the pending chains hold, each Choose's children included.
  int PendingActions() const { return pendingActions_; }
  // Those of them that belong to `zone`.
  int PendingActions(const TriggerRunner& zone) const;

 private:
  // What the runner keeps of each zone of the level.
  struct ZoneChains {
    // The zone, once it has had a chain.
    TriggerRunner* runner = nullptr;
    // The actions its chains hold, and the room of its own it needs for them.
    int pending = 0;
    int need = 0;
    // In a pass of turns: the places of its chains in _DelayActions, in their order, and how far its turns
    // have stepped them.
    std::vector<std::size_t> chains;
    std::size_t stepped = 0;
    bool listed = false;
  };
  // A chain holds its copies from the last action to the first: the action to run next is its last element.
  struct Chain {
    std::vector<std::unique_ptr<TriggerAction>> actions;
    // Its zone's entry of zones_, which outlives the chain.
    ZoneChains* zone = nullptr;
    // The last pass that activated one of its actions.
    std::uint64_t steppedIn = 0;
    // The event of the check it would have run within, which it runs under; none once it runs outside it.
    std::unique_ptr<HeldEvent> event;
  };
  // How a chain's step in a pass ended.
  enum class Stepped { Done, Waits, Reset };

  // `ran`: the action at `from` was activated (not refused), so the loop's own action has progress.
  // `event`: the event the rest runs under (none: outside any check).
  void CopyActionToDelay(const TriggerActionList& actions, std::size_t from, bool ran,
                         std::unique_ptr<HeldEvent> event);
  // Adds a chain, and in a pass of turns lists it with its zone's.
  void Keep(Chain chain);
  // Lists the chain at `index` with its zone's chains, and the zone for a turn.
  void List(std::size_t index);
  // A pass in the chains' order; the turns of a pass of turns.
  void RenderInOrder(std::uint64_t pass, std::uint64_t resets);
  void ServeTurns(std::uint64_t pass, std::uint64_t resets);
  // Ends the pass of turns left open for the end of the step.
  void FinishPass();
  // Steps the chain at `index` as far as its zone's work goes, under its check's event while it keeps one,
  // until an action is unfinished.
  Stepped StepChain(std::size_t index, std::uint64_t pass, std::uint64_t resets);
  // After a pass in order: drops the finished chains, and when the pass left chains waiting, puts those
  // first.
  void EndPass(std::uint64_t pass);
  // `zone`'s chains hold `actions` more (or fewer, when negative).
  void Hold(ZoneChains& zone, int actions);
  ZoneChains& ChainsOf(TriggerRunner& zone);

  ScriptWork& work_;
  std::vector<Chain> _DelayActions;
  // The chains being put in order at the end of a pass (kept to spare its memory from pass to pass).
  std::vector<Chain> ordered_;
  int pendingActions_ = 0;
  ZoneRoom pendingRoom_;
  // By zone index (an entry for each of the level's zones, made at load).
  std::vector<ZoneChains> zones_;
  // In a pass of turns and until the end of its step: the zones listed with their chains.
  std::vector<ZoneChains*> listed_;
  // Chains kept now join their zones' lists.
  bool inTurns_ = false;
  // A pass of turns is open until the end of its step.
  bool open_ = false;
  // The number of this step's pass (the first of the step).
  std::uint64_t stepPass_ = 0;
  // The lists AddActions is running now, innermost last, each with the position of the action it is
  // activating, and whether an Activate of that action waits for the walks above it.
  struct RunUnderWay {
    const TriggerActionList* actions;
    std::size_t position = 0;
    bool nestingWaits = false;
  };
  std::vector<RunUnderWay> running_;
  // Counts resets, so a pass notices one made by an action it ran.
  std::uint64_t resets_ = 0;
  // Counts passes.
  std::uint64_t passes_ = 0;
};

}  // namespace freerun
