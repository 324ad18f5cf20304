#include "triggers/actions/trigger_actions_renderer.h"

#include <algorithm>
#include <string>

#include "engine/log.h"
#include "triggers/trigger_limits.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

namespace {

std::string ZoneOf(const TriggerAction& action) {
  return "\"" + action.Zone().Name + "\" (" + action.Zone().File() + ")";
}

}  // namespace

void TriggerActionsRenderer::AddActions(const TriggerActionList& actions) {
  for (std::size_t i = 0; i < actions.size(); ++i) {
    bool isRunNext = true;
    actions[i]->Activate(isRunNext);
    if (!isRunNext) {
      CopyActionToDelay(actions, i);
      return;
    }
  }
}

void TriggerActionsRenderer::CopyActionToDelay(const TriggerActionList& actions, std::size_t from) {
  int held = 0;
  for (std::size_t i = from; i < actions.size(); ++i) held += actions[i]->ActionCount();
  if (held > trigger_limits::kRunnerPendingActions - pendingActions_) {
    if (!pendingCutLogged_) {
      pendingCutLogged_ = true;
      engine::Log::Error("Trigger " + ZoneOf(*actions[from]) + ": the trigger actions waiting for later steps " +
                         "would pass " + std::to_string(trigger_limits::kRunnerPendingActions) +
                         "; the unfinished rest of this loop, and of every loop fired while they would, is dropped");
    }
    // As a copy would have left it: the loop's own action starts afresh at the next firing.
    actions[from]->Reset();
    return;
  }
  Chain chain;
  chain.reserve(actions.size() - from);
  // The unfinished action is copied last: its copy takes over its progress and the loop's own action starts
  // afresh.
  for (std::size_t i = actions.size(); i-- > from;) chain.push_back(actions[i]->Copy());
  pendingActions_ += held;
  _DelayActions.push_back(std::move(chain));
}

void TriggerActionsRenderer::Render() {
  const std::uint64_t resets = resets_;
  int activations = 0;
  bool cut = false;
  // The count is read anew before each visit: a chain fired during the pass steps in it too.
  for (std::size_t i = 0; i < _DelayActions.size() && !cut; ++i) {
    // Taken out while it runs: actions may fire loops that add chains (which moves the list) or reset the
    // runner, and the chain being run must outlive the action running.
    Chain chain = std::move(_DelayActions[i]);
    while (!chain.empty()) {
      if (activations == trigger_limits::kRunnerPassActivations) {
        cut = true;
        if (!passCutLogged_) {
          passCutLogged_ = true;
          engine::Log::Error("Trigger " + ZoneOf(*chain.back()) + ": one step ran " +
                             std::to_string(trigger_limits::kRunnerPassActivations) +
                             " trigger actions; the rest waits for the next step");
        }
        break;
      }
      ++activations;
      bool isRunNext = false;
      chain.back()->Activate(isRunNext);
      if (resets != resets_) return;
      if (!isRunNext) break;
      pendingActions_ -= chain.back()->ActionCount();
      chain.pop_back();
    }
    _DelayActions[i] = std::move(chain);
  }
  _DelayActions.erase(std::remove_if(_DelayActions.begin(), _DelayActions.end(),
                                     [](const Chain& chain) { return chain.empty(); }),
                      _DelayActions.end());
}

void TriggerActionsRenderer::Reset() {
  _DelayActions.clear();
  pendingActions_ = 0;
  passCutLogged_ = false;
  pendingCutLogged_ = false;
  ++resets_;
}

}  // namespace freerun
