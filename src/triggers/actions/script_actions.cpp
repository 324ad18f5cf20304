#include "triggers/actions/script_actions.h"

#include <algorithm>

#include "engine/log.h"
#include "foundation/util/random.h"
#include "level/build/elements.h"
#include "level/build/object_runner.h"
#include "triggers/level/trigger_level.h"
#include "triggers/quoted_text.h"
#include "triggers/script/trigger_event.h"
#include "triggers/values/variable.h"
#include "triggers/zone/trigger_runner.h"

namespace freerun {

// --- Wait -----------------------------------------------------------------------------------------------

std::unique_ptr<TriggerAction> TA_Wait::Copy() {
  auto copy = std::unique_ptr<TA_Wait>(new TA_Wait(*this));
  Reset();
  return copy;
}

void TA_Wait::Activate(bool& isRunNext) {
  if (_CurrentFrame < Frames()) {
    ++_CurrentFrame;
    isRunNext = false;
    return;
  }
  _CurrentFrame = 0;
  isRunNext = true;
}

// --- SetVariable and AppendValue ------------------------------------------------------------------------

void TA_SetVariable::Activate(bool& isRunNext) {
  isRunNext = true;
  if (!_SetVar || !_ValueVar) return;
  switch (_ValueVar->Type()) {
    case VariableTypeE::VT_STRING: {
      // Read without a copy: what the write keeps is the work, so appending to a text at its bound costs
      // nothing more.
      std::string scratch;
      std::string_view text = _ValueVar->ValueStringView(scratch);
      const std::size_t held = _SetVar->TextBytes();
      const std::size_t kept = append_ ? held : 0;
      // Within the level's bound on all its texts, then the variable's own.
      const std::size_t fits = Zone().TextFits(held, kept + text.size());
      if (kept + text.size() > fits) text = text.substr(0, Utf8Fit(text, fits - std::min(kept, fits)));
      append_ ? _SetVar->appendValue(text) : _SetVar->setValue(text);
      const std::size_t after = _SetVar->TextBytes();
      Zone().TextChanged(held, after);
      Zone().Level().Work().CountText(Zone(), after - std::min(kept, after));
      break;
    }
    case VariableTypeE::VT_DOUBLE:
      append_ ? _SetVar->appendValue(_ValueVar->ValueFloat()) : _SetVar->setValue(_ValueVar->ValueFloat());
      break;
    default:
      append_ ? _SetVar->appendValue(_ValueVar->ValueInt()) : _SetVar->setValue(_ValueVar->ValueInt());
      break;
  }
}

// --- SetTimer -------------------------------------------------------------------------------------------

void TA_SetTimer::Activate(bool& isRunNext) {
  isRunNext = true;
  Zone().Script().SetTimer(IntOf(_FramesVar));
}

// --- Activate -------------------------------------------------------------------------------------------

void TA_Activate::Activate(bool& isRunNext) {
  isRunNext = true;
  TriggerLevel& level = Zone().Level();
  if (!level.EnterActivate(Zone())) return;
  const TE_Activate event(TextOf(_ActivationID));
  const Elements* block = Zone().ParentElements;
  if (const ObjectRunner* object = block ? block->ParentObject() : nullptr) {
    CheckObject(*object, event);
  } else if (block) {
    CheckBlock(*block, event);
  }
  level.LeaveActivate();
}

bool TA_Activate::CheckObject(const ObjectRunner& object, const TE_Activate& event) const {
  // Each object walked is a read, with or without zones.
  if (!Zone().Level().Work().SpendReads(Zone(), 1) || !CheckBlock(object.Element(), event)) return false;
  for (const auto& child : object.Childs) {
    if (!CheckObject(*child, event)) return false;
  }
  return true;
}

bool TA_Activate::CheckBlock(const Elements& block, const TE_Activate& event) const {
  // Each receiver is checked with the figure the acting zone's $Model names at that moment.
  for (QuadRunner* quad : block.Triggers) {
    auto* zone = dynamic_cast<TriggerRunner*>(quad);
    if (!zone) continue;
    if (!Zone().Level().SpendActivateChecks(Zone(), *zone, event.ActionID.size())) return false;
    zone->CheckEvent(event, GetModel());
  }
  return true;
}

// --- Choose ---------------------------------------------------------------------------------------------

TA_Choose::TA_Choose(TriggerRunner& zone, Variable* set, Variable* order, TriggerActionList children)
    : TriggerAction(zone), _SetVar(set), _OrderVar(order), _Actions(std::move(children)) {
  const int count = static_cast<int>(_Actions.size());
  if (_SetVar && (_SetVar->ValueInt() == 0 || _SetVar->ValueInt() > count)) _SetVar->setValue(count);
  undrawn_.Reset(count);
  DrawSelection();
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
      syncStarted_(other.syncStarted_) {
  _Actions.reserve(other._Actions.size());
  for (const auto& child : other._Actions) _Actions.push_back(child->Copy());
}

std::unique_ptr<TriggerAction> TA_Choose::Copy() {
  auto copy = std::unique_ptr<TA_Choose>(new TA_Choose(*this));
  Reset();
  return copy;
}

TA_Choose::Order TA_Choose::OrderNow() const {
  const std::string order = TextOf(_OrderVar);
  if (order == "Sync") return Order::Sync;
  if (order == "Straight") return Order::Straight;
  if (order == "Random") return Order::Random;
  return Order::None;
}

int TA_Choose::SetNow() const {
  const int count = static_cast<int>(_Actions.size());
  const int set = IntOf(_SetVar);
  if (set == 0 || set > count) return count;
  return std::max(set, 0);
}

int TA_Choose::DrawFree(FreePositions& free) const {
  return free.Take(Zone().Level().GetRandom().NextInt(0, free.Free()));
}

void TA_Choose::DrawSelection() {
  _Indexes.clear();
  const int count = static_cast<int>(_Actions.size());
  const int set = SetNow();
  const Order order = OrderNow();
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

int TA_Choose::Frames() const {
  const std::size_t chosen = std::min(static_cast<std::size_t>(SetNow()), _Indexes.size());
  int frames = 0;
  if (OrderNow() == Order::Sync) {
    for (std::size_t i = 0; i < chosen; ++i) frames = std::max(frames, _Actions[_Indexes[i]]->Frames());
    return frames;
  }
  // Random has every child chosen.
  const std::size_t summed = OrderNow() == Order::Random ? _Indexes.size() : chosen;
  for (std::size_t i = 0; i < summed; ++i) frames += _Actions[_Indexes[i]]->Frames();
  return frames;
}

int TA_Choose::ActionCount() const {
  int count = 1;
  for (const auto& child : _Actions) count += child->ActionCount();
  return count;
}

void TA_Choose::Activate(bool& isRunNext) {
  switch (OrderNow()) {
    case Order::Sync:
      return ActivateSync(isRunNext);
    case Order::Straight:
      return ActivateStraight(isRunNext);
    case Order::Random:
      return ActivateRandom(isRunNext);
    case Order::None:
      break;
  }
  isRunNext = true;
}

void TA_Choose::ActivateSync(bool& isRunNext) {
  if (_CurrentFrame == -1) {
    const std::size_t chosen = std::min(static_cast<std::size_t>(SetNow()), _Indexes.size());
    for (; syncStarted_ < chosen; ++syncStarted_) {
      // The zone's work of this step is spent: the children not started yet start in the next step.
      if (!MayRunMore()) {
        isRunNext = false;
        return;
      }
      const int position = _Indexes[syncStarted_];
      TriggerAction& child = *_Actions[static_cast<std::size_t>(position)];
      _Frame = std::max(_Frame, child.Frames());
      bool finished = true;
      child.Run(finished);
      // Only a child Choose that runs its children one after another needs further activations; the time of
      // the other unfinished children is covered by the count.
      const auto* choose = dynamic_cast<const TA_Choose*>(&child);
      if (!finished && choose && choose->OrderNow() != Order::Sync) _SyncIndexes.push_back(position);
    }
    syncStarted_ = 0;
    _CurrentFrame = 0;
  }
  if (_CurrentFrame == _Frame) {
    _CurrentFrame = -1;
    isRunNext = true;
    return;
  }
  for (std::size_t i = 0; i < _SyncIndexes.size();) {
    bool finished = true;
    _Actions[static_cast<std::size_t>(_SyncIndexes[i])]->Run(finished);
    if (finished) {
      _SyncIndexes.erase(_SyncIndexes.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  ++_CurrentFrame;
  isRunNext = false;
}

void TA_Choose::ActivateStraight(bool& isRunNext) {
  const int chosen = static_cast<int>(std::min(static_cast<std::size_t>(SetNow()), _Indexes.size()));
  for (; _Frame < chosen; ++_Frame) {
    // The zone's work of this step is spent: this child runs in the next step.
    if (!MayRunMore()) {
      isRunNext = false;
      return;
    }
    bool finished = true;
    _Actions[static_cast<std::size_t>(_Indexes[static_cast<std::size_t>(_Frame)])]->Run(finished);
    if (!finished) {
      isRunNext = false;
      return;
    }
  }
  _Frame = 0;
  isRunNext = true;
}

void TA_Choose::ActivateRandom(bool& isRunNext) {
  const int count = static_cast<int>(_Actions.size());
  const int set = SetNow();
  for (; _Frame < set; ++_Frame) {
    // The zone's work of this step is spent: this child runs in the next step.
    if (!MayRunMore()) {
      isRunNext = false;
      return;
    }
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
    _Actions[static_cast<std::size_t>(_Random)]->Run(finished);
    _Activated = finished;
    if (!finished) {
      isRunNext = false;
      return;
    }
  }
  _Frame = 0;
  isRunNext = true;
}

void TA_Choose::Reset() {
  _CurrentFrame = -1;
  syncStarted_ = 0;
  _SyncIndexes.clear();
  _ActivActions.clear();
  undrawn_.Reset(static_cast<int>(_Actions.size()));
  _Activated = true;
  _Frame = 0;
  for (const auto& child : _Actions) child->Reset();
  DrawSelection();
}

}  // namespace freerun
