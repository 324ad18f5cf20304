#pragma once
// The actions that steer the script itself: Wait, SetVariable, AppendValue, SetTimer, Activate and Choose.

#include <memory>
#include <string>
#include <vector>

#include "triggers/actions/free_positions.h"
#include "triggers/actions/trigger_action.h"

namespace freerun {

class Elements;
class ObjectRunner;
class TE_Activate;

// Waits Frames steps: the action after a Wait of N runs N steps after the Wait's first activation; N <= 0
// does not wait.
class TA_Wait : public TriggerAction {
 public:
  TA_Wait(TriggerRunner& zone, Variable* frames) : TriggerAction(zone), _FrameVar(frames) {}

  int Frames() const override { return IntOf(_FrameVar); }
  std::unique_ptr<TriggerAction> Copy() override;
  void Activate(bool& isRunNext) override;
  void Reset() override { _CurrentFrame = 0; }

  int CurrentFrame() const { return _CurrentFrame; }

 private:
  Variable* _FrameVar;
  int _CurrentFrame = 0;
};

// Writes (SetVariable) or appends (AppendValue) Value to the zone variable Name, by Value's kind now: a text
// as text, a decimal as a float, anything else (integers, functions, expressions) as its integer view.
// SetVariable gives the target the kind written; AppendValue keeps the target's kind.
class TA_SetVariable : public TriggerAction {
 public:
  TA_SetVariable(TriggerRunner& zone, Variable* target, Variable* value, bool append)
      : TriggerAction(zone), _SetVar(target), _ValueVar(value), append_(append) {}

  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_SetVariable(*this)); }
  void Activate(bool& isRunNext) override;

 private:
  TA_SetVariable(const TA_SetVariable&) = default;

  Variable* _SetVar;
  Variable* _ValueVar;
  bool append_;
};

// Starts the zone's timer with Frames.
class TA_SetTimer : public TriggerAction {
 public:
  TA_SetTimer(TriggerRunner& zone, Variable* frames) : TriggerAction(zone), _FramesVar(frames) {}

  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_SetTimer(*this)); }
  void Activate(bool& isRunNext) override;

 private:
  TA_SetTimer(const TA_SetTimer&) = default;

  Variable* _FramesVar;
};

// Checks an Activate event with ActionID on every zone of the acting zone's object, then depth first on the
// zones of its descendant objects, each with the figure the acting zone's $Model names at that moment.
// Activations that reach further activations nest at most TriggerLevel::kActivateNesting deep, and the
// acting zone's loop tests of one step are bounded (TriggerLevel::SpendActivateChecks), and each object it
// walks is one of the acting zone's reads of the step: past either the walk stops and the remaining zones
// are not reached.
class TA_Activate : public TriggerAction {
 public:
  TA_Activate(TriggerRunner& zone, Variable* actionId) : TriggerAction(zone), _ActivationID(actionId) {}

  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_Activate(*this)); }
  void Activate(bool& isRunNext) override;

 private:
  TA_Activate(const TA_Activate&) = default;
  // False when the level's bound stopped the walk.
  bool CheckObject(const ObjectRunner& object, const TE_Activate& event) const;
  bool CheckBlock(const Elements& block, const TE_Activate& event) const;

  Variable* _ActivationID;
};

// Runs Set of its child actions (0, or more than there are children: all of them), by Order:
//   "Sync"      the chosen children all at once, lasting as long as the longest chosen child's Frames;
//   "Straight"  the chosen children one after another in position order;
//   "Random"    Set children drawn one after another without repetition; the draws go on across firings
//               until every child was drawn, then a new round starts;
//   other       nothing.
// When Set is every child, the choice is every child in order. Set is bounded by the children at every use,
// and every draw picks among the positions not drawn yet (in a number of steps that grows with the log of
// the children), so a Choose never waits for a free child. Each
// child activated counts in the zone's work of the step; once that is spent, the children not reached yet
// run from the next step on (the Choose is unfinished until then).
class TA_Choose : public TriggerAction {
 public:
  TA_Choose(TriggerRunner& zone, Variable* set, Variable* order, TriggerActionList children);

  int Frames() const override;
  int ActionCount() const override;
  std::unique_ptr<TriggerAction> Copy() override;
  void Activate(bool& isRunNext) override;
  void Reset() override;

  const TriggerActionList& Children() const { return _Actions; }
  // The chosen child positions.
  const std::vector<int>& Indexes() const { return _Indexes; }

 private:
  enum class Order { Sync, Straight, Random, None };

  TA_Choose(const TA_Choose& other);

  Order OrderNow() const;
  // Set, bounded: every child when it is 0 or more than there are children.
  int SetNow() const;
  void DrawSelection();
  // One of the positions `free` holds, drawn uniformly, and taken from it.
  int DrawFree(FreePositions& free) const;
  void ActivateSync(bool& isRunNext);
  void ActivateStraight(bool& isRunNext);
  void ActivateRandom(bool& isRunNext);

  Variable* _SetVar;
  Variable* _OrderVar;
  TriggerActionList _Actions;
  std::vector<int> _Indexes;
  std::vector<int> _SyncIndexes;
  std::vector<int> _ActivActions;
  // The positions _ActivActions does not hold.
  FreePositions undrawn_;
  int _Frame = 0;
  int _CurrentFrame = -1;
  int _Random = 0;
  bool _Activated = true;
  // Sync: the chosen children started so far by a first activation that the zone's work of a step cut.
  std::size_t syncStarted_ = 0;
};

}  // namespace freerun
