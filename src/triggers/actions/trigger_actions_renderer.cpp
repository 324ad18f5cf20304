#include "triggers/actions/trigger_actions_renderer.h"

#include <algorithm>
#include <string>

#include "foundation/util/script_log.h"
#include "level/build/elements.h"
#include "level/build/object_runner.h"
#include "triggers/actions/script_actions.h"
#include "triggers/level/script_work.h"
#include "triggers/level/trigger_level.h"
#include "triggers/script/trigger_loop.h"
#include "triggers/trigger_limits.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

namespace {

// The pending step of a zone whose checks wait: it goes on with them (TriggerScript::ResumeChecks) in each
// step until none is left, each check's fired loops running before the next check. Its work is that of the
// checks.
class ResumeChecks final : public TriggerAction {
 public:
  explicit ResumeChecks(TriggerRunner& zone) : TriggerAction(zone) {}
  std::unique_ptr<TriggerAction> Copy() override { return std::make_unique<ResumeChecks>(Zone()); }
  WorkCost Cost() const override { return {}; }
  void Activate(bool& isRunNext, ValueReads&) override {
    switch (Zone().Script().ResumeChecks()) {
      case TriggerScript::Resumed::Done:
        isRunNext = true;
        Zone().ChecksResumed();
        return;
      case TriggerScript::Resumed::Cut:
        isRunNext = false;
        return;
      case TriggerScript::Resumed::Fired:
        isRunNext = false;
        Zone().Level().Runner().ActivateAgainOnReturn();
        return;
    }
  }
};

}  // namespace

TriggerActionsRenderer::TriggerActionsRenderer(ScriptWork& work, const trigger_limits::PlayBounds& bounds)
    : work_(work), pendingRoom_(bounds.zonePendingActions, bounds.pendingActions) {}

TriggerActionsRenderer::~TriggerActionsRenderer() = default;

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

// --- The stack of walks ---------------------------------------------------------------------------------

TriggerActionsRenderer::Frame& TriggerActionsRenderer::Push(Frame::Kind kind, TriggerRunner& zone) {
  if (depth_ == slots_.size()) slots_.push_back(std::make_unique<Slot>());
  // Work another zone's walk set off, and what it sets off in turn.
  const Frame* below = depth_ > 0 ? &slots_[depth_ - 1]->frame : nullptr;
  const bool setOff = below && (below->setOff || below->zone != &zone);
  Frame& frame = slots_[depth_++]->frame;
  frame.kind = kind;
  frame.zone = &zone;
  frame.held = 0;
  frame.setOff = setOff;
  frame.own = nullptr;
  frame.position = 0;
  frame.copies.clear();
  frame.again = false;
  frame.stopped = false;
  frame.loops.clear();
  frame.nextLoop = 0;
  frame.figure = nullptr;
  frame.live = false;
  frame.event.reset();
  frame.walkFigure = nullptr;
  frame.block = nullptr;
  frame.next = 0;
  return frame;
}

void TriggerActionsRenderer::RunFired(TriggerRunner& zone, const std::vector<TriggerLoop*>& fired,
                                      TriggerFigure* figure) {
  Frame& check = Push(Frame::Kind::Check, zone);
  check.loops.assign(fired.begin(), fired.end());
  check.figure = figure;
  check.live = true;
  paused_ = true;
  if (!driving_) Drive();
}

void TriggerActionsRenderer::Walk(TriggerRunner& acting, std::string_view id, ModelHuman* figure,
                                  const ObjectRunner* object, const Elements* block) {
  Frame& walk = Push(Frame::Kind::Walk, acting);
  walk.activate.ActionID.assign(id);
  walk.walkFigure = figure;
  walk.objects.Start(object);
  walk.block = block;
  walk.checking = false;
  paused_ = true;
  if (!driving_) Drive();
}

void TriggerActionsRenderer::Drive() {
  driving_ = true;
  const std::uint64_t resets = resets_;
  while (resets == resets_) {
    if (depth_ == 0) {
      // The stack has run down: the chain being stepped goes on with its next frames.
      if (!stepping_ || steppingStop_ || stepping_->count == 0) break;
      if (PullFrames(*stepping_)) continue;
      steppingStop_ = true;
      steppingCut_ = true;
      break;
    }
    const std::size_t top = depth_ - 1;
    switch (slots_[top]->frame.kind) {
      case Frame::Kind::List:
        StepList(top);
        break;
      case Frame::Kind::Check:
        StepCheck(top);
        break;
      case Frame::Kind::Walk:
        StepWalk(top);
        break;
    }
  }
  driving_ = false;
}

void TriggerActionsRenderer::StepList(std::size_t at) {
  Frame& list = slots_[at]->frame;
  if (Exhausted(list)) return Pop();
  if (list.stopped) return StopList(at);
  TriggerAction& action = list.own ? *(*list.own)[list.position] : *list.copies.back();
  list.again = false;
  paused_ = false;
  again_ = false;
  const std::uint64_t resets = resets_;
  bool isRunNext = true;
  work_.WorkSetOff(list.setOff);
  const bool ran = action.Run(isRunNext);
  work_.WorkSetOff(false);
  if (resets != resets_) return;
  // Refused: nothing was done, so nothing was handed to frames above.
  if (!ran) return Cut();
  if (stepping_) stepping_->steppedIn = pass_;
  TriggerRunner& zone = *list.zone;
  if (isRunNext) {
    // Done; what it handed to frames above runs before the next action.
    if (list.own) {
      ++list.position;
    } else {
      const int count = action.ActionCount();
      list.held -= count;
      Hold(ChainsOf(zone), -count);
      list.copies.pop_back();
    }
    return;
  }
  // It handed work to frames above it and goes on once they have returned (or its zone's work was cut
  // while they were being handed, and it goes on where it stopped).
  if (paused_ && (again_ || work_.Refused(zone))) {
    list.again = true;
    if (list.own && dynamic_cast<const TA_Choose*>(&action)) chooseWaits_.push_back(at);
    return;
  }
  // Cut midway: the rest waits with the zone's work.
  if (work_.Refused(zone)) return Cut();
  StopList(at);
}

void TriggerActionsRenderer::StopList(std::size_t at) {
  Frame& list = slots_[at]->frame;
  if (list.own) {
    // The rest as copies at once, the unfinished action's progress handed to its copy: the loop may fire again
    // before the frame is on top.
    CopyActionToDelay(*list.own, list.position);
    list.position = list.own->size();
    return;
  }
  if (at + 1 != depth_) {
    list.stopped = true;
    return;
  }
  list.stopped = false;
  // The rest of the chain being stepped, under checks whose work is done: the chain keeps its place, and
  // from here on it runs outside those checks.
  bool base = stepping_ && stepping_->count == 0;
  for (std::size_t i = 0; base && i < at; ++i) {
    const Frame& below = slots_[i]->frame;
    base = below.kind == Frame::Kind::Check && !below.live && below.nextLoop >= below.loops.size();
  }
  if (base) {
    for (std::size_t i = at; i-- > 0;) {
      Slot& slot = *slots_[i];
      slot.scope.reset();
      if (slot.frame.held) Hold(ChainsOf(*slot.frame.zone), -slot.frame.held);
      slot.frame.held = 0;
    }
    PutOnTop(*stepping_, list);
    steppingStop_ = true;
    steppingCut_ = false;
    depth_ = 0;
    return;
  }
  // Elsewhere in a chain's frames: the rest is a chain of its own, which already took its step in this pass.
  Chain chain;
  chain.zone = &ChainsOf(*list.zone);
  PutOnTop(chain, list);
  chain.madeIn = passes_;
  if (stepping_) chain.came = stepping_->came;
  --depth_;
  Keep(std::move(chain));
}

void TriggerActionsRenderer::StepCheck(std::size_t at) {
  Frame& check = slots_[at]->frame;
  if (check.nextLoop >= check.loops.size()) return Pop();
  TriggerLoop& loop = *check.loops[check.nextLoop++];
  TriggerRunner& zone = *check.zone;
  if (check.held > 0) {
    --check.held;
    Hold(ChainsOf(zone), -1);
  }
  const TriggerActionList& actions = zone.LoopActions(loop.Index());
  // A Choose of the list is being activated: running the list now would start that Choose over from inside
  // its own activation and lose its place.
  if (ChooseUnderWay(actions)) return FireLater(zone, loop);
  Push(Frame::Kind::List, zone).own = &actions;
}

void TriggerActionsRenderer::StepWalk(std::size_t at) {
  Frame& walk = slots_[at]->frame;
  TriggerRunner& acting = *walk.zone;
  // A check of the acting zone (the event reaching it, or reaching back to it) empties its $Model as it
  // ends: the zones after it get no figure.
  if (walk.checking && acting.Script().ChecksEnded() != walk.checksEnded) walk.walkFigure = nullptr;
  walk.checking = false;
  while (true) {
    if (walk.block && walk.next < walk.block->Triggers.size()) {
      auto* zone = dynamic_cast<TriggerRunner*>(walk.block->Triggers[walk.next]);
      if (!zone) {
        ++walk.next;
        continue;
      }
      work_.WorkSetOff(walk.setOff);
      const bool paid = acting.Level().SpendActivateChecks(acting, *zone);
      work_.WorkSetOff(false);
      if (!paid) return Cut();
      ++walk.next;
      walk.checksEnded = acting.Script().ChecksEnded();
      walk.checking = true;
      // What the check fires runs on frames above this one before the walk goes on.
      zone->CheckEvent(walk.activate, walk.walkFigure);
      return;
    }
    walk.block = nullptr;
    if (walk.objects.AtEnd()) return Pop();
    // Each object walked is a read, with or without zones.
    ValueReads reads(acting);
    work_.WorkSetOff(walk.setOff);
    const bool paid = reads.Spend(1);
    work_.WorkSetOff(false);
    if (!paid) return Cut();
    walk.block = &walk.objects.Next()->Element();
    walk.next = 0;
  }
}

void TriggerActionsRenderer::Pop() {
  Slot& slot = *slots_[depth_ - 1];
  Frame& frame = slot.frame;
  if (frame.held) Hold(ChainsOf(*frame.zone), -frame.held);
  frame.held = 0;
  frame.copies.clear();
  --depth_;
  if (frame.kind != Frame::Kind::Check) return;
  if (frame.live) {
    frame.live = false;
    frame.zone->Script().EndFired(frame.figure);
    return;
  }
  slot.scope.reset();
}

bool TriggerActionsRenderer::ChooseUnderWay(const TriggerActionList& actions) {
  // The frames that wait on a Choose of the loop's own actions, the innermost last: frames leave the stack
  // from the top, so those that no longer wait are the last ones.
  const auto waits = [this](std::size_t at) {
    if (at >= depth_) return false;
    const Frame& frame = slots_[at]->frame;
    return frame.kind == Frame::Kind::List && frame.own && frame.again && frame.position < frame.own->size() &&
           dynamic_cast<const TA_Choose*>((*frame.own)[frame.position].get());
  };
  while (!chooseWaits_.empty() && !waits(chooseWaits_.back())) chooseWaits_.pop_back();
  return std::any_of(chooseWaits_.begin(), chooseWaits_.end(),
                     [&](std::size_t at) { return waits(at) && slots_[at]->frame.own == &actions; });
}

void TriggerActionsRenderer::Take(Frame& to, Frame& from) {
  // Only what the frame's kind uses moves: a slot keeps the room of the rest for the frames it holds later.
  to.kind = from.kind;
  to.zone = from.zone;
  to.held = from.held;
  to.setOff = from.setOff;
  to.own = from.own;
  to.position = from.position;
  to.again = from.again;
  to.stopped = from.stopped;
  to.nextLoop = from.nextLoop;
  to.figure = from.figure;
  to.live = from.live;
  to.walkFigure = from.walkFigure;
  to.block = from.block;
  to.next = from.next;
  to.checking = from.checking;
  to.checksEnded = from.checksEnded;
  switch (from.kind) {
    case Frame::Kind::List:
      to.copies = std::move(from.copies);
      from.copies.clear();
      break;
    case Frame::Kind::Check:
      to.loops.swap(from.loops);
      from.loops.clear();
      to.event = std::move(from.event);
      break;
    case Frame::Kind::Walk:
      to.activate.ActionID.swap(from.activate.ActionID);
      to.objects = std::move(from.objects);
      break;
  }
}

bool TriggerActionsRenderer::Exhausted(const Frame& frame) {
  return frame.own ? frame.position >= frame.own->size() : frame.copies.empty();
}

int TriggerActionsRenderer::HoldOf(const Frame& frame) {
  switch (frame.kind) {
    case Frame::Kind::List: {
      int held = 0;
      if (frame.own) {
        for (std::size_t i = frame.position; i < frame.own->size(); ++i) held += (*frame.own)[i]->ActionCount();
      } else {
        for (const auto& action : frame.copies) held += action->ActionCount();
      }
      return held;
    }
    case Frame::Kind::Check:
      return static_cast<int>(frame.loops.size() - std::min(frame.nextLoop, frame.loops.size()));
    case Frame::Kind::Walk:
      return 1;
  }
  return 0;
}

void TriggerActionsRenderer::Drop(std::size_t from) {
  // As a copy would have left each of the loops' own actions: it starts afresh at the next firing.
  for (std::size_t i = depth_; i-- > from;) {
    Slot& slot = *slots_[i];
    Frame& frame = slot.frame;
    if (frame.kind == Frame::Kind::List && frame.own && frame.position < frame.own->size()) {
      (*frame.own)[frame.position]->Restart();
    }
    if (frame.held) Hold(ChainsOf(*frame.zone), -frame.held);
    frame.held = 0;
    frame.copies.clear();
    if (frame.kind == Frame::Kind::Check && frame.live) {
      frame.live = false;
      frame.zone->Script().EndFired(frame.figure);
    }
    slot.scope.reset();
  }
  depth_ = from;
}

void TriggerActionsRenderer::Cut() {
  const TriggerRunner* zone = slots_[depth_ - 1]->frame.zone;
  std::size_t begin = depth_ - 1;
  while (begin > 0 && slots_[begin - 1]->frame.zone == zone) --begin;
  Save(begin, true);
}

void TriggerActionsRenderer::Save(std::size_t begin, bool cut) {
  TriggerRunner& zone = *slots_[begin]->frame.zone;
  ZoneChains& chains = ChainsOf(zone);
  const bool whole = stepping_ && begin == 0;
  // What each frame is to hold, counted once (a list of the loop's own actions counts its rest).
  holds_.resize(depth_);
  int more = 0;
  for (std::size_t i = begin; i < depth_; ++i) {
    const Frame& frame = slots_[i]->frame;
    holds_[i] = HoldOf(frame);
    more += holds_[i] - frame.held;
  }
  if (more > 0 && !Fits(zone, more)) {
    // As far as the room holds, from the bottom up: the deepest walks are dropped, as if they had returned.
    const int room = pendingRoom_.Room(chains.pending, chains.need);
    std::size_t keep = begin;
    for (int kept = 0; keep < depth_; ++keep) {
      const int add = holds_[keep] - slots_[keep]->frame.held;
      if (kept + add > room) break;
      kept += add;
    }
    // A check whose loops have all started keeps nothing once the work above it is dropped.
    while (keep > begin && holds_[keep - 1] == 0) --keep;
    Drop(keep);
    if (keep == begin) {
      // The frames of the chain being stepped not yet on the stack wait for the zone's next chance.
      if (whole) {
        steppingStop_ = true;
        steppingCut_ = cut;
      }
      return;
    }
  }
  // A rest left by a refusal waits in the pass, where the zone's turns serve it.
  if (cut && work_.Refused(zone)) work_.WaitsInPass(zone);
  // Innermost first: a check that is open ends as it would once its work had been handed on, and its
  // work keeps its event.
  for (std::size_t i = depth_; i-- > begin;) {
    Slot& slot = *slots_[i];
    Frame& frame = slot.frame;
    if (frame.kind == Frame::Kind::List && frame.own) {
      // The unfinished action is copied last: its copy takes over its progress and the loop's own action
      // starts afresh.
      frame.copies.reserve(frame.own->size() - std::min(frame.position, frame.own->size()));
      for (std::size_t j = frame.own->size(); j-- > frame.position;) frame.copies.push_back((*frame.own)[j]->Copy());
      frame.own = nullptr;
      frame.position = 0;
    }
    if (frame.kind == Frame::Kind::Check) {
      if (frame.live) {
        frame.event = zone.Script().HoldEvent();
        frame.live = false;
        zone.Script().EndFired(frame.figure);
      }
      slot.scope.reset();
    }
    Hold(chains, holds_[i] - frame.held);
    frame.held = holds_[i];
  }
  // Cut from the bottom of the chain being stepped, they go back on top of its frames not yet on the stack.
  Chain fresh;
  Chain& chain = whole ? *stepping_ : fresh;
  for (std::size_t i = begin; i < depth_; ++i) {
    Frame& frame = slots_[i]->frame;
    // A list whose actions are done only stood under the walk above it.
    if (frame.kind == Frame::Kind::List && Exhausted(frame)) continue;
    PutOnTop(chain, frame);
  }
  depth_ = begin;
  if (whole) {
    steppingStop_ = true;
    steppingCut_ = cut;
    return;
  }
  if (fresh.count == 0) return;
  fresh.zone = &chains;
  fresh.waits = cut;
  if (stepping_) {
    // Cut off from the chain being stepped, it takes that chain's place, before it.
    fresh.before = steppingAt_;
    fresh.came = stepping_->came;
    cutOff_ = true;
  }
  Keep(std::move(fresh));
}

void TriggerActionsRenderer::PutOnTop(Chain& chain, Frame& frame) {
  Take(chain.count == 0 ? chain.base : chain.above.emplace_back(), frame);
  ++chain.count;
}

TriggerActionsRenderer::Frame& TriggerActionsRenderer::FrameOf(Chain& chain, std::size_t at) {
  return at == 0 ? chain.base : chain.above[at - 1];
}

bool TriggerActionsRenderer::PullFrames(Chain& chain) {
  // The top frames of the chain, down to the check whose event they run under: the frames below wait in the
  // chain until these have returned, so a step that can do little moves little.
  std::size_t from = chain.count - 1;
  while (from > 0 && FrameOf(chain, from).kind != Frame::Kind::Check) --from;
  const std::size_t bottom = depth_;
  for (std::size_t at = from; at < chain.count; ++at) {
    if (depth_ == slots_.size()) slots_.push_back(std::make_unique<Slot>());
    Take(slots_[depth_++]->frame, FrameOf(chain, at));
  }
  const std::size_t pulled = chain.count - from;
  chain.count = from;
  chain.above.resize(from > 0 ? from - 1 : 0);
  Slot& slot = *slots_[bottom];
  if (slot.frame.kind != Frame::Kind::Check) return true;
  // Its event, entered.
  std::size_t nextText = 0;
  if (pulled > 1) {
    const Frame& up = slots_[bottom + 1]->frame;
    if (up.kind == Frame::Kind::List && !up.copies.empty()) nextText = up.copies.back()->Cost().textBytes;
  }
  slot.scope.emplace(slot.frame.zone->Script(), *slot.frame.event, nextText);
  if (slot.scope->Entered()) return true;
  // Its zone cannot pay for it now: the frames go back as they were, and the chain waits.
  slot.scope.reset();
  for (std::size_t at = bottom; at < depth_; ++at) PutOnTop(chain, slots_[at]->frame);
  depth_ = bottom;
  return false;
}

void TriggerActionsRenderer::Unwind() {
  chooseWaits_.clear();
  for (std::size_t i = depth_; i-- > 0;) {
    Slot& slot = *slots_[i];
    if (slot.scope) {
      slot.scope->Abandon();
      slot.scope.reset();
    }
    Frame& frame = slot.frame;
    if (frame.kind == Frame::Kind::Check && frame.live) frame.zone->Script().AbandonCheck();
    frame.live = false;
    frame.held = 0;
    // The frames' actions are left to the next Push: one of them may be activating now.
  }
  depth_ = 0;
}

void TriggerActionsRenderer::FireLater(TriggerRunner& zone, TriggerLoop& loop) {
  if (!Fits(zone, 1)) return;
  Chain chain;
  chain.zone = &ChainsOf(zone);
  Frame& check = chain.base;
  check.kind = Frame::Kind::Check;
  check.zone = &zone;
  check.loops.push_back(&loop);
  check.event = zone.Script().HoldEvent();
  check.held = 1;
  chain.count = 1;
  Hold(*chain.zone, 1);
  Keep(std::move(chain));
}

void TriggerActionsRenderer::ResumeChecksOf(TriggerRunner& zone) {
  Chain chain;
  chain.zone = &ChainsOf(zone);
  chain.base.zone = &zone;
  chain.base.copies.push_back(std::make_unique<ResumeChecks>(zone));
  chain.count = 1;
  // Within the zone's own room: a zone keeps at most one such step.
  chain.base.held = 1;
  Hold(*chain.zone, 1);
  Keep(std::move(chain));
}

// --- Pending chains -------------------------------------------------------------------------------------

bool TriggerActionsRenderer::Fits(TriggerRunner& zone, int held) {
  ZoneChains& chains = ChainsOf(zone);
  if (held <= pendingRoom_.Room(chains.pending, chains.need)) return true;
  // A rest that passes the zone's share by itself is told as the zone's.
  const bool own = chains.pending + held > pendingRoom_.Share();
  if (zone.FirstCut(ScriptCut::Pending, own ? BoundOf::Zone : BoundOf::Level)) {
    const int used = own ? pendingRoom_.Share() : chains.pending;
    zone.Log()->Error(zone.Label() + ": " + pendingRoom_.FullLine(used, "trigger actions waiting for later steps") +
                      "; the unfinished rest of this loop, and of each of its loops fired while they would, is "
                      "dropped");
  }
  return false;
}

void TriggerActionsRenderer::CopyActionToDelay(const TriggerActionList& actions, std::size_t from) {
  TriggerRunner& zone = actions[from]->Zone();
  ZoneChains& chains = ChainsOf(zone);
  // What the rest holds, counted only as far as the room left (the list may be far longer).
  const int room = pendingRoom_.Room(chains.pending, chains.need);
  int held = 0;
  for (std::size_t i = from; i < actions.size() && held <= room; ++i) held += actions[i]->ActionCount();
  if (!Fits(zone, held)) {
    // As a copy would have left it: the loop's own action starts afresh at the next firing.
    actions[from]->Restart();
    return;
  }
  Chain chain;
  chain.zone = &chains;
  Frame list;
  list.zone = &zone;
  list.copies.reserve(actions.size() - from);
  // The unfinished action is copied last: its copy takes over its progress and the loop's own action starts
  // afresh.
  for (std::size_t i = actions.size(); i-- > from;) list.copies.push_back(actions[i]->Copy());
  list.held = held;
  PutOnTop(chain, list);
  Hold(chains, held);
  Keep(std::move(chain));
}

void TriggerActionsRenderer::Keep(Chain chain) {
  // Kept now, it has not waited for a pass; the rest of work under way came when that work came (its maker
  // says so), other work now.
  chain.steppedIn = passes_;
  if (chain.came == 0) chain.came = work_.NewWork();
  ZoneChains& chains = *chain.zone;
  const bool beforeStepped = chain.before != kNowhere && stepping_ && stepping_->zone == chain.zone;
  const bool madeNow = chain.madeIn == passes_;
  _DelayActions.push_back(std::move(chain));
  // A rest that took its step in this pass takes its next one in the next.
  if (!inTurns_ || madeNow) return;
  const std::size_t index = _DelayActions.size() - 1;
  if (beforeStepped && chains.stepped < chains.chains.size()) {
    // Its zone's turns step it before the chain it was cut off from.
    chains.chains.insert(chains.chains.begin() + static_cast<std::ptrdiff_t>(chains.stepped), index);
    return;
  }
  List(index);
}

void TriggerActionsRenderer::List(std::size_t index) {
  ZoneChains& chains = *_DelayActions[index].zone;
  chains.chains.push_back(index);
  // Where the oldest of its chains came (found for every chain already, when they are listed together).
  const std::uint64_t came = _DelayActions[index].came;
  if (chains.listed || chains.listing) {
    chains.came = std::min(chains.came, came);
  } else {
    chains.came = came;
  }
  if (chains.listed) return;
  chains.listed = true;
  listed_.push_back(&chains);
  work_.Queue(*chains.runner, chains.came);
}

// --- Passes ---------------------------------------------------------------------------------------------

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
    PutInOrder();
    TakeTurnsWithinSpentZones(pass);
    if (!work_.TotalWaitedFor()) return;
    // The pass's part of the step ran out: the chains it could not finish (those it did not reach, and
    // those cut inside it) go on in turns at the end of the step with what the step leaves (FinishStep),
    // as those of a pass of turns do.
    for (std::size_t i = 0; i < _DelayActions.size(); ++i) {
      if (_DelayActions[i].waits || _DelayActions[i].steppedIn < pass) List(i);
    }
    open_ = !listed_.empty();
    return;
  }
  // Each zone's chains in their order, those the last step left waiting first; chains fired during the
  // pass join their zone's.
  inTurns_ = true;
  const std::size_t count = _DelayActions.size();
  const auto waited = [&](const Chain& chain) { return chain.waits || chain.steppedIn < lastStep; };
  // Each zone comes before the rounds, if it does, where the oldest of its chains came.
  for (std::size_t i = 0; i < count; ++i) {
    ZoneChains& chains = *_DelayActions[i].zone;
    chains.came = chains.listing ? std::min(chains.came, _DelayActions[i].came) : _DelayActions[i].came;
    chains.listing = true;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (waited(_DelayActions[i])) List(i);
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (!waited(_DelayActions[i])) List(i);
  }
  for (ZoneChains* chains : listed_) chains->listing = false;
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
      if (chains->stepped < chains->chains.size()) work_.Queue(*chains->runner, chains->came);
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
  PutInOrder();
}

void TriggerActionsRenderer::RenderInOrder(std::uint64_t pass, std::uint64_t resets) {
  // The count is read anew before each visit: a chain fired during the pass steps in it too.
  for (std::size_t i = 0; i < _DelayActions.size(); ++i) {
    Chain& chain = _DelayActions[i];
    if (chain.done || chain.madeIn == pass) continue;
    // A zone whose work ran out leaves its chain as it is.
    if (work_.Refused(*chain.zone->runner)) {
      chain.waits = true;
      continue;
    }
    if (StepChain(i, pass, resets) == Stepped::Reset) return;
  }
}

void TriggerActionsRenderer::ServeTurns(std::uint64_t pass, std::uint64_t resets) {
  while (TriggerRunner* zone = work_.NextTurn()) {
    ZoneChains& chains = ChainsOf(*zone);
    while (chains.stepped < chains.chains.size()) {
      const std::size_t index = chains.chains[chains.stepped];
      const Stepped stepped = StepChain(index, pass, resets);
      if (stepped == Stepped::Reset) return;
      if (stepped == Stepped::Waits) break;
      // Past it, unless a chain cut off from it took its place in the zone's list.
      if (chains.chains[chains.stepped] == index) ++chains.stepped;
    }
    work_.EndTurn();
  }
}

TriggerActionsRenderer::Stepped TriggerActionsRenderer::StepChain(std::size_t index, std::uint64_t pass,
                                                                std::uint64_t resets) {
  // Taken out while it runs: actions may fire loops that add chains (which moves the list) or reset the
  // runner, and the chain being run must outlive the action running.
  if (_DelayActions[index].done) return Stepped::Done;
  Chain chain = std::move(_DelayActions[index]);
  stepping_ = &chain;
  steppingAt_ = index;
  steppingStop_ = false;
  steppingCut_ = false;
  pass_ = pass;
  Drive();
  stepping_ = nullptr;
  steppingAt_ = kNowhere;
  if (resets != resets_) return Stepped::Reset;
  chain.done = chain.count == 0;
  chain.waits = !chain.done && steppingCut_;
  const bool waits = chain.waits;
  _DelayActions[index] = std::move(chain);
  return waits ? Stepped::Waits : Stepped::Done;
}

void TriggerActionsRenderer::PutInOrder() {
  const auto done = [](const Chain& chain) { return chain.done; };
  if (!cutOff_) {
    _DelayActions.erase(std::remove_if(_DelayActions.begin(), _DelayActions.end(), done), _DelayActions.end());
    return;
  }
  cutOff_ = false;
  // Each chain with the chains cut off from it before it, in the order they were cut (the deepest walk's
  // first), and theirs before each of them.
  const std::size_t count = _DelayActions.size();
  firstBefore_.assign(count, kNowhere);
  nextBefore_.assign(count, kNowhere);
  // Each place's list, last first, so that a stack gives them first first.
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t before = _DelayActions[i].before;
    if (before == kNowhere) continue;
    nextBefore_[i] = firstBefore_[before];
    firstBefore_[before] = i;
  }
  ordered_.clear();
  ordered_.reserve(count);
  for (std::size_t root = 0; root < count; ++root) {
    if (_DelayActions[root].before != kNowhere) continue;
    ordering_.clear();
    ordering_.push_back({root, false});
    while (!ordering_.empty()) {
      const std::size_t at = ordering_.back().first;
      if (!ordering_.back().second) {
        ordering_.back().second = true;
        for (std::size_t cut = firstBefore_[at]; cut != kNowhere; cut = nextBefore_[cut]) ordering_.push_back({cut, false});
        continue;
      }
      ordering_.pop_back();
      Chain& chain = _DelayActions[at];
      if (chain.done) continue;
      ordered_.push_back(std::move(chain));
      ordered_.back().before = kNowhere;
    }
  }
  _DelayActions.swap(ordered_);
  ordered_.clear();
}

void TriggerActionsRenderer::TakeTurnsWithinSpentZones(std::uint64_t pass) {
  const auto waited = [pass](const Chain& chain) { return chain.waits || chain.steppedIn < pass; };
  spent_.clear();
  for (std::size_t i = 0; i < _DelayActions.size(); ++i) {
    ZoneChains& chains = *_DelayActions[i].zone;
    if (!work_.Of(*chains.runner).shareSpent) continue;
    if (chains.chains.empty()) spent_.push_back(&chains);
    chains.chains.push_back(i);
  }
  for (ZoneChains* chains : spent_) {
    std::vector<std::size_t>& places = chains->chains;
    // Its chains that waited take its first places, in their order, and those that ran follow, in theirs:
    // each goes first in turn while the zone's share runs out, and no other zone's chain moves.
    bool ranBefore = false;
    bool moves = false;
    for (const std::size_t i : places) {
      const bool waits = waited(_DelayActions[i]);
      moves |= waits && ranBefore;
      ranBefore |= !waits;
    }
    if (moves) {
      ordered_.clear();
      for (const bool first : {true, false}) {
        for (const std::size_t i : places) {
          if (waited(_DelayActions[i]) == first) ordered_.push_back(std::move(_DelayActions[i]));
        }
      }
      for (std::size_t k = 0; k < places.size(); ++k) _DelayActions[places[k]] = std::move(ordered_[k]);
      ordered_.clear();
    }
    places.clear();
  }
}

void TriggerActionsRenderer::Reset() {
  Unwind();
  _DelayActions.clear();
  ordered_.clear();
  cutOff_ = false;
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
