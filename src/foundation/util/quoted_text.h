#pragma once
// Texts of a level as log lines and bounded variables keep them: cut only between characters (UTF-8), and a
// log line quotes at most content_limits::kQuotedText bytes of a level's text, so a value of 200,000
// characters that does not parse is reported in a line of a few hundred.

#include <cstddef>
#include <string>
#include <string_view>

namespace freerun {

// The length of the longest start of `text` of at most `bytes` bytes that splits no character: it ends
// before a byte that starts a character (or at the text's end).
std::size_t Utf8Fit(std::string_view text, std::size_t bytes);

// `text` as a log line shows it, bounded: past kQuotedText bytes it is cut between characters and marked:
// abc... (200000 bytes).
std::string ShortText(std::string_view text);

// ShortText in double quotes: "abc" or "abc... (200000 bytes)".
std::string Quoted(std::string_view text);

}  // namespace freerun
