#pragma once
// One game key as a value, with its text form ("Up", "Down", "Left", "Right"): trigger scripts and the
// tutorial areas name keys by text, the animation player compares them by value.

#include <string>
#include <string_view>

#include "character/input/key.h"

namespace freerun {

class KeyVariables {
 public:
  static constexpr std::string_view UP = "Up";
  static constexpr std::string_view DOWN = "Down";
  static constexpr std::string_view LEFT = "Left";
  static constexpr std::string_view RIGHT = "Right";

  KeyVariables() = default;
  explicit KeyVariables(std::string_view text) : key_(Parse(text)) {}
  explicit KeyVariables(freerun::Key key) : key_(key) {}

  // The four key names, exact case only; anything else is None.
  static freerun::Key Parse(std::string_view text);

  freerun::Key Key() const { return key_; }
  bool IsEqual(freerun::Key key) const { return key_ == key; }
  bool IsEqual(const KeyVariables& other) const { return key_ == other.key_; }
  int ToInteger() const { return static_cast<int>(key_); }
  // "Up", "Down", "Left", "Right", or "None" for any other value.
  std::string ToString() const;

 private:
  freerun::Key key_ = freerun::Key::None;
};

}  // namespace freerun
