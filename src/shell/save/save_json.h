#pragma once
// The reader of every JSON text a save holds (the document, its section strings, the older JSON save).
//
// A save is the player's file, not ours: it may be damaged or made by hand. So its nesting is bounded where
// it is read (a document nested deeper is refused before it is built, and nothing later walks a deeper one),
// and members are put into their objects in constant time, so reading stays linear in the text's size. The
// document keeps its members in file order; a name given twice keeps its first place and its last value.

#include <cstddef>
#include <string>
#include <string_view>

#include "foundation/json/json_utils.h"

namespace freerun::save_json {

using Json = JsonUtils::Json;

// Objects and arrays inside one another, the outermost included. The save's own document is three deep.
inline constexpr std::size_t kMaxNesting = 64;

// Parses `text` into `value`; false, with `error` saying why (bad JSON, or nested deeper than kMaxNesting),
// when it cannot.
bool Parse(std::string_view text, Json& value, std::string& error);

}  // namespace freerun::save_json
