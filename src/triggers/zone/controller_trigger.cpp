#include "triggers/zone/controller_trigger.h"

#include <algorithm>

#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "triggers/level/trigger_level.h"
#include "triggers/script/trigger_event.h"
#include "triggers/trigger_limits.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

namespace {

void Remove(std::vector<TriggerRunner*>& list, const TriggerRunner* trigger) {
  const auto it = std::find(list.begin(), list.end(), trigger);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// A level holds at most kLevelZones zones, each with its index, so the lookups are made once for all of them.
ControllerTrigger::ControllerTrigger(ModelHuman& model)
    : active_(trigger_limits::kLevelZones, false),
      linesBehind_(trigger_limits::kLevelZones, false),
      waitingAt_(trigger_limits::kLevelZones, -1),
      offeredIn_(trigger_limits::kLevelZones, ~std::uint64_t{0}),
      found_(model.GetNode({})),
      _Model(model) {
  // As long as any name a zone may test, so that remembering one allocates nothing.
  foundName_.reserve(trigger_limits::kNameBytes);
}

// The lists are walked by index with their size read anew, because the events may change them (an action
// that respawns the figure resets it).

void ControllerTrigger::Check(QuadRunner& quad) {
  auto* trigger = dynamic_cast<TriggerRunner*>(&quad);
  if (!trigger) return;
  offeredIn_[trigger->Index()] = passes_;
  // A zone whose offer waits hears the figure in order: this offer joins the waiting one.
  if (waitingAt_[trigger->Index()] >= 0) {
    Wait(*trigger, GetInside(*trigger, trigger->Script().LastTestedNode()));
  } else {
    Offer(*trigger);
  }
}

void ControllerTrigger::OfferListed() {
  // Most passes have offered every listed zone already: one look at each. An offer may take its zone off the
  // list, or empty it (a respawn): a zone is looked at again until it is marked offered, and each is offered
  // once.
  for (std::size_t i = 0; i < _ActiveTriggers.size();) {
    TriggerRunner& trigger = *_ActiveTriggers[i];
    if (offeredIn_[trigger.Index()] == passes_) {
      ++i;
    } else {
      Check(trigger);
    }
  }
  ++passes_;
}

void ControllerTrigger::Offer(TriggerRunner& trigger, bool wasInside) {
  // The lookup, the zone's AI number and its $Node are work of the zone's step.
  ValueReads reads(trigger);
  TriggerScript& script = trigger.Script();
  if (reads.Spend(1 + script.AIVar().ReadCost() + script.TestedNodeReads())) {
    const bool inside = GetInside(trigger, script.ReadTestedNode(reads));
    Apply(trigger, inside, wasInside, CheckAI(trigger, reads));
  } else {
    Wait(trigger, wasInside || GetInside(trigger, script.LastTestedNode()));
  }
}

void ControllerTrigger::Apply(TriggerRunner& trigger, bool inside, bool wasInside, bool watched) {
  const bool active = GetIsActive(trigger);
  if (watched) {
    // A figure that came inside while the offer waited enters, its lines behind since then; then it leaves
    // if it is outside by now.
    if ((inside || wasInside) && !active) {
      Activate(trigger);
      if (wasInside && GetIsActive(trigger) && trigger.Script().HasLines()) linesBehind_[trigger.Index()] = true;
    }
    if (!inside && GetIsActive(trigger)) Leave(trigger, true);
  } else if (active) {
    Leave(trigger, false);
  }
}

void ControllerTrigger::Leave(TriggerRunner& trigger, bool sendEvent) {
  if (linesBehind_[trigger.Index()] && !SampleLines(trigger)) return Wait(trigger, false);
  // A line event may have reset the figure meanwhile.
  if (GetIsActive(trigger)) DeActivate(trigger, sendEvent);
}

void ControllerTrigger::Wait(TriggerRunner& trigger, bool inside) {
  int& at = waitingAt_[trigger.Index()];
  if (at < 0) {
    at = static_cast<int>(waiting_.size());
    waiting_.push_back({&trigger, inside});
  } else {
    waiting_[static_cast<std::size_t>(at)].wasInside |= inside;
  }
}

void ControllerTrigger::OfferWaiting() {
  if (waiting_.empty()) return;
  // Swapped with a list kept from step to step, so offering allocates nothing.
  offering_.swap(waiting_);
  waiting_.clear();
  for (const WaitingOffer& offer : offering_) waitingAt_[offer.trigger->Index()] = -1;
  for (const WaitingOffer& offer : offering_) {
    // Inside since the offer began to wait, the figure is due the zone's first line samples from now on.
    if (offer.wasInside && offer.trigger->Script().HasLines()) {
      if (TriggerFigure* figure = offer.trigger->Level().FigureOf(&_Model)) {
        offer.trigger->Script().NoteFirstLineSample(*figure);
      }
    }
    Offer(*offer.trigger, offer.wasInside);
  }
  offering_.clear();
}

bool ControllerTrigger::CheckAI(const TriggerRunner& trigger, ValueReads& reads) const {
  const int ai = reads.Int(trigger.Script().AIVar());
  return ai == -1 || ai == _Model.AI();
}

bool ControllerTrigger::GetInside(const TriggerRunner& trigger, std::string_view node) const {
  // Most zones test the same node: the last one found is found again without a lookup.
  if (node != foundName_) {
    foundName_.assign(node);
    found_ = _Model.GetNode(node);
  }
  const ModelNode* found = found_;
  return found && trigger.Hit(found->Start->X, found->Start->Y, false);
}

bool ControllerTrigger::GetIsActive(const TriggerRunner& trigger) const { return active_[trigger.Index()]; }

bool ControllerTrigger::MeetsNow(const TriggerRunner& trigger) const {
  return trigger.rectangle.Intersect(_Model.RectangleNow());
}

void ControllerTrigger::Activate(TriggerRunner& trigger) {
  const std::uint64_t resets = resets_;
  trigger.CheckEvent(TE_Enter(), &_Model);
  trigger.CheckEvent(TE_Collision(), &_Model);
  // Listed once, whatever its events did meanwhile; after they reset the figure, only while it is still by
  // the zone, and the next pass then finds it inside or sends the Exit.
  if (GetIsActive(trigger) || (resets != resets_ && !MeetsNow(trigger))) return;
  active_[trigger.Index()] = true;
  linesBehind_[trigger.Index()] = false;
  _ActiveTriggers.push_back(&trigger);
  if (trigger.Script().HasLines()) _LineTrggers.push_back(&trigger);
}

void ControllerTrigger::DeActivate(TriggerRunner& trigger, bool sendEvent) {
  if (sendEvent) trigger.CheckEvent(TE_Exit(), &_Model);
  active_[trigger.Index()] = false;
  linesBehind_[trigger.Index()] = false;
  Remove(_ActiveTriggers, &trigger);
  Remove(_LineTrggers, &trigger);
  trigger.ResetRenderEvents();
  _Model.CheckDelayAction(trigger);
}

void ControllerTrigger::CheckLine() {
  // The first of the contacts' work in a step: the offers that waited for it.
  OfferWaiting();
  for (std::size_t i = 0; i < _LineTrggers.size(); ++i) SampleLines(*_LineTrggers[i]);
}

bool ControllerTrigger::SampleLines(TriggerRunner& trigger) {
  TriggerFigure* figure = trigger.Level().FigureOf(&_Model);
  if (!figure) return true;
  TriggerScript& script = trigger.Script();
  const auto& lines = script.Lines();
  // Each sample reads $Node and the line's position; once the zone's reads of the step are spent, the rest
  // wait, and the first sample due is the one that could not be taken.
  for (std::size_t j = 0; j < lines.size(); ++j) {
    ValueReads reads(trigger);
    if (!reads.Spend(1 + script.TestedNodeReads() + lines[j]->Position()->ReadCost())) {
      script.NoteFirstLineSample(*figure);
      linesBehind_[trigger.Index()] = GetIsActive(trigger);
      return false;
    }
    lines[j]->Check(*figure, reads);
  }
  linesBehind_[trigger.Index()] = false;
  return true;
}

void ControllerTrigger::CheckRenderEvents() {
  for (std::size_t i = 0; i < _ActiveTriggers.size(); ++i) {
    TriggerRunner& trigger = *_ActiveTriggers[i];
    // A zone that watches no value has nothing to test.
    if (!trigger.Script().RenderEvents().empty()) trigger.CheckRenderEvent(_Model);
  }
}

void ControllerTrigger::SetKeyEvent(const std::string& key) {
  const TE_Key event(key);
  for (std::size_t i = 0; i < _ActiveTriggers.size(); ++i) _ActiveTriggers[i]->CheckEvent(event, &_Model);
}

void ControllerTrigger::Reset() {
  ++resets_;
  for (const WaitingOffer& offer : waiting_) waitingAt_[offer.trigger->Index()] = -1;
  waiting_.clear();
  for (const TriggerRunner* trigger : _ActiveTriggers) {
    active_[trigger->Index()] = false;
    linesBehind_[trigger->Index()] = false;
  }
  _ActiveTriggers.clear();
  _LineTrggers.clear();
}

}  // namespace freerun
