#pragma once
// The actions that steer the script itself: Wait, SetVariable, AppendValue, SetTimer, Activate and Choose.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "triggers/actions/free_positions.h"
#include "triggers/actions/object_walk.h"
#include "triggers/actions/trigger_action.h"
#include "triggers/script/trigger_event.h"

namespace freerun {

class Elements;
class TriggerActionsRenderer;

// Waits Frames steps: the action after a Wait of N runs N steps after the Wait's first activation; N <= 0
// does not wait.
class TA_Wait : public TriggerAction {
 public:
  TA_Wait(TriggerRunner& zone, Variable* frames) : TriggerAction(zone), _FrameVar(frames) {}

  // Its value, read within the zone's reads.
  bool AskFrames(int& frames, ValueReads& reads) override;
  std::unique_ptr<TriggerAction> Copy() override;
  void Activate(bool& isRunNext, ValueReads& reads) override;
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
  void Activate(bool& isRunNext, ValueReads& reads) override;

 protected:
  // The bytes the write keeps: a text value's, within the variable's bound and the level's on all its
  // texts (an append to a text at either bound keeps none).
  std::size_t TextCost() const override;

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
  void Activate(bool& isRunNext, ValueReads& reads) override;

 private:
  TA_SetTimer(const TA_SetTimer&) = default;

  Variable* _FramesVar;
};

// Checks an Activate event with ActionID on every zone of the acting zone's object, then depth first on the
// zones of its descendant objects, each with the figure the acting zone's $Model names as the walk reaches
// it: the one it names when the action starts, and none once a check of the acting zone has ended (that
// empties its $Model). ActionID is a name: an id longer than one (content_limits::kNameBytes) names no id, and
// the event carries the empty id (logged once per zone and run). The walk runs on the action runner's stack
// of walks (TriggerActionsRenderer::Walk) once the activation returns and before the action after it, and
// the loops its checks fire run at once, nested, however deep their own Activate actions reach. Each object
// walked is a read of the acting zone and each zone reached costs its loop tests
// (TriggerLevel::SpendActivateChecks): where the acting zone's work of the step runs out, the walk waits,
// with the actions after it, and goes on with the same event and the same figure, from the zone it stopped
// at, at the zone's next chance.
class TA_Activate : public TriggerAction {
 public:
  TA_Activate(TriggerRunner& zone, Variable* actionId) : TriggerAction(zone), _ActivationID(actionId) {}

  std::unique_ptr<TriggerAction> Copy() override { return std::unique_ptr<TriggerAction>(new TA_Activate(*this)); }
  void Activate(bool& isRunNext, ValueReads& reads) override;
  // A walk starts by reading ActionID and $Model and copying the id.
  WorkCost Cost() const override;
  int MostReads() const override { return AttributeReads() + ModelReads(); }

 private:
  TA_Activate(const TA_Activate&) = default;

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
// the children), so a Choose never waits for a free child. Each child activated and each child asked its
// length counts in the zone's work of the step; once that is spent, the Choose is unfinished and goes on in
// the next step where it stopped (a Sync Choose with the child it was asking or starting, or its pass over
// the children it steps), so no child is left out or activated twice in one of the Choose's steps. A child
// that hands work to the action runner's stack of walks (an Activate's walk) stops the Choose where it is,
// and the runner activates it again once that work has returned, in the same step.
//
// A reset (a reload, a copy taking over its progress, a Choose above it resetting) resets every child and
// draws a new selection at once. Within a step (a copy) it is paid in the zone's reads, a read for each
// child, what a child's reset walks (a vanishing image an Execute child shows again, a child Choose's own
// children) and the reads of Set and Order; where they run out, it goes on at the Choose's next activation
// or asking, which pays for the rest first. A reload's reset is outside any step: it resets each action of
// the level's scripts once and walks each element set's images at most once, so it is linear in what the
// level holds. Only the rest the action runner drops for want of room leaves its Choose to reset at its
// next activation (Restart), so dropping costs nothing at once.
class TA_Choose : public TriggerAction {
 public:
  TA_Choose(TriggerRunner& zone, Variable* set, Variable* order, TriggerActionList children);

  // Sync: the largest of the chosen children's; otherwise the sum of theirs (Random: of every child's),
  // at most the largest int.
  bool AskFrames(int& frames, ValueReads& reads) override;
  int ActionCount() const override { return actionCount_; }
  std::unique_ptr<TriggerAction> Copy() override;
  void Activate(bool& isRunNext, ValueReads& reads) override;
  void Reset() override;
  void Restart() override { StartReset(); }
  void StartReset() override;
  bool GoOnReset(ValueReads& reads) override { return Settle(reads); }
  // An activation or asking that finishes a reset reads Set and Order for the reset's draw and for itself.
  int MostReads() const override { return 2 * AttributeReads() + 1; }

  const TriggerActionList& Children() const { return _Actions; }
  // The chosen child positions (drawn anew when a reset is settled).
  const std::vector<int>& Indexes() const { return _Indexes; }

 private:
  enum class Order { Sync, Straight, Random, None };

  TA_Choose(const TA_Choose& other);

  Order OrderNow(ValueReads& reads) const;
  // Set, bounded: every child when it is 0 or more than there are children.
  int SetNow(ValueReads& reads) const;
  // Goes on with the reset noted last (StartReset), paid in `reads`: false when they ran out first.
  bool Settle(ValueReads& reads);
  void DrawSelection(ValueReads& reads);
  // One of the positions `free` holds, drawn uniformly, and taken from it.
  int DrawFree(FreePositions& free) const;
  // The action runner, whose stack of walks a child may hand work to: then the Choose stops where it is,
  // past the child when the child is done, and asks to be activated again once that work has returned.
  TriggerActionsRenderer& Runner() const;
  void ActivateSync(bool& isRunNext, ValueReads& reads);
  void ActivateStraight(bool& isRunNext, ValueReads& reads);
  void ActivateRandom(bool& isRunNext, ValueReads& reads);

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
  // The Choose and its children, counted once: the tree does not change.
  int actionCount_ = 1;
  // A reset under way: the children reset so far, those paid for so far, and whether the next one's reset
  // was begun.
  bool settlePending_ = false;
  std::size_t settled_ = 0;
  std::size_t resetAsked_ = 0;
  bool childResetStarted_ = false;
  // The order its last activation read, for a Sync Choose above it.
  Order lastOrder_ = Order::None;
  // Sync, where a cut of the zone's work stopped it: the chosen children started so far by its first
  // activation, whether the next one was asked its length already, and the position reached in a pass over
  // _SyncIndexes.
  std::size_t syncStarted_ = 0;
  bool syncAsked_ = false;
  std::size_t syncNext_ = 0;
  // AskFrames, where a cut stopped it: the order and the number of children to ask, read when it began, the
  // children asked so far and what they gave.
  bool asking_ = false;
  Order askedOrder_ = Order::None;
  std::size_t askCount_ = 0;
  std::size_t asked_ = 0;
  int askedFrames_ = 0;
};

}  // namespace freerun
