#include "triggers/script/trigger_loop.h"

#include "triggers/script/trigger_script.h"

namespace freerun {

bool TriggerLoop::CheckEvent(const TriggerEvent& event, CheckReads& reads) {
  if (!reads.Spend(static_cast<int>(Events.size()))) return false;
  for (const auto& own : Events) {
    if (!own->IsEqual(event)) continue;
    ExtraActionsOnEvent(event);
    if (CheckConditions(reads)) return true;
    if (reads.Cut()) return false;
  }
  return false;
}

bool TriggerLoop::CheckConditions(CheckReads& reads) const {
  if (conditionsUnreadable_) return false;
  for (const auto& condition : Conditions) {
    if (!condition->Check(reads) || reads.Cut()) return false;
  }
  return true;
}

void TriggerLoop::ExtraActionsOnEvent(const TriggerEvent& event) {
  _Parent.SetModelVar();
  if (event.Type() == TriggerEvent::EventType::TET_ACTIVATE) {
    _Parent.SetActionIdVar(static_cast<const TE_Activate&>(event).ActionID);
  } else if (event.Type() == TriggerEvent::EventType::TET_KEY) {
    _Parent.SetKeyVar(static_cast<const TE_Key&>(event).Key);
  }
}

std::string TriggerLoop::ToString() const {
  std::string text = "Name:" + _Name + "\n Events:";
  for (const auto& event : Events) text += "\n   " + event->ToString();
  text += "\n Conditions:";
  for (const auto& condition : Conditions) text += "\n   " + condition->ToString();
  if (conditionsUnreadable_) text += "\n   (a fault in its conditions: never fires)";
  text += "\n Actions:";
  for (const auto& action : Actions) text += "\n   " + action.ToString();
  return text;
}

}  // namespace freerun
