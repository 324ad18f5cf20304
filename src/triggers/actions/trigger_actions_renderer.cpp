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

TriggerActionsRenderer::TriggerActionsRenderer(ScriptWork& work, const trigger_limits::PlayBounds& bounds)
    : work_(work), pendingRoom_(bounds.zonePendingActions, bounds.pendingActions) {}

void TriggerActionsRenderer::SetZones(std::size_t zones) {
  zones_.assign(zones, ZoneChains{});
  listed_.clear();
  listed_.reserve(zones);
}

std::size_t TriggerActionsRenderer::TableBytes() const {
  return zones_.capacity() * sizeof(ZoneChains) + listed_.capacity() * sizeof(ZoneChains*);
}

TriggerActionsRenderer::ZoneChains& TriggerActionsRenderer::ChainsOf(TriggerRunner& zone) {
  ZoneChains& chains = zones_[zone.Index()];
  chains.runner = &zone;
  return chains;
}

bool TriggerActionsRenderer::Reserve(const TriggerRunner& zone, int actions) {
  if (!pendingRoom_.Reserve(actions)) return false;
  zones_[zone.Index()].need = pendingRoom_.Own(actions);
  return true;
}

void TriggerActionsRenderer::AddActions(const TriggerActionList& actions) {
  // Its place among the runs under way (ChooseUnderWay) while it activates its actions.
  running_.push_back({&actions});
  const std::size_t run = running_.size() - 1;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    running_[run].position = i;
    running_[run].nestingWaits = false;
    // An action whose zone's work does not cover it now runs, with the rest, at the zone's next chance.
    bool isRunNext = true;
    const bool ran = actions[i]->Run(isRunNext);
    if (ran && isRunNext) continue;
    // One that did not run, that the zone's work cut midway or one of whose Activate children waits would
    // have run within the check, and so the rest keeps the check's event; one that reports itself
    // unfinished leaves the check.
    TriggerRunner& zone = actions[i]->Zone();
    const bool withinCheck = !ran || work_.Refused(zone) || running_[run].nestingWaits;
    CopyActionToDelay(actions, i, ran, withinCheck ? zone.Script().HoldEvent() : nullptr);
    break;
  }
  running_.pop_back();
}

bool TriggerActionsRenderer::ChooseUnderWay(const TriggerActionList& actions) const {
  return std::any_of(running_.begin(), running_.end(), [&actions](const RunUnderWay& run) {
    return run.actions == &actions && dynamic_cast<const TA_Choose*>(actions[run.position].get()) != nullptr;
  });
}

void TriggerActionsRenderer::NestingWaits() {
  if (!running_.empty()) running_.back().nestingWaits = true;
}

void TriggerActionsRenderer::ResumeChecksOf(TriggerRunner& zone) {
  Chain chain{{}, &ChainsOf(zone), 0, nullptr};
  chain.actions.push_back(std::make_unique<ResumeChecks>(zone));
  // Within the zone's own room: a zone keeps at most one such step.
  Hold(*chain.zone, 1);
  Keep(std::move(chain));
}

void TriggerActionsRenderer::FireLater(TriggerRunner& zone, int loop) {
  TriggerActionList later;
  later.push_back(std::make_unique<FireAgain>(zone, loop));
  CopyActionToDelay(later, 0, false, zone.Script().HoldEvent());
}

void TriggerActionsRenderer::CopyActionToDelay(const TriggerActionList& actions, std::size_t from, bool ran,
                                               std::unique_ptr<HeldEvent> event) {
  TriggerRunner& zone = actions[from]->Zone();
  ZoneChains& chains = ChainsOf(zone);
  // What the rest holds, counted only as far as the room left (the list may be far longer).
  const int room = pendingRoom_.Room(chains.pending, chains.need);
  int held = 0;
  for (std::size_t i = from; i < actions.size() && held <= room; ++i) held += actions[i]->ActionCount();
  if (held > room) {
    // A rest that passes the zone's share by itself is told as the zone's.
    const bool own = chains.pending + held > pendingRoom_.Share();
    if (zone.FirstCut(ScriptCut::Pending, own ? BoundOf::Zone : BoundOf::Level)) {
      const int used = own ? pendingRoom_.Share() : chains.pending;
      zone.Log()->Error(zone.Label() + ": " + pendingRoom_.FullLine(used, "trigger actions waiting for later steps") +
                        "; the unfinished rest of this loop, and of each of its loops fired while they would, is "
                        "dropped");
    }
    // As a copy would have left it: the loop's own action starts afresh at the next firing (one that did not
    // run is fresh already).
    if (ran) actions[from]->Restart();
    return;
  }
  // A rest left by a refusal waits in the pass, where the zone's turns serve it.
  if (work_.Refused(zone)) work_.WaitsInPass(zone);
  Chain chain{{}, &chains, 0, std::move(event)};
  chain.actions.reserve(actions.size() - from);
  // The unfinished action is copied last: its copy takes over its progress and the loop's own action starts
  // afresh.
  for (std::size_t i = actions.size(); i-- > from;) chain.actions.push_back(actions[i]->Copy());
  Hold(chains, held);
  Keep(std::move(chain));
}

void TriggerActionsRenderer::Keep(Chain chain) {
  // Kept now, it has not waited for a pass.
  chain.steppedIn = passes_;
  _DelayActions.push_back(std::move(chain));
  if (inTurns_) List(_DelayActions.size() - 1);
}

void TriggerActionsRenderer::List(std::size_t index) {
  ZoneChains& chains = *_DelayActions[index].zone;
  chains.chains.push_back(index);
  if (chains.listed) return;
  chains.listed = true;
  listed_.push_back(&chains);
  work_.Queue(*chains.runner);
}

void TriggerActionsRenderer::Render() {
  // A pass that no end of a step finished is finished first.
  if (open_) FinishPass();
  const std::uint64_t resets = resets_;
  const std::uint64_t pass = ++passes_;
  const std::uint64_t lastStep = stepPass_;
  stepPass_ = pass;
  if (!work_.BeginPass()) {
    RenderInOrder(pass, resets);
    if (resets != resets_) return;
    work_.EndPass();
    EndPass(pass);
    if (!work_.TotalWaitedFor()) return;
    // The pass's part of the step ran out: the chains it left waiting, now first, go on in turns at the end
    // of the step with what the step leaves (FinishStep), as those of a pass of turns do.
    for (std::size_t i = 0; i < _DelayActions.size() && _DelayActions[i].steppedIn < pass; ++i) List(i);
    open_ = !listed_.empty();
    return;
  }
  // Each zone's chains in their order, those the last step left waiting first; chains fired during the
  // pass join their zone's.
  inTurns_ = true;
  const std::size_t count = _DelayActions.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (_DelayActions[i].steppedIn < lastStep) List(i);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (_DelayActions[i].steppedIn >= lastStep) List(i);
  }
  ServeTurns(pass, resets);
  if (resets != resets_) return;
  work_.EndPass();
  // Left open for the end of the step: the chains its turns did not reach may go on then, not those kept
  // meanwhile.
  inTurns_ = false;
  open_ = true;
}

void TriggerActionsRenderer::FinishStep() {
  if (!open_) return;
  const std::uint64_t resets = resets_;
  if (work_.BeginPass(true)) {
    inTurns_ = true;
    for (ZoneChains* chains : listed_) {
      if (chains->stepped < chains->chains.size()) work_.Queue(*chains->runner);
    }
    ServeTurns(++passes_, resets);
    if (resets != resets_) return;
    work_.EndPass();
    inTurns_ = false;
  }
  FinishPass();
}

void TriggerActionsRenderer::FinishPass() {
  for (ZoneChains* chains : listed_) {
    chains->chains.clear();
    chains->stepped = 0;
    chains->listed = false;
  }
  listed_.clear();
  inTurns_ = false;
  open_ = false;
  // The next pass of turns lists the chains this step left waiting first: they stay where they are.
  _DelayActions.erase(std::remove_if(_DelayActions.begin(), _DelayActions.end(),
                                     [](const Chain& chain) { return chain.actions.empty(); }),
                      _DelayActions.end());
}

void TriggerActionsRenderer::RenderInOrder(std::uint64_t pass, std::uint64_t resets) {
  // The count is read anew before each visit: a chain fired during the pass steps in it too.
  for (std::size_t i = 0; i < _DelayActions.size(); ++i) {
    // A zone whose work ran out leaves its chain as it is (a chain in the list is never empty before its
    // visit).
    if (work_.Refused(_DelayActions[i].actions.back()->Zone())) continue;
    if (StepChain(i, pass, resets) == Stepped::Reset) return;
  }
}

void TriggerActionsRenderer::ServeTurns(std::uint64_t pass, std::uint64_t resets) {
  while (TriggerRunner* zone = work_.NextTurn()) {
    ZoneChains& chains = ChainsOf(*zone);
    for (; chains.stepped < chains.chains.size(); ++chains.stepped) {
      const Stepped stepped = StepChain(chains.chains[chains.stepped], pass, resets);
      if (stepped == Stepped::Reset) return;
      if (stepped == Stepped::Waits) break;
    }
    work_.EndTurn();
  }
}

TriggerActionsRenderer::Stepped TriggerActionsRenderer::StepChain(std::size_t index, std::uint64_t pass,
                                                                std::uint64_t resets) {
  // Taken out while it runs: actions may fire loops that add chains (which moves the list) or reset the
  // runner, and the chain being run must outlive the action running.
  Chain chain = std::move(_DelayActions[index]);
  TriggerRunner& zone = chain.actions.back()->Zone();
  std::optional<TriggerScript::HeldEventScope> held;
  Stepped stepped = Stepped::Done;
  if (chain.event) {
    held.emplace(zone.Script(), *chain.event, chain.actions.back()->Cost().textBytes);
    if (!held->Entered()) stepped = Stepped::Waits;
  }
  while (stepped == Stepped::Done && !chain.actions.empty()) {
    TriggerAction& action = *chain.actions.back();
    bool isRunNext = false;
    const bool ran = action.Run(isRunNext);
    if (resets != resets_) {
      if (held) held->Abandon();
      return Stepped::Reset;
    }
    if (!ran) {
      stepped = Stepped::Waits;
      break;
    }
    chain.steppedIn = pass;
    if (!isRunNext) {
      // Unfinished for this step, or cut midway by its zone's work: then it goes on at the zone's next turn.
      if (work_.Refused(zone)) {
        stepped = Stepped::Waits;
      } else if (held) {
        // It reported itself unfinished: from here on the chain runs outside its check.
        held.reset();
        chain.event.reset();
      }
      break;
    }
    Hold(*chain.zone, -action.ActionCount());
    chain.actions.pop_back();
  }
  held.reset();
  _DelayActions[index] = std::move(chain);
  return stepped;
}

void TriggerActionsRenderer::EndPass(std::uint64_t pass) {
  const auto waited = [pass](const Chain& chain) { return !chain.actions.empty() && chain.steppedIn < pass; };
  if (std::none_of(_DelayActions.begin(), _DelayActions.end(), waited)) {
    _DelayActions.erase(std::remove_if(_DelayActions.begin(), _DelayActions.end(),
                                       [](const Chain& chain) { return chain.actions.empty(); }),
                        _DelayActions.end());
    return;
  }
  // The chains the pass left waiting first, then those it stepped, each group in its order; a chain moved
  // into place is empty, so each goes once.
  ordered_.clear();
  ordered_.reserve(_DelayActions.size());
  for (Chain& chain : _DelayActions) {
    if (waited(chain)) ordered_.push_back(std::move(chain));
  }
  for (Chain& chain : _DelayActions) {
    if (!chain.actions.empty()) ordered_.push_back(std::move(chain));
  }
  _DelayActions.swap(ordered_);
}

void TriggerActionsRenderer::Reset() {
  _DelayActions.clear();
  ordered_.clear();
  for (ZoneChains& chains : zones_) {
    chains.pending = 0;
    chains.chains.clear();
    chains.stepped = 0;
    chains.listed = false;
  }
  listed_.clear();
  inTurns_ = false;
  open_ = false;
  pendingActions_ = 0;
  pendingRoom_.Clear();
  work_.Reset();
  ++resets_;
}

void TriggerActionsRenderer::Hold(ZoneChains& zone, int actions) {
  pendingRoom_.Change(zone.pending, actions, zone.need);
  zone.pending += actions;
  pendingActions_ += actions;
}

int TriggerActionsRenderer::PendingActions(const TriggerRunner& zone) const { return zones_[zone.Index()].pending; }

}  // namespace freerun
