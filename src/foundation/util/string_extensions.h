#pragma once
// Small text helpers shared by the shell's readers.

#include <optional>
#include <string_view>

namespace freerun {

class StringExtensions {
 public:
  // True for a missing (std::nullopt) or empty text.
  static bool IsNullOrEmpty(std::optional<std::string_view> text);
};

class ObjectTypeExtensions {
 public:
  // Parses the text as a 32-bit integer: optional surrounding white space, an optional sign,
  // decimal digits. Anything else, or a value out of range, throws std::invalid_argument
  // "Cant convert [<text>] to int".
  static int AsInt(std::string_view text);
};

}  // namespace freerun
