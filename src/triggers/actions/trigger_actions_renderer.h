#pragma once
// The one place that runs fired action lists. A fired list runs at once until an action is unfinished; the
// rest is kept as a pending chain of copies (the loop's own actions are never kept, so a loop can fire again
// while its earlier chains are pending), and each later step activates every pending chain again, first in
// the location's figures' pass, until it finishes. One runner belongs to each running level: its chains die
// with the level, and a reload drops them.
//
// A pass visits only the chains that were pending when it began: a chain fired during the pass (through an
// Activate action) first steps in the next pass, so a Wait of N always lasts N steps and a chain that
// re-arms itself ends the pass instead of running on within it.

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
  // One step of every chain pending when the pass begins; finished chains are removed at its end.
  void Render() override;
  // Every pending chain is dropped (also during a pass).
  void Reset() override;

  // The chains pending now.
  std::size_t Pending() const { return _DelayActions.size(); }

 private:
  // A chain holds its copies from the last action to the first: the action to run next is its last element.
  using Chain = std::vector<std::unique_ptr<TriggerAction>>;

  void CopyActionToDelay(const TriggerActionList& actions, std::size_t from);

  std::vector<Chain> _DelayActions;
  // Counts resets, so a pass notices one made by an action it ran.
  std::uint64_t resets_ = 0;
};

}  // namespace freerun
