#pragma once
// An action of a loop as read, before anything runs it: its kind (the element name: "Wait", "SetVariable",
// "Choose", ...), its attribute values bound the way the action reads them (zone variables after the
// block's renaming, literals, defaults for absent attributes with one) and, for Choose, its child actions.
// The zone's action runner makes its runnable actions from these.

#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "foundation/content_error.h"
#include "triggers/values/value_ref.h"

namespace freerun {

struct TriggerActionAttribute {
  std::string Name;
  // The value as bound; none for attributes kept as plain text (a colour, a style name).
  ValueRef Value;
  // The text as written (after renaming), or the default's text.
  std::string Text;
};

class TriggerActionSpec {
 public:
  std::string Kind;
  // In the order the action's kind lists them; optional attributes that are absent are left out.
  std::vector<TriggerActionAttribute> Attributes;
  // The child actions of a Choose, in order.
  std::vector<TriggerActionSpec> Children;
  // Where the action was read, for the runner's messages: the file, and the element, whose path is made
  // only when a message needs it (ElementPath walks its siblings).
  std::string File;
  pugi::xml_node Node;

  std::string Element() const { return ElementPath(Node); }

  // The attribute of that name, or none.
  const TriggerActionAttribute* Find(std::string_view name) const;
  // Its bound value, or none.
  Variable* Value(std::string_view name) const;
  // "Wait Frames=_speed", a Choose with its children in brackets.
  std::string ToString() const;
};

}  // namespace freerun
