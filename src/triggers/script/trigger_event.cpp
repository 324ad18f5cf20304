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
  return other.Type() == Type() && static_cast<const TE_Line&>(other).ID == ID;
}

std::string TE_Line::ToString() const { return "Line " + _TypeStr + " Position=" + _LineText; }

bool TE_ChangeVar::IsChange() {
  const int now = _Var->ValueInt();
  if (!_IsInit) {
    _IsInit = true;
    _OldValue = now;
    return false;
  }
  return now != _OldValue;
}

std::string TE_ChangeVar::ToString() const { return "ValueChange Value=" + _Var.Text(); }

}  // namespace freerun
