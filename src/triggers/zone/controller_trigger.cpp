#include "triggers/zone/controller_trigger.h"

#include <algorithm>

#include "character/model/model_human.h"
#include "character/model/model_node.h"
#include "triggers/level/trigger_level.h"
#include "triggers/script/trigger_event.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

namespace {

void Remove(std::vector<TriggerRunner*>& list, const TriggerRunner* trigger) {
  const auto it = std::find(list.begin(), list.end(), trigger);
  if (it != list.end()) list.erase(it);
}

}  // namespace

// The lists are walked by index with their size read anew, because the events may change them (an action
// that respawns the figure resets it).

void ControllerTrigger::Check(QuadRunner& quad) {
  auto* trigger = dynamic_cast<TriggerRunner*>(&quad);
  if (!trigger) return;
  // A zone whose offer waits hears the figure in order: this offer joins the waiting one.
  if (waitingAt_.count(trigger) != 0) {
    Wait(*trigger, GetInside(*trigger));
  } else {
    Offer(*trigger);
  }
}

void ControllerTrigger::Offer(TriggerRunner& trigger, bool wasInside) {
  const bool inside = GetInside(trigger);
  // The lookup and the zone's AI number are work of the zone's step.
  if (trigger.SpendReads(1 + trigger.Script().AIVar().ReadCost())) {
    Apply(trigger, inside, wasInside);
  } else {
    Wait(trigger, wasInside || inside);
  }
}

void ControllerTrigger::Apply(TriggerRunner& trigger, bool inside, bool wasInside) {
  const bool active = GetIsActive(trigger);
  if (CheckAI(trigger)) {
    // A figure that came inside while the offer waited enters, then leaves if it is outside by now.
    if ((inside || wasInside) && !active) Activate(trigger);
    if (!inside && GetIsActive(trigger)) DeActivate(trigger, true);
  } else if (active) {
    DeActivate(trigger, false);
  }
}

void ControllerTrigger::Wait(TriggerRunner& trigger, bool inside) {
  const auto [at, added] = waitingAt_.try_emplace(&trigger, waiting_.size());
  if (added) {
    waiting_.push_back({&trigger, inside});
  } else {
    waiting_[at->second].wasInside |= inside;
  }
}

void ControllerTrigger::OfferWaiting() {
  if (waiting_.empty()) return;
  std::vector<WaitingOffer> offers;
  offers.swap(waiting_);
  waitingAt_.clear();
  for (const WaitingOffer& offer : offers) Offer(*offer.trigger, offer.wasInside);
}

bool ControllerTrigger::CheckAI(const TriggerRunner& trigger) const {
  const int ai = trigger.Script().AIVar().ValueInt();
  return ai == -1 || ai == _Model.AI();
}

bool ControllerTrigger::GetInside(const TriggerRunner& trigger) const {
  const ModelNode* node = _Model.GetNode(trigger.Script().NodeName());
  return node && trigger.Hit(node->Start->X, node->Start->Y, false);
}

bool ControllerTrigger::GetIsActive(const TriggerRunner& trigger) const { return active_.count(&trigger) != 0; }

void ControllerTrigger::Activate(TriggerRunner& trigger) {
  trigger.CheckEvent(TE_Enter(), &_Model);
  trigger.CheckEvent(TE_Collision(), &_Model);
  // Listed once, whatever its events did meanwhile.
  if (!active_.insert(&trigger).second) return;
  _ActiveTriggers.push_back(&trigger);
  if (trigger.Script().HasLines()) _LineTrggers.push_back(&trigger);
}

void ControllerTrigger::DeActivate(TriggerRunner& trigger, bool sendEvent) {
  if (sendEvent) trigger.CheckEvent(TE_Exit(), &_Model);
  active_.erase(&trigger);
  Remove(_ActiveTriggers, &trigger);
  Remove(_LineTrggers, &trigger);
  trigger.ResetRenderEvents();
  _Model.CheckDelayAction(trigger);
}

void ControllerTrigger::CheckLine() {
  // The first of the contacts' work in a step: the offers that waited for it.
  OfferWaiting();
  for (std::size_t i = 0; i < _LineTrggers.size(); ++i) {
    TriggerRunner& trigger = *_LineTrggers[i];
    TriggerFigure* figure = trigger.Level().FigureOf(&_Model);
    if (!figure) continue;
    const auto& lines = trigger.Script().Lines();
    // Each sample reads the line's position; once the zone's reads of the step are spent, its lines wait.
    for (std::size_t j = 0; j < lines.size() && trigger.SpendReads(1 + lines[j]->Position()->ReadCost()); ++j) {
      lines[j]->Check(*figure);
    }
  }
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
  waiting_.clear();
  waitingAt_.clear();
  _ActiveTriggers.clear();
  active_.clear();
  _LineTrggers.clear();
}

}  // namespace freerun
