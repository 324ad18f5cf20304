#pragma once
// The one place that runs fired action lists. A fired list runs at once until an action is unfinished; the
// rest is kept as a pending chain of copies (the loop's own actions are never kept, so a loop can fire again
// while its earlier chains are pending), and each later step activates every pending chain again, first in
// the location's figures' pass, until it finishes. One runner belongs to each running level: its chains die
// with the level, and a reload drops them.
//
// A pass reads the number of chains anew before each visit, so a chain fired during the pass (through an
// Activate action) takes its first step in that same pass: its unfinished action is activated twice in the
// firing step. A chain that re-arms itself that way would keep one pass going for ever, so a pass makes at
// most trigger_limits::kRunnerPassActivations activations; the chains it did not reach wait for the next
// pass. The pending chains hold at most trigger_limits::kRunnerPendingActions actions; the unfinished rest
// of a fired list that does not fit is dropped. Each cut is logged once per run.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "level/play/location_parts.h"
#include "triggers/actions/trigger_action.h"

namespace freerun {

class TriggerActionsRenderer : public LocationTriggerActions {
 public:
  // Runs a fired loop's actions, keeping copies from the first unfinished one on.
  void AddActions(const TriggerActionList& actions);
  // One step of every pending chain, those fired during the pass included; finished chains are removed at
  // its end.
  void Render() override;
  // Every pending chain is dropped (also during a pass); the cuts may be logged again.
  void Reset() override;

  // The chains pending now.
  std::size_t Pending() const { return _DelayActions.size(); }
  // The actions the pending chains hold, each Choose's children included.
  int PendingActions() const { return pendingActions_; }

 private:
  // A chain holds its copies from the last action to the first: the action to run next is its last element.
  using Chain = std::vector<std::unique_ptr<TriggerAction>>;

  void CopyActionToDelay(const TriggerActionList& actions, std::size_t from);

  std::vector<Chain> _DelayActions;
  int pendingActions_ = 0;
  // Counts resets, so a pass notices one made by an action it ran.
  std::uint64_t resets_ = 0;
  bool passCutLogged_ = false;
  bool pendingCutLogged_ = false;
};

}  // namespace freerun
