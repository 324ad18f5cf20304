#include "triggers/actions/trigger_actions_renderer.h"

#include <algorithm>

namespace freerun {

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
  Chain chain;
  chain.reserve(actions.size() - from);
  // The unfinished action is copied last: its copy takes over its progress and the loop's own action starts
  // afresh.
  for (std::size_t i = actions.size(); i-- > from;) chain.push_back(actions[i]->Copy());
  _DelayActions.push_back(std::move(chain));
}

void TriggerActionsRenderer::Render() {
  const std::uint64_t resets = resets_;
  const std::size_t pending = _DelayActions.size();
  for (std::size_t i = 0; i < pending; ++i) {
    // Taken out while it runs: actions may fire loops that add chains (which moves the list) or reset the
    // runner, and the chain being run must outlive the action running.
    Chain chain = std::move(_DelayActions[i]);
    while (!chain.empty()) {
      bool isRunNext = false;
      chain.back()->Activate(isRunNext);
      if (resets != resets_) return;
      if (!isRunNext) break;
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
  ++resets_;
}

}  // namespace freerun
