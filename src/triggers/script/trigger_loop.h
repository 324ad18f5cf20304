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

// Where a check of a zone stopped when its zone's work of the step ran out, so it goes on from there in a
// later step: the loop being tested, the event of that loop being compared and the place in its
// conditions; what the loop already spent is not spent again.
struct CheckCursor {
  std::size_t loop = 0;
  bool loopCounted = false;
  std::size_t event = 0;
  bool eventCounted = false;
  ConditionPath conditions;
  // The event passed the zone's $Active.
  bool gatePassed = false;
  // The check's special variables were written ($Model, and $ActionID or $Key).
  bool varsWritten = false;

  // On to the next loop.
  void NextLoop() {
    ++loop;
    loopCounted = false;
    event = 0;
    eventCounted = false;
    conditions.clear();
  }
};

class TriggerLoop {
 public:
  TriggerLoop(TriggerScript& parent, std::string name) : _Parent(parent), _Name(std::move(name)) {}
  TriggerLoop(const TriggerLoop&) = delete;
  TriggerLoop& operator=(const TriggerLoop&) = delete;

  // Walks the events in order from `at`; for the first that matches, the zone's special variables are
  // written ($Model, and $ActionID or $Key from `event`: once per check, the same for every loop), then for
  // each that matches the conditions are tested in order, stopping at the first that fails. True, and the
  // walk stops, once they all hold; a loop with two matching events may test its conditions twice. The
  // loop spends a read, each event it compares a read and each condition what it reads, all in `reads`;
  // once `reads` is cut the loop does not fire and `at` keeps where the walk stopped.
  bool CheckEvent(const TriggerEvent& event, CheckCursor& at, ValueReads& reads);
  // False without testing anything when the conditions could not be read as written, and when `reads` is cut (`path`
  // then keeps where the test stopped).
  bool CheckConditions(ValueReads& reads, ConditionPath& path) const;
  // The same, counting nothing.
  bool CheckConditions() const {
    ValueReads uncounted = ValueReads::Unmetered();
    ConditionPath path;
    return CheckConditions(uncounted, path);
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
  TriggerScript& _Parent;
  std::string _Name;
  int index_ = 0;
  bool conditionsUnreadable_ = false;
};

}  // namespace freerun
