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

#include <memory>
#include <string>
#include <string_view>
#include <vector>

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
  // The action's length in steps (Choose reads it).
  virtual int Frames() const { return 0; }
  // The actions this one is made of, itself included (a Choose holds its children).
  virtual int ActionCount() const { return 1; }
  virtual std::unique_ptr<TriggerAction> Copy() = 0;
  // One activation: `isRunNext` true when the action has finished and the next may run now, false when it
  // wants to be activated again in the next step.
  virtual void Activate(bool& isRunNext) = 0;
  // One activation counted in the zone's work of the step, with a read of each of its attribute values:
  // the action runner and Choose activate through it.
  void Run(bool& isRunNext);
  // Back to the initial state.
  virtual void Reset() {}

  TriggerRunner& Zone() const { return *zone_; }

 protected:
  TriggerAction(const TriggerAction&) = default;
  TriggerAction& operator=(const TriggerAction&) = default;

  // The figure the zone's $Model names now, or none.
  ModelHuman* GetModel() const;
  // The figure of that name; a text beginning with "_" is first replaced by the text of the zone variable
  // of exactly that key (none when the zone declares no such variable).
  ModelHuman* GetModel(std::string_view name) const;
  // Logs, naming the zone, that the action found no figure for `name` and does nothing: once per action as
  // read and run.
  void NoModel(std::string_view action, std::string_view name) const;
  // The text view of an attribute value (missing: ""), its bytes counted in the zone's text of the step.
  std::string TextOf(const Variable* value) const;
  // The zone may run another action in this step (ScriptWork::MayRun).
  bool MayRunMore() const;

 private:
  TriggerRunner* zone_;
  const TriggerActionSpec* spec_ = nullptr;
  // What reading each of its attribute values once costs.
  int reads_ = 0;
};

using TriggerActionList = std::vector<std::unique_ptr<TriggerAction>>;

// The runnable action of `spec` for `zone`; none for a kind that makes no action.
std::unique_ptr<TriggerAction> CreateAction(const TriggerActionSpec& spec, TriggerRunner& zone);
// The runnable actions of a list, in order.
TriggerActionList CreateActions(const std::vector<TriggerActionSpec>& specs, TriggerRunner& zone);

// The integer, float and text views of a value that may be missing (0, 0 and "").
int IntOf(const Variable* value);
float FloatOf(const Variable* value);
std::string TextOf(const Variable* value);

}  // namespace freerun
