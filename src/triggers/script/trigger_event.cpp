/*
 * Names events, compares line events, detects a changed value and copies raised events. The type
 * tag picks both the element name and the subclass a reference is cast to, so an event's tag and
 * class must agree.
 */
#include "triggers/script/trigger_event.h"

namespace freerun {

std::string_view TriggerEvent::ElementName(EventType type) {
  switch (type) {
    case EventType::TET_ENTER: return "Enter";
    case EventType::TET_EXIT: return "Exit";
    case EventType::TET_LINE: return "Line";
    case EventType::TET_TIMEOUT: return "Timeout";
    case EventType::TET_KEY: return "KeyPressed";
    case EventType::TET_ACTIVATE: return "Activate";
    case EventType::TET_COLISION: return "Collision";
    case EventType::TET_VAR_CHANGE: return "ValueChange";
    case EventType::TET_ON_SHOW: return "OnShow";
    case EventType::TET_ON_HIDE: return "OnHide";
    case EventType::TET_ON_START_GAME: return "OnStartGame";
    case EventType::TET_NONE: break;
  }
  return "None";
}

std::string TriggerEvent::ToString() const { return std::string(ElementName(_Type)); }

bool TE_Line::IsEqual(const TriggerEvent& other) const {
  // The type test comes first because the cast holds only for a line event.
  return other.Type() == Type() && static_cast<const TE_Line&>(other).ID == ID;
}

std::string TE_Line::ToString() const { return "Line " + _TypeStr + " Position=" + _LineText; }

bool TE_ChangeVar::IsChange(ValueReads& reads) {
  // The first call only records a baseline and answers false. With 7 recorded, a later 9 answers
  // true and leaves _OldValue at 7, so the answer stays true until the value is 7 again or
  // _OldValue is set elsewhere.
  const int now = reads.Int(*_Var);
  if (!_IsInit) {
    _IsInit = true;
    _OldValue = now;
    return false;
  }
  return now != _OldValue;
}

// The caller owns the copy, which takes over just the type and the key, action ID or line ID.
std::unique_ptr<TriggerEvent> CopyRaised(const TriggerEvent& event) {
  using Type = TriggerEvent::EventType;
  switch (event.Type()) {
    case Type::TET_KEY: return std::make_unique<TE_Key>(static_cast<const TE_Key&>(event).Key);
    case Type::TET_ACTIVATE: return std::make_unique<TE_Activate>(static_cast<const TE_Activate&>(event).ActionID);
    case Type::TET_LINE: return std::make_unique<TE_Line>(static_cast<const TE_Line&>(event).ID);
    case Type::TET_ENTER: return std::make_unique<TE_Enter>();
    case Type::TET_EXIT: return std::make_unique<TE_Exit>();
    case Type::TET_TIMEOUT: return std::make_unique<TE_Timeout>();
    case Type::TET_COLISION: return std::make_unique<TE_Collision>();
    // Carries the type alone, without the variable or its old value, so it must not be cast to
    // TE_ChangeVar.
    case Type::TET_VAR_CHANGE: return std::make_unique<TE_Plain<Type::TET_VAR_CHANGE>>();
    case Type::TET_ON_SHOW: return std::make_unique<TE_OnShow>();
    case Type::TET_ON_HIDE: return std::make_unique<TE_OnHide>();
    case Type::TET_ON_START_GAME: return std::make_unique<TE_StartGame>();
    case Type::TET_NONE: break;
  }
  return std::make_unique<TE_Plain<Type::TET_NONE>>();
}

std::string TE_ChangeVar::ToString() const { return "ValueChange Value=" + _Var.Text(); }

}  // namespace freerun
