/*
 * Finds a read action's attributes by name and writes the action, nested children included, as one
 * line.
 */
#include "triggers/script/trigger_action_spec.h"

namespace freerun {

// The pointer leads into Attributes, so it is good only until that vector changes.
const TriggerActionAttribute* TriggerActionSpec::Find(std::string_view name) const {
  for (const TriggerActionAttribute& attribute : Attributes) {
    if (attribute.Name == name) return &attribute;
  }
  return nullptr;
}

// Null for an absent attribute and for a plain-text one alike; Find tells them apart.
Variable* TriggerActionSpec::Value(std::string_view name) const {
  const TriggerActionAttribute* attribute = Find(name);
  return attribute ? attribute->Value.get() : nullptr;
}

std::string TriggerActionSpec::ToString() const {
  std::string text = Kind;
  for (const TriggerActionAttribute& attribute : Attributes) text += " " + attribute.Name + "=" + attribute.Text;
  if (!Children.empty()) {
    text += " [";
    for (std::size_t i = 0; i < Children.size(); ++i) {
      if (i > 0) text += "; ";
      text += Children[i].ToString();
    }
    text += "]";
  }
  return text;
}

}  // namespace freerun
