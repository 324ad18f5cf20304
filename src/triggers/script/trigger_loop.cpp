/*
 * Tests one loop against an event in resumable steps: each cost is paid before its work, and the
 * cursor records what was paid, so a later call continues from there.
 */
#include "triggers/script/trigger_loop.h"

#include "triggers/script/trigger_script.h"

namespace freerun {

bool TriggerLoop::CheckEvent(const TriggerEvent& event, CheckCursor& at, ValueReads& reads) {
  if (!at.loopCounted) {
    if (!reads.Spend(1)) return false;
    at.loopCounted = true;
  }
  for (; at.event < Events.size(); ++at.event, at.eventCounted = false) {
    if (!at.eventCounted) {
      if (!reads.Spend(1)) return false;
      at.eventCounted = true;
    }
    if (!Events[at.event]->IsEqual(event)) continue;
    if (!at.varsWritten) {
      if (!_Parent.WriteEventVars(event, reads)) return false;
      at.varsWritten = true;
    }
    if (CheckConditions(reads, at.conditions)) return true;
    // False above means a failed condition or a cut; on a cut, return before the increment so the
    // cursor stays on this event.
    if (reads.Cut()) return false;
  }
  return false;
}

bool TriggerLoop::CheckConditions(ValueReads& reads, ConditionPath& path) const {
  if (conditionsUnreadable_) return false;
  // A true result is discarded if the reads were cut on the way.
  return TestInOrder(Conditions, false, reads, path, 0, 0) && !reads.Cut();
}

std::string TriggerLoop::ToString() const {
  std::string text = "Name:" + _Name + "\n Events:";
  for (const auto& event : Events) text += "\n   " + event->ToString();
  text += "\n Conditions:";
  for (const auto& condition : Conditions) text += "\n   " + condition->ToString();
  // The list above may lack a faulty condition or show it with a default value.
  if (conditionsUnreadable_) text += "\n   (a fault in its conditions: never fires)";
  text += "\n Actions:";
  for (const auto& action : Actions) text += "\n   " + action.ToString();
  return text;
}

}  // namespace freerun
