#pragma once
// A rule of a zone's script: when one of its events matches the event being checked and all its conditions
// hold, the loop fires and the zone runs its actions.

#include <memory>
#include <string>
#include <vector>

#include "triggers/script/trigger_action_spec.h"
#include "triggers/script/trigger_condition.h"
#include "triggers/script/trigger_event.h"

namespace freerun {

class TriggerScript;

class TriggerLoop {
 public:
  TriggerLoop(TriggerScript& parent, std::string name) : _Parent(parent), _Name(std::move(name)) {}
  TriggerLoop(const TriggerLoop&) = delete;
  TriggerLoop& operator=(const TriggerLoop&) = delete;

  // Walks the events in order; for each that matches, the zone's special variables are written ($Model,
  // and $ActionID or $Key from `event`), then the conditions are tested in order, stopping at the first
  // that fails. True, and the walk stops, once they all hold; a loop with two matching events may test its
  // conditions twice. The walk spends a read for each event and each condition spends what it reads, all
  // in `reads`; once `reads` is cut the loop does not fire.
  bool CheckEvent(const TriggerEvent& event, CheckReads& reads);
  // False without testing anything when the conditions could not be read as written, and when `reads` is
  // cut.
  bool CheckConditions(CheckReads& reads) const;
  // The same, counting nothing.
  bool CheckConditions() const {
    CheckReads uncounted(nullptr);
    return CheckConditions(uncounted);
  }

  // A fault was reported while the loop's conditions were read (an unknown element, a Not or a value that
  // does not read, a template or block that cannot be followed, an operator nested too deep): the loop
  // never fires, whatever Not or Or stands above the faulty part.
  void MarkConditionsUnreadable() { conditionsUnreadable_ = true; }

  // "Name:..." then the events, conditions and actions, one per line.
  std::string ToString() const;

  const std::string& Name() const { return _Name; }
  TriggerScript& ParentTrigger() const { return _Parent; }
  // The loop's place in its zone's list, so the zone can keep per-loop state beside it.
  int Index() const { return index_; }
  void SetIndex(int index) { index_ = index; }

  std::vector<std::unique_ptr<TriggerEvent>> Events;
  std::vector<std::unique_ptr<TriggerCondition>> Conditions;
  std::vector<TriggerActionSpec> Actions;

 private:
  void ExtraActionsOnEvent(const TriggerEvent& event);

  TriggerScript& _Parent;
  std::string _Name;
  int index_ = 0;
  bool conditionsUnreadable_ = false;
};

}  // namespace freerun
