#pragma once
// The runnable actions of a zone's loops. A loop's actions run in order when it fires: most finish at their
// first activation, a few (Wait, Transform, Choose) take several steps, and the action runner activates an
// unfinished one again in each following step until it finishes. Each action is made from the action as
// read (TriggerActionSpec) and reads its attribute values at activation time, so an attribute that names a
// zone variable follows that variable.
//
// Copy() makes the action the runner keeps pending: a new action of the same kind and configuration,
// sharing the same attribute values; an action with progress hands it to the copy and starts afresh, so
// the loop's own action is ready for the loop's next firing while the copy goes on.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "triggers/level/script_work.h"
#include "triggers/values/value_reads.h"

namespace freerun {

class ModelHuman;
class TriggerActionSpec;
class TriggerRunner;
class Variable;

class TriggerAction {
 public:
  explicit TriggerAction(TriggerRunner& zone) : zone_(&zone) {}
  virtual ~TriggerAction() = default;

  // A one-line debug description: the action as read.
  std::string ToString() const;
  // The action as read, for descriptions and messages, and what its attribute values cost to read; set by
  // CreateAction.
  void SetSpec(const TriggerActionSpec* spec);
  const TriggerActionSpec* Spec() const { return spec_; }
  // What reading each of its attribute values once costs.
  int AttributeReads() const { return reads_; }
  // The most reads one activation pays (Cost, and the variable its figure's name names when the action was
  // read), which must fit a zone's share of a step.
  virtual int MostReads() const { return reads_ + nameReads_; }
  // The action's length in steps, asked by a Choose within the zone's work of the step, paid in `reads`:
  // each action asked costs a read (a Wait its value's reads as well, a Transform its name's and each
  // object it searches, a Choose each child it asks). False when the zone's work ran out first: asked again
  // in a later step, the action goes on where it stopped.
  virtual bool AskFrames(int& frames, ValueReads& reads);
  // The actions this one is made of, itself included (a Choose holds its children).
  virtual int ActionCount() const { return 1; }
  virtual std::unique_ptr<TriggerAction> Copy() = 0;
  // One activation: `isRunNext` true when the action has finished and the next may run now, false when it
  // wants to be activated again in the next step (an action that walks the level's elements also stops
  // there when the zone's reads run out, and goes on where it stopped). `reads` holds what Cost paid for
  // its values, and pays for its walks.
  virtual void Activate(bool& isRunNext, ValueReads& reads) = 0;
  // What one activation is known to cost before it runs: 1 action, the reads of its attribute values and
  // the text it keeps or looks up.
  virtual WorkCost Cost() const { return {1, reads_, 0, TextCost()}; }
  // One activation within the zone's work of the step: the action runner and Choose activate through it.
  // False, with nothing done, when its cost does not fit what is left (the action then waits for the next
  // step).
  [[nodiscard]] bool Run(bool& isRunNext);
  // Back to the initial state (a reload).
  virtual void Reset() {}
  // As a copy leaves the action it copies: what it had begun is handed over, so it starts afresh at its
  // next activation. The same as Reset, but for an action whose Reset also undoes what it did to the level
  // or walks what it holds (a Choose then resets at its next activation or asking).
  virtual void Restart() { Reset(); }
  // A reset within the zone's work of a step (a Choose resetting its children): StartReset notes it, and
  // GoOnReset does it, paying what its reset walks in `reads` (an Execute's images, a Choose's children):
  // false when they ran out first, and the next GoOnReset goes on where it stopped.
  virtual void StartReset() {}
  virtual bool GoOnReset(ValueReads& reads);

  TriggerRunner& Zone() const { return *zone_; }

 protected:
  TriggerAction(const TriggerAction&) = default;
  TriggerAction& operator=(const TriggerAction&) = default;

  // What reading the zone's $Model costs (GetModel).
  int ModelReads() const;
  // The figure the zone's $Model names now, or none; the read is paid in `reads` first (ModelReads).
  ModelHuman* GetModel(ValueReads& reads) const;
  // The figure of that name; a text beginning with "_" is first replaced by the text of the zone variable
  // of exactly that key (none when the zone declares no such variable). Reading that variable is paid in
  // `reads`: nullopt when it cannot be, and the action then waits for the next step; none when it could not
  // be beside the action's own values even in a whole share of a step.
  std::optional<ModelHuman*> GetModel(std::string_view name, ValueReads& reads) const;
  // Logs, naming the zone, that the action found no figure for `name` and does nothing: once per action as
  // read and run.
  void NoModel(std::string_view action, std::string_view name) const;
  // The figure the value `name` names (GetModel), read in `reads`, for the action called `action`: none when
  // no figure has that name (logged with NoModel), and none with `isRunNext` false when a variable the name
  // refers to cannot be read in this step (the action then waits for the next).
  ModelHuman* NamedFigure(const Variable* name, std::string_view action, ValueReads& reads, bool& isRunNext) const;
  // The bytes of text one activation keeps or looks up (Cost).
  virtual std::size_t TextCost() const { return 0; }
  // Some of the zone's work was refused in this step (so an unfinished action may have been cut midway).
  bool ZoneCut() const;

 private:
  TriggerRunner* zone_;
  const TriggerActionSpec* spec_ = nullptr;
  // What reading each of its attribute values once costs.
  int reads_ = 0;
  // What reading the variable its figure's name (Model, a Camera's Follow) names as read costs.
  int nameReads_ = 0;
};

using TriggerActionList = std::vector<std::unique_ptr<TriggerAction>>;

// The runnable action of `spec` for `zone`; none for a kind that makes no action.
std::unique_ptr<TriggerAction> CreateAction(const TriggerActionSpec& spec, TriggerRunner& zone);
// The runnable actions of a list, in order.
TriggerActionList CreateActions(const std::vector<TriggerActionSpec>& specs, TriggerRunner& zone);

// The bytes of text a value that may be missing holds (none: 0).
std::size_t TextBytesOf(const Variable* value);

// How many of the `left` elements a walk has still to go through `reads` pays for now, each a read
// (ValueReads::SpendUpTo): 0 when none, and the walk then goes on in a later step.
std::size_t SpendWalk(ValueReads& reads, std::size_t left);

}  // namespace freerun
