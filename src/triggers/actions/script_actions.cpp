#include "triggers/actions/script_actions.h"

#include <algorithm>

#include "engine/log.h"
#include "foundation/util/quoted_text.h"
#include "foundation/util/random.h"
#include "foundation/util/script_log.h"
#include "level/build/elements.h"
#include "level/build/object_runner.h"
#include "triggers/level/trigger_level.h"
#include "triggers/script/trigger_event.h"
#include "triggers/trigger_limits.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

// --- Wait -----------------------------------------------------------------------------------------------

std::unique_ptr<TriggerAction> TA_Wait::Copy() {
  auto copy = std::unique_ptr<TA_Wait>(new TA_Wait(*this));
  Reset();
  return copy;
}

bool TA_Wait::AskFrames(int& frames, ValueReads& reads) {
  if (!reads.Spend(1 + (_FrameVar ? _FrameVar->ReadCost() : 0))) return false;
  frames = reads.Int(_FrameVar);
  return true;
}

void TA_Wait::Activate(bool& isRunNext, ValueReads& reads) {
  if (_CurrentFrame < reads.Int(_FrameVar)) {
    ++_CurrentFrame;
    isRunNext = false;
    return;
  }
  _CurrentFrame = 0;
  isRunNext = true;
}

// --- SetVariable and AppendValue ------------------------------------------------------------------------

void TA_SetVariable::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  if (!_SetVar || !_ValueVar) return;
  switch (_ValueVar->Type()) {
    case VariableTypeE::VT_STRING: {
      // Read without a copy: what the write keeps is the work, so appending to a text at its bound costs
      // nothing more.
      std::string scratch;
      std::string_view text = reads.Text(*_ValueVar, scratch);
      const std::size_t held = _SetVar->TextBytes();
      const std::size_t kept = append_ ? held : 0;
      // Within the level's bound on all its texts, then the variable's own.
      const std::size_t fits = Zone().TextFits(held, kept + text.size());
      if (kept + text.size() > fits) text = text.substr(0, Utf8Fit(text, fits - std::min(kept, fits)));
      append_ ? _SetVar->appendValue(text) : _SetVar->setValue(text);
      Zone().TextChanged(held, _SetVar->TextBytes());
      break;
    }
    case VariableTypeE::VT_DOUBLE: {
      const float value = reads.Float(*_ValueVar);
      append_ ? _SetVar->appendValue(value) : _SetVar->setValue(value);
      break;
    }
    default: {
      const int value = reads.Int(*_ValueVar);
      append_ ? _SetVar->appendValue(value) : _SetVar->setValue(value);
      break;
    }
  }
}

std::size_t TA_SetVariable::TextCost() const {
  if (!_SetVar || !_ValueVar || _ValueVar->Type() != VariableTypeE::VT_STRING) return 0;
  constexpr auto kLength = static_cast<std::size_t>(trigger_limits::kTextLength);
  const std::size_t held = _SetVar->TextBytes();
  // What the variable may hold after the write: its own bound, and the level's on all its texts.
  const std::size_t room = std::min(kLength, Zone().Level().TextFits(held));
  const std::size_t kept = append_ ? std::min(held, room) : 0;
  return std::min(_ValueVar->TextBytes(), room - kept);
}

// --- SetTimer -------------------------------------------------------------------------------------------

void TA_SetTimer::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  Zone().Script().SetTimer(reads.Int(_FramesVar));
}

// --- Activate -------------------------------------------------------------------------------------------

WorkCost TA_Activate::Cost() const {
  // The id copied is at most a name.
  const std::size_t id = std::min(TextBytesOf(_ActivationID), static_cast<std::size_t>(trigger_limits::kNameBytes));
  return {1, AttributeReads() + ModelReads(), 0, id};
}

void TA_Activate::Activate(bool& isRunNext, ValueReads& reads) {
  isRunNext = true;
  std::string scratch;
  std::string_view id = reads.Text(_ActivationID, scratch);
  if (id.size() > static_cast<std::size_t>(trigger_limits::kNameBytes)) {
    if (Zone().FirstLongActivateId()) {
      Zone().Log()->Error(Zone().Label() + ": an Activate id of " + std::to_string(id.size()) +
                          " bytes is longer than a name may be (" + std::to_string(trigger_limits::kNameBytes) +
                          "); the zones it reaches get the empty id");
    }
    id = {};
  }
  // Each receiver is checked with the figure the acting zone's $Model names as the walk reaches it: the one
  // it names now, until a check of the acting zone ends, however many steps the walk takes.
  ModelHuman* figure = GetModel(reads);
  const Elements* block = Zone().ParentElements;
  const ObjectRunner* object = block ? block->ParentObject() : nullptr;
  // Without an object, the zone's own element set alone.
  Zone().Level().Runner().Walk(Zone(), id, figure, object, object ? nullptr : block);
}

// --- Choose ---------------------------------------------------------------------------------------------

TA_Choose::TA_Choose(TriggerRunner& zone, Variable* set, Variable* order, TriggerActionList children)
    : TriggerAction(zone), _SetVar(set), _OrderVar(order), _Actions(std::move(children)) {
  const int count = static_cast<int>(_Actions.size());
  // Read while the level loads.
  ValueReads loading = ValueReads::Unmetered();
  if (_SetVar) {
    const int setNow = loading.Int(*_SetVar);
    if (setNow == 0 || setNow > count) _SetVar->setValue(count);
  }
  for (const auto& child : _Actions) actionCount_ += child->ActionCount();
  undrawn_.Reset(count);
  DrawSelection(loading);
}

TA_Choose::TA_Choose(const TA_Choose& other)
    : TriggerAction(other),
      _SetVar(other._SetVar),
      _OrderVar(other._OrderVar),
      _Indexes(other._Indexes),
      _SyncIndexes(other._SyncIndexes),
      _ActivActions(other._ActivActions),
      undrawn_(other.undrawn_),
      _Frame(other._Frame),
      _CurrentFrame(other._CurrentFrame),
      _Random(other._Random),
      _Activated(other._Activated),
      actionCount_(other.actionCount_),
      settlePending_(other.settlePending_),
      settled_(other.settled_),
      resetAsked_(other.resetAsked_),
      childResetStarted_(other.childResetStarted_),
      lastOrder_(other.lastOrder_),
      syncStarted_(other.syncStarted_),
      syncAsked_(other.syncAsked_),
      syncNext_(other.syncNext_),
      asking_(other.asking_),
      askedOrder_(other.askedOrder_),
      askCount_(other.askCount_),
      asked_(other.asked_),
      askedFrames_(other.askedFrames_) {
  _Actions.reserve(other._Actions.size());
  for (const auto& child : other._Actions) _Actions.push_back(child->Copy());
}

std::unique_ptr<TriggerAction> TA_Choose::Copy() {
  auto copy = std::unique_ptr<TA_Choose>(new TA_Choose(*this));
  // Within the zone's work of the step; what it cannot pay now waits for the next activation.
  StartReset();
  ValueReads reads(Zone());
  Settle(reads);
  return copy;
}

void TA_Choose::Reset() {
  StartReset();
  // Outside any step (a reload, a Choose above resetting at once).
  ValueReads reads = ValueReads::Unmetered();
  Settle(reads);
}

void TA_Choose::StartReset() {
  settlePending_ = true;
  settled_ = 0;
  resetAsked_ = 0;
  childResetStarted_ = false;
}

TA_Choose::Order TA_Choose::OrderNow(ValueReads& reads) const {
  std::string scratch;
  const std::string_view order = reads.Text(_OrderVar, scratch);
  if (order == "Sync") return Order::Sync;
  if (order == "Straight") return Order::Straight;
  if (order == "Random") return Order::Random;
  return Order::None;
}

int TA_Choose::SetNow(ValueReads& reads) const {
  const int count = static_cast<int>(_Actions.size());
  const int set = reads.Int(_SetVar);
  if (set == 0 || set > count) return count;
  return std::max(set, 0);
}

int TA_Choose::DrawFree(FreePositions& free) const {
  return free.Take(Zone().Level().GetRandom().NextInt(0, free.Free()));
}

void TA_Choose::DrawSelection(ValueReads& reads) {
  _Indexes.clear();
  const int count = static_cast<int>(_Actions.size());
  const int set = SetNow(reads);
  const Order order = OrderNow(reads);
  if (set == count || order == Order::Random) {
    for (int position = 0; position < count; ++position) _Indexes.push_back(position);
    return;
  }
  if (order == Order::None) return;
  FreePositions free;
  free.Reset(count);
  while (static_cast<int>(_Indexes.size()) < set) _Indexes.push_back(DrawFree(free));
  if (order == Order::Straight) std::sort(_Indexes.begin(), _Indexes.end());
}

bool TA_Choose::Settle(ValueReads& reads) {
  if (!settlePending_) return true;
  while (settled_ < _Actions.size()) {
    // Each child asked is a read, paid for as many of them as fit at once.
    if (resetAsked_ <= settled_) {
      const std::size_t granted = SpendWalk(reads, _Actions.size() - settled_);
      if (granted == 0) return false;
      resetAsked_ = settled_ + granted;
    }
    for (; settled_ < resetAsked_; ++settled_) {
      TriggerAction& child = *_Actions[settled_];
      if (!childResetStarted_) {
        child.StartReset();
        childResetStarted_ = true;
      }
      if (!child.GoOnReset(reads)) return false;
      childResetStarted_ = false;
    }
  }
  // The draw reads Set and Order.
  if (!reads.Spend(AttributeReads())) return false;
  settlePending_ = false;
  settled_ = 0;
  resetAsked_ = 0;
  _CurrentFrame = -1;
  syncStarted_ = 0;
  syncAsked_ = false;
  syncNext_ = 0;
  asking_ = false;
  asked_ = 0;
  askedFrames_ = 0;
  _SyncIndexes.clear();
  _ActivActions.clear();
  undrawn_.Reset(static_cast<int>(_Actions.size()));
  _Activated = true;
  _Frame = 0;
  DrawSelection(reads);
  return true;
}

bool TA_Choose::AskFrames(int& frames, ValueReads& reads) {
  if (!asking_) {
    // A reset that waits is done first.
    if (!Settle(reads)) return false;
    // The order and the number of children to ask are read once, when the asking begins.
    if (!reads.Spend(1 + AttributeReads())) return false;
    askedOrder_ = OrderNow(reads);
    const std::size_t chosen = std::min(static_cast<std::size_t>(SetNow(reads)), _Indexes.size());
    // Random has every child chosen.
    askCount_ = askedOrder_ == Order::Random ? _Indexes.size() : chosen;
    asking_ = true;
    asked_ = 0;
    askedFrames_ = 0;
  }
  for (; asked_ < askCount_; ++asked_) {
    int child = 0;
    if (!_Actions[static_cast<std::size_t>(_Indexes[asked_])]->AskFrames(child, reads)) return false;
    if (askedOrder_ == Order::Sync) {
      askedFrames_ = std::max(askedFrames_, child);
    } else {
      askedFrames_ = SaturatingInt(static_cast<double>(askedFrames_) + child);
    }
  }
  asking_ = false;
  frames = askedFrames_;
  return true;
}

void TA_Choose::Activate(bool& isRunNext, ValueReads& reads) {
  // A reset that waits is done first; cut midway, it goes on in the next step.
  if (!Settle(reads)) {
    isRunNext = false;
    return;
  }
  lastOrder_ = OrderNow(reads);
  switch (lastOrder_) {
    case Order::Sync:
      return ActivateSync(isRunNext, reads);
    case Order::Straight:
      return ActivateStraight(isRunNext, reads);
    case Order::Random:
      return ActivateRandom(isRunNext, reads);
    case Order::None:
      break;
  }
  isRunNext = true;
}

TriggerActionsRenderer& TA_Choose::Runner() const { return Zone().Level().Runner(); }

void TA_Choose::ActivateSync(bool& isRunNext, ValueReads& reads) {
  isRunNext = false;
  TriggerActionsRenderer& runner = Runner();
  if (_CurrentFrame == -1) {
    const std::size_t chosen = std::min(static_cast<std::size_t>(SetNow(reads)), _Indexes.size());
    for (; syncStarted_ < chosen; ++syncStarted_) {
      const int position = _Indexes[syncStarted_];
      TriggerAction& child = *_Actions[static_cast<std::size_t>(position)];
      if (!syncAsked_) {
        int frames = 0;
        if (!child.AskFrames(frames, reads)) return;
        _Frame = std::max(_Frame, frames);
        syncAsked_ = true;
      }
      bool finished = true;
      if (!child.Run(finished)) return;
      // A child Choose that handed work on goes on once that work has returned.
      if (runner.Paused() && !finished && runner.AgainAsked()) return runner.ActivateAgainOnReturn();
      // A child the zone's work cut midway goes on in the next step, where this Choose does.
      if (!finished && !runner.Paused() && ZoneCut()) return;
      syncAsked_ = false;
      // Only a child Choose that runs its children one after another needs further activations; the time of
      // the other unfinished children is covered by the count.
      const auto* choose = dynamic_cast<const TA_Choose*>(&child);
      if (!finished && choose && choose->lastOrder_ != Order::Sync) _SyncIndexes.push_back(position);
      if (runner.Paused()) {
        ++syncStarted_;
        return runner.ActivateAgainOnReturn();
      }
    }
    syncStarted_ = 0;
    _CurrentFrame = 0;
  }
  if (syncNext_ == 0 && _CurrentFrame == _Frame) {
    _CurrentFrame = -1;
    isRunNext = true;
    return;
  }
  for (; syncNext_ < _SyncIndexes.size(); ++syncNext_) {
    bool finished = true;
    if (!_Actions[static_cast<std::size_t>(_SyncIndexes[syncNext_])]->Run(finished)) return;
    if (runner.Paused() && !finished && runner.AgainAsked()) return runner.ActivateAgainOnReturn();
    if (finished) _SyncIndexes[syncNext_] = -1;
    if (runner.Paused()) {
      ++syncNext_;
      return runner.ActivateAgainOnReturn();
    }
  }
  std::erase(_SyncIndexes, -1);
  syncNext_ = 0;
  ++_CurrentFrame;
}

void TA_Choose::ActivateStraight(bool& isRunNext, ValueReads& reads) {
  isRunNext = false;
  TriggerActionsRenderer& runner = Runner();
  const int chosen = static_cast<int>(std::min(static_cast<std::size_t>(SetNow(reads)), _Indexes.size()));
  for (; _Frame < chosen; ++_Frame) {
    bool finished = true;
    // Refused: this child goes on in the next step.
    if (!_Actions[static_cast<std::size_t>(_Indexes[static_cast<std::size_t>(_Frame)])]->Run(finished)) return;
    if (runner.Paused()) {
      // Done with, or a child Choose that goes on once the work it handed on has returned.
      if (finished) ++_Frame;
      if (finished || runner.AgainAsked()) runner.ActivateAgainOnReturn();
      return;
    }
    // Unfinished: this child goes on in the next step.
    if (!finished) return;
  }
  _Frame = 0;
  isRunNext = true;
}

void TA_Choose::ActivateRandom(bool& isRunNext, ValueReads& reads) {
  isRunNext = false;
  TriggerActionsRenderer& runner = Runner();
  const int count = static_cast<int>(_Actions.size());
  const int set = SetNow(reads);
  for (; _Frame < set; ++_Frame) {
    if (_Activated) {
      // Every child was drawn since the last reset: a new round.
      if (static_cast<int>(_ActivActions.size()) >= count) {
        _ActivActions.clear();
        undrawn_.Reset(count);
      }
      _Random = DrawFree(undrawn_);
      _ActivActions.push_back(_Random);
    }
    bool finished = true;
    const bool ran = _Actions[static_cast<std::size_t>(_Random)]->Run(finished);
    // A child refused keeps its draw and runs in the next step.
    _Activated = ran && finished;
    if (ran && runner.Paused()) {
      if (finished) ++_Frame;
      if (finished || runner.AgainAsked()) runner.ActivateAgainOnReturn();
      return;
    }
    if (!_Activated) return;
  }
  _Frame = 0;
  isRunNext = true;
}

}  // namespace freerun
