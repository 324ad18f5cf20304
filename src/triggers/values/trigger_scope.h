#pragma once
// What a value of the trigger language asks of the zone that read it: the zone's declared variables (for
// "_name" references), its name (for error texts), its top-left corner (for zone-relative getters), the
// level its functions read and the log budget its lines go through. A zone's script implements it; values
// read for no zone (the watched values of ValueChange events) get a detached scope that declares nothing and
// has no corner.

#include <optional>
#include <string_view>

#include "foundation/geometry/point.h"

namespace freerun {

class ScriptLog;
class TriggerWorld;
class Variable;

class TriggerScope {
 public:
  virtual ~TriggerScope() = default;

  // The variable declared under `key` ("_" + its name), or none.
  virtual Variable* FindVar(std::string_view key) = 0;
  // The zone's name ("" for a detached scope).
  virtual std::string_view ZoneName() const = 0;
  // The zone's top-left corner (XQuad, YQuad) now; none for a detached scope.
  virtual std::optional<Pointd> ZoneCorner() const = 0;
  // The level that functions read; none outside a level (functions then find no figure).
  virtual TriggerWorld* World() const = 0;
  // The level's budget of log lines (ScriptLog::Write); none outside a level, where lines are not bounded.
  virtual ScriptLog* Log() const { return nullptr; }
};

}  // namespace freerun
