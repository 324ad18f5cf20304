#include "triggers/actions/trigger_actions_renderer.h"

#include <algorithm>
#include <optional>
#include <string>

#include "foundation/util/script_log.h"
#include "triggers/actions/script_actions.h"
#include "triggers/level/script_work.h"
#include "triggers/trigger_limits.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

namespace {

// The pending step of a zone whose checks wait: it goes on with them (TriggerScript::ResumeChecks) in each
// step until none is left. Its work is that of the checks.
class ResumeChecks final : public TriggerAction {
 public:
  explicit ResumeChecks(TriggerRunner& zone) : TriggerAction(zone) {}
  std::unique_ptr<TriggerAction> Copy() override { return std::make_unique<ResumeChecks>(Zone()); }
  WorkCost Cost() const override { return {}; }
  void Activate(bool& isRunNext, ValueReads&) override {
    isRunNext = Zone().Script().ResumeChecks();
    if (isRunNext) Zone().ChecksResumed();
  }
};

// A loop entered again from inside one of its own Choose actions: it runs its actions once they have
// returned (TriggerRunner::FireAgain), under the event of the check that fired it, which its chain keeps.
class FireAgain final : public TriggerAction {
 public:
  FireAgain(TriggerRunner& zone, int loop) : TriggerAction(zone), loop_(loop) {}
  std::unique_ptr<TriggerAction> Copy() override { return std::make_unique<FireAgain>(Zone(), loop_); }
  WorkCost Cost() const override { return {}; }
  void Activate(bool& isRunNext, ValueReads&) override {
    Zone().FireAgain(loop_);
    isRunNext = true;
  }

 private:
  int loop_;
};

}  // namespace

void TriggerActionsRenderer::AddActions(const TriggerActionList& actions) {
  // Its place among the runs under way (ChooseUnderWay) while it activates its actions.
  running_.emplace_back(&actions, 0);
  const std::size_t run = running_.size() - 1;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    running_[run].second = i;
    // An action whose zone's work of this step does not cover it runs, with the rest, in the next step.
    bool isRunNext = true;
    const bool ran = actions[i]->Run(isRunNext);
    if (ran && isRunNext) continue;
    // One that did not run, or that the zone's work cut midway, would have run within the check, and so
    // the rest keeps the check's event; one that reports itself unfinished leaves the check.
    TriggerRunner& zone = actions[i]->Zone();
    const bool withinCheck = !ran || work_.Refused(zone);
    CopyActionToDelay(actions, i, ran, withinCheck ? zone.Script().HoldEvent() : nullptr);
    break;
  }
  running_.pop_back();
}

bool TriggerActionsRenderer::ChooseUnderWay(const TriggerActionList& actions) const {
  return std::any_of(running_.begin(), running_.end(), [&actions](const auto& run) {
    return run.first == &actions && dynamic_cast<const TA_Choose*>(actions[run.second].get()) != nullptr;
  });
}

void TriggerActionsRenderer::ResumeChecksOf(TriggerRunner& zone) {
  Chain chain{{}, &zones_[&zone], 0, nullptr};
  chain.actions.push_back(std::make_unique<ResumeChecks>(zone));
  Hold(*chain.zone, 1);
  _DelayActions.push_back(std::move(chain));
}

void TriggerActionsRenderer::FireLater(TriggerRunner& zone, int loop) {
  TriggerActionList later;
  later.push_back(std::make_unique<FireAgain>(zone, loop));
  CopyActionToDelay(later, 0, false, zone.Script().HoldEvent());
}

void TriggerActionsRenderer::CopyActionToDelay(const TriggerActionList& actions, std::size_t from, bool ran,
                                               std::unique_ptr<HeldEvent> event) {
  TriggerRunner& zone = actions[from]->Zone();
  ZoneChains& chains = zones_[&zone];
  // What the rest holds, counted only as far as the room left (the list may be far longer).
  const int room = pendingRoom_.Room(chains.pending);
  int held = 0;
  for (std::size_t i = from; i < actions.size() && held <= room; ++i) held += actions[i]->ActionCount();
  if (held > room) {
    if (zone.FirstCut(ScriptCut::Pending)) {
      // A rest that passes the zone's share by itself is told as the zone's.
      const int used = chains.pending + held > pendingRoom_.Share() ? pendingRoom_.Share() : chains.pending;
      zone.Log()->Error(zone.Label() + ": " + pendingRoom_.FullLine(used, "trigger actions waiting for later steps") +
                        "; the unfinished rest of this loop, and of each of its loops fired while they would, is "
                        "dropped");
    }
    // As a copy would have left it: the loop's own action starts afresh at the next firing (one that did not
    // run is fresh already).
    if (ran) actions[from]->Restart();
    return;
  }
  Chain chain{{}, &chains, 0, std::move(event)};
  chain.actions.reserve(actions.size() - from);
  // The unfinished action is copied last: its copy takes over its progress and the loop's own action starts
  // afresh.
  for (std::size_t i = actions.size(); i-- > from;) chain.actions.push_back(actions[i]->Copy());
  Hold(chains, held);
  _DelayActions.push_back(std::move(chain));
}

void TriggerActionsRenderer::Render() {
  const std::uint64_t resets = resets_;
  const std::uint64_t pass = ++passes_;
  bool waited = false;
  // The count is read anew before each visit: a chain fired during the pass steps in it too.
  // Every chain is visited, whatever the others spent: a zone that does little has its part of each step
  // (ScriptWork), and only its own refusal stops its chains.
  for (std::size_t i = 0; i < _DelayActions.size(); ++i) {
    // A zone whose work of this step ran out leaves its chain as it is (a chain in the list is never empty
    // before its visit).
    if (work_.Refused(_DelayActions[i].actions.back()->Zone())) {
      waited = true;
      continue;
    }
    // Taken out while it runs: actions may fire loops that add chains (which moves the list) or reset the
    // runner, and the chain being run must outlive the action running.
    Chain chain = std::move(_DelayActions[i]);
    const Visit visit = VisitChain(chain, pass, resets);
    if (visit == Visit::Reset) return;
    if (visit == Visit::Waited) waited = true;
    _DelayActions[i] = std::move(chain);
  }
  EndPass(waited);
}

TriggerActionsRenderer::Visit TriggerActionsRenderer::VisitChain(Chain& chain, std::uint64_t pass,
                                                                 std::uint64_t resets) {
  TriggerRunner& zone = chain.actions.back()->Zone();
  std::optional<TriggerScript::HeldEventScope> held;
  if (chain.event) {
    held.emplace(zone.Script(), *chain.event, chain.actions.back()->Cost().textBytes);
    if (!held->Entered()) return Visit::Waited;
  }
  while (!chain.actions.empty()) {
    TriggerAction& action = *chain.actions.back();
    bool isRunNext = false;
    const bool ran = action.Run(isRunNext);
    if (resets != resets_) {
      if (held) held->Abandon();
      return Visit::Reset;
    }
    if (!ran) return Visit::Waited;
    chain.steppedIn = pass;
    chain.zone->steppedIn = pass;
    if (!isRunNext) {
      // It reported itself unfinished (rather than being cut midway): from here on the chain runs outside
      // its check.
      if (held && !work_.Refused(zone)) {
        held.reset();
        chain.event.reset();
      }
      break;
    }
    Hold(*chain.zone, -action.ActionCount());
    chain.actions.pop_back();
  }
  return Visit::Stepped;
}

void TriggerActionsRenderer::EndPass(bool waited) {
  if (!waited) {
    _DelayActions.erase(std::remove_if(_DelayActions.begin(), _DelayActions.end(),
                                       [](const Chain& chain) { return chain.actions.empty(); }),
                        _DelayActions.end());
    return;
  }
  // First the chains of the zones that did no work in this pass, then the chains the pass left waiting,
  // then those it stepped; a chain moved into place is empty, so each goes once.
  const std::uint64_t pass = passes_;
  ordered_.clear();
  ordered_.reserve(_DelayActions.size());
  const auto take = [this](auto belongs) {
    for (Chain& chain : _DelayActions) {
      if (!chain.actions.empty() && belongs(chain)) ordered_.push_back(std::move(chain));
    }
  };
  take([pass](const Chain& chain) { return chain.zone->steppedIn != pass; });
  take([pass](const Chain& chain) { return chain.steppedIn != pass; });
  take([](const Chain&) { return true; });
  _DelayActions.swap(ordered_);
}

void TriggerActionsRenderer::Reset() {
  _DelayActions.clear();
  ordered_.clear();
  zones_.clear();
  pendingActions_ = 0;
  pendingRoom_.Clear();
  ++resets_;
}

void TriggerActionsRenderer::Hold(ZoneChains& zone, int actions) {
  pendingRoom_.Change(zone.pending, actions);
  zone.pending += actions;
  pendingActions_ += actions;
}

int TriggerActionsRenderer::PendingActions(const TriggerRunner& zone) const {
  const auto found = zones_.find(&zone);
  return found == zones_.end() ? 0 : found->second.pending;
}

}  // namespace freerun
