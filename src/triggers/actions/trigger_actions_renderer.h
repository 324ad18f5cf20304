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
// it has returned, as a pending step of its own (FireLater).
//
// Work that would have run within a check keeps that check's event: a chain whose first actions did not
// run because the zone's work of the step ran out (or whose action the meter cut midway), and a loop that
// fires later, run under the event they were fired for (TriggerScript::HeldEventScope), up to and
// including the first activation in which one of their actions reports itself unfinished; from then on
// the chain runs outside any check, as every chain does.
//
// Bounds (trigger_limits.h), so no script can keep a step going for ever or fill memory:
// - Each action it runs first spends its known cost from the zone's work of the step (ScriptWork::Spend).
//   When that does not fit, the zone's work stops for the step: the rest of a fired list waits as a pending
//   chain, and its pending chains wait, all going on in the next step. Other zones run on: a pass visits
//   every chain, so a zone that does little runs within its part of the step whatever the others spend. The
//   checks of a zone that wait for a later step go on through a pending step of their own.
// - A pass that left chains waiting (a zone's share or the step's total ran out) starts the next pass where
//   it stopped: the chains of the zones that did no work in it come first, then the chains it left waiting,
//   then those it stepped, each group in its order. So every zone, and every chain of a zone, advances in
//   turn, even when runaway zones keep the step's total spent.
// - Each zone holds at most kZonePendingActions actions pending, and all zones together kPendingActions, of
//   which one zone's share is kept apart as each zone's own room (ZoneFloors); the unfinished rest of a
//   fired list that does not fit is dropped. A zone that fills its share so drops only its own later lists,
//   and zones that fill the level's room leave every other zone its own.
// Each cut is logged once per zone and run, naming the zone.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "level/play/location_parts.h"
#include "triggers/actions/trigger_action.h"
#include "triggers/level/zone_floors.h"
#include "triggers/script/trigger_event.h"
#include "triggers/trigger_limits.h"

namespace freerun {

class ScriptWork;

class TriggerActionsRenderer : public LocationTriggerActions {
 public:
  explicit TriggerActionsRenderer(ScriptWork& work) : work_(work) {}

  // The level holds `zones` zones, each with room of its own for pending actions.
  void SetZones(std::size_t zones) { pendingRoom_.SetZones(zones); }
  // Runs a fired loop's actions, keeping copies from the first unfinished one on (or from the first its
  // zone may not run in this step), within a check of their zone.
  void AddActions(const TriggerActionList& actions);
  // A run of `actions` is activating one of its Choose actions now (a list entered again from there waits,
  // see above).
  bool ChooseUnderWay(const TriggerActionList& actions) const;
  // Keeps a pending step for `zone`, whose checks wait: in each step it goes on with them until none is
  // left (it is not bounded by the pending actions: the zone and the level bound its waiting checks).
  void ResumeChecksOf(TriggerRunner& zone);
  // Keeps a pending step that runs the loop at `loop` of `zone` (TriggerRunner::FireAgain), under the event
  // of the zone's check running now; bounded like any pending action.
  void FireLater(TriggerRunner& zone, int loop);
  // One step of every pending chain, those fired during the pass included; finished chains are removed at
  // its end.
  void Render() override;
  // Every pending chain is dropped (also during a pass); the cuts may be logged again.
  void Reset() override;

  // The chains pending now.
  std::size_t Pending() const { return _DelayActions.size(); }
  // The actions the pending chains hold, each Choose's children included.
  int PendingActions() const { return pendingActions_; }
  // Those of them that belong to `zone`.
  int PendingActions(const TriggerRunner& zone) const;

 private:
  // What the runner keeps of a zone that has had pending chains.
  struct ZoneChains {
    // The actions its chains hold.
    int pending = 0;
    // The last pass that activated one of its actions.
    std::uint64_t steppedIn = 0;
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

  // How a visit of a chain ended: it stepped (up to an unfinished action, or to its end), it waits for the
  // next step (its zone's work ran out), or an action reset the runner.
  enum class Visit { Stepped, Waited, Reset };
  // One visit of `chain` in the pass `pass`: its actions from the next on, under its check's event while it
  // keeps one, until one is unfinished; `resets` is the count of resets when the pass began.
  Visit VisitChain(Chain& chain, std::uint64_t pass, std::uint64_t resets);
  // `ran`: the action at `from` was activated (not refused), so the loop's own action has progress.
  // `event`: the event the rest runs under (none: outside any check).
  void CopyActionToDelay(const TriggerActionList& actions, std::size_t from, bool ran,
                         std::unique_ptr<HeldEvent> event);
  // After a pass: drops the finished chains, and when the pass left chains waiting, orders the rest as the
  // next pass visits them.
  void EndPass(bool waited);
  // `zone`'s chains hold `actions` more (or fewer, when negative).
  void Hold(ZoneChains& zone, int actions);

  ScriptWork& work_;
  std::vector<Chain> _DelayActions;
  // The chains being put in order at the end of a pass (kept to spare its memory from pass to pass).
  std::vector<Chain> ordered_;
  int pendingActions_ = 0;
  ZoneFloors pendingRoom_{trigger_limits::kZonePendingActions, trigger_limits::kPendingActions,
                          trigger_limits::kZonePendingActions};
  // By zone; entries stay once made (a level has a bounded number of zones).
  std::unordered_map<const TriggerRunner*, ZoneChains> zones_;
  // The lists AddActions is running now, innermost last, each with the position of the action it is
  // activating.
  std::vector<std::pair<const TriggerActionList*, std::size_t>> running_;
  // Counts resets, so a pass notices one made by an action it ran.
  std::uint64_t resets_ = 0;
  // Counts passes.
  std::uint64_t passes_ = 0;
};

}  // namespace freerun
