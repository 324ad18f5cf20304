#pragma once
// Trigger events: what happens to a zone (raised by the figures' trigger contacts, the zone's line
// watchers, its timer, its visibility and Activate actions) and what a loop listens for (read from its
// Events). Two events match when their kinds are equal; Line events must also carry the same line id.
// So a KeyPressed loop matches every key and reads which one from $Key, an Activate loop every action id
// ($ActionID), a ValueChange loop every watched change of its zone.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "triggers/values/value_reads.h"
#include "triggers/values/value_ref.h"

namespace freerun {

class TriggerFigure;
class TriggerLoop;

class TriggerEvent {
 public:
  enum class EventType {
    TET_NONE = 0,
    TET_ENTER = 1,
    TET_EXIT = 2,
    TET_LINE = 3,
    TET_TIMEOUT = 4,
    TET_KEY = 5,
    TET_ACTIVATE = 6,
    TET_COLISION = 7,
    TET_VAR_CHANGE = 8,
    TET_ON_SHOW = 9,
    TET_ON_HIDE = 10,
    TET_ON_START_GAME = 11,
  };

  virtual ~TriggerEvent() = default;

  // A one-line label ("Enter", "Line Horizontal Position=50", ...).
  virtual std::string ToString() const;
  virtual bool IsEqual(const TriggerEvent& other) const { return _Type == other._Type; }

  EventType Type() const { return _Type; }
  bool IsCollision() const { return _Type == EventType::TET_COLISION; }
  bool IsTimeOutOrActivate() const { return _Type == EventType::TET_TIMEOUT || _Type == EventType::TET_ACTIVATE; }
  // The loop that read the event; none for raised events.
  TriggerLoop* Parent() const { return _Parent; }

  // The element name of a kind ("Enter", "KeyPressed", ...).
  static std::string_view ElementName(EventType type);

 protected:
  // Each kind has its class, so the kind tells the class.
  explicit TriggerEvent(EventType type, TriggerLoop* parent) : _Type(type), _Parent(parent) {}

 private:
  EventType _Type;
  TriggerLoop* _Parent;
};

// The kinds without fields of their own.
template <TriggerEvent::EventType kType>
class TE_Plain : public TriggerEvent {
 public:
  explicit TE_Plain(TriggerLoop* parent = nullptr) : TriggerEvent(kType, parent) {}
};

using TE_Enter = TE_Plain<TriggerEvent::EventType::TET_ENTER>;
using TE_Exit = TE_Plain<TriggerEvent::EventType::TET_EXIT>;
using TE_Timeout = TE_Plain<TriggerEvent::EventType::TET_TIMEOUT>;
using TE_Collision = TE_Plain<TriggerEvent::EventType::TET_COLISION>;
using TE_OnShow = TE_Plain<TriggerEvent::EventType::TET_ON_SHOW>;
using TE_OnHide = TE_Plain<TriggerEvent::EventType::TET_ON_HIDE>;
using TE_StartGame = TE_Plain<TriggerEvent::EventType::TET_ON_START_GAME>;

class TE_Key : public TriggerEvent {
 public:
  // A raised key event carries "Up", "Down", "Left" or "Right"; one read from a file carries "".
  explicit TE_Key(std::string key = {}, TriggerLoop* parent = nullptr)
      : TriggerEvent(EventType::TET_KEY, parent), Key(std::move(key)) {}
  std::string Key;
};

class TE_Activate : public TriggerEvent {
 public:
  explicit TE_Activate(std::string actionId = {}, TriggerLoop* parent = nullptr)
      : TriggerEvent(EventType::TET_ACTIVATE, parent), ActionID(std::move(actionId)) {}
  std::string ActionID;
};

class TE_Line : public TriggerEvent {
 public:
  // A raised crossing of the line watcher `id`.
  explicit TE_Line(int id) : TriggerEvent(EventType::TET_LINE, nullptr), ID(id) {}
  // A Line event read from a file; its position is held by the zone's line watcher.
  TE_Line(TriggerLoop* parent, const ValueRef& position, std::string type, int id)
      : TriggerEvent(EventType::TET_LINE, parent), _Line(position.get()), _LineText(position.Text()),
        _TypeStr(std::move(type)), ID(id) {}

  bool IsEqual(const TriggerEvent& other) const override;
  std::string ToString() const override;

  // The position (shared with the line watcher); none for a raised event.
  const Variable* _Line = nullptr;
  std::string _LineText;
  // The Type attribute, "_" references resolved.
  std::string _TypeStr;
  int ID = 0;
};

class TE_ChangeVar : public TriggerEvent {
 public:
  TE_ChangeVar(TriggerLoop* parent, ValueRef value)
      : TriggerEvent(EventType::TET_VAR_CHANGE, parent), _Var(std::move(value)) {}

  // The first call after a reset stores the value's integer view and answers false; later calls answer
  // whether the integer view now differs from it (the baseline stays until the next reset). The read is
  // paid in `reads` first.
  bool IsChange(ValueReads& reads);
  // Drops the baseline.
  void Reset() { _IsInit = false; }
  std::string ToString() const override;

  const Variable& Value() const { return *_Var; }

 private:
  bool _IsInit = false;
  ValueRef _Var;
  int _OldValue = 0;
};

// A raised event like `event`, for a check that waits: its kind and what it carries (a key, an action id,
// a line id); an event read from a file gives a raised event of its kind.
std::unique_ptr<TriggerEvent> CopyRaised(const TriggerEvent& event);

// The event of a check as work that the check leaves for later steps keeps it (TriggerScript::HoldEvent):
// the figure checked and the $ActionID and $Key the check ran with (ids and keys of events, each at most a
// name's bytes), and the counts of its zone's writes of them by later checks when the work was left, which
// tell whether such checks have written them since. The work runs under it (TriggerScript::HeldEventScope).
struct HeldEvent {
  TriggerFigure* figure = nullptr;
  std::string actionId;
  std::string key;
  std::uint64_t actionIdWrites = 0;
  std::uint64_t keyWrites = 0;
};

}  // namespace freerun
