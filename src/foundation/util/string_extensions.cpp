/*
 * Tests for absent text and converts text to an integer strictly: AsInt trims blanks, drops one
 * plus sign and requires the parser to consume the rest.
 */
#include "foundation/util/string_extensions.h"

#include <charconv>
#include <stdexcept>
#include <string>

namespace freerun {

bool StringExtensions::IsNullOrEmpty(std::optional<std::string_view> text) { return !text || text->empty(); }

namespace {

// A fixed ASCII set, so the result does not depend on the locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

}  // namespace

int ObjectTypeExtensions::AsInt(std::string_view text) {
  std::string_view digits = text;
  while (!digits.empty() && IsSpace(digits.front())) digits.remove_prefix(1);
  while (!digits.empty() && IsSpace(digits.back())) digits.remove_suffix(1);
  // from_chars takes a leading minus but not a plus.
  if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // Checking the end rejects trailing characters, as in "12px". "+-5" fails too, because its plus
  // is kept above.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
    throw std::invalid_argument("Cant convert [" + std::string(text) + "] to int");
  }
  return value;
}

}  // namespace freerun
