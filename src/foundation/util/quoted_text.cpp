/*
 * Shortens long text for log lines without splitting a UTF-8 character; Quoted builds on
 * ShortText, which cuts where Utf8Fit says.
 */
#include "foundation/util/quoted_text.h"

#include "foundation/content_limits.h"

namespace freerun {

std::size_t Utf8Fit(std::string_view text, std::size_t bytes) {
  // Also keeps text[fit] below in range. For "aé" (3 bytes) and a limit of 2, the cut moves back
  // to 1.
  if (bytes >= text.size()) return text.size();
  std::size_t fit = bytes;
  // A continuation byte (10xxxxxx) would be split from its character.
  while (fit > 0 && (static_cast<unsigned char>(text[fit]) & 0xC0) == 0x80) --fit;
  return fit;
}

std::string ShortText(std::string_view text) {
  constexpr auto kBytes = static_cast<std::size_t>(content_limits::kQuotedText);
  if (text.size() <= kBytes) return std::string(text);
  return std::string(text.substr(0, Utf8Fit(text, kBytes))) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::string Quoted(std::string_view text) { return "\"" + ShortText(text) + "\""; }

}  // namespace freerun
