#pragma once
// Typed reads and writes of section values, shared by the six sections and the older-save import.

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/json/json_utils.h"
#include "shell/save/base_user_holder.h"
#include "shell/save/save_json.h"

namespace freerun::save_values {

using Json = JsonUtils::Json;

// a + b held to the int range: a balance or count read from a save may already sit at a limit.
inline int SaturatingAdd(int a, int b) {
  return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT_MIN, INT_MAX));
}

// Compact JSON text for a section string. Text that is no UTF-8 (an older save may bring it) is written with
// replacement characters instead of failing the save.
template <class AnyJson>
std::string Compact(const AnyJson& value) {
  return value.dump(-1, ' ', false, AnyJson::error_handler_t::replace);
}

// An object for a map written out in its own (sorted) order: members go in by name without a search through
// the ones before, as a document's ordered members would need, and come out in the same order.
using SortedJson = nlohmann::json;

// A float as the JSON number of its shortest decimal text, so 0.4f is written "0.4".
inline Json Float(float value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  double shortest = 0;
  std::from_chars(text, result.ptr, shortest);
  return shortest;
}

// A string member or JSON null; SaveFormatError for anything else.
inline std::optional<std::string> OptionalText(const Json& section, std::string_view name,
                                               std::optional<std::string> defValue) {
  const auto it = section.find(name);
  if (it == section.end()) return defValue;
  if (it->is_null()) return std::nullopt;
  if (!it->is_string()) throw SaveFormatError("\"" + std::string(name) + "\" is neither text nor null: " + it->dump());
  return it->get<std::string>();
}

inline Json OptionalTextValue(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

// Parses a section string that holds compact JSON; SaveFormatError when it does not parse.
inline Json ParseEmbedded(std::string_view text, std::string_view what) {
  Json parsed;
  std::string error;
  if (!save_json::Parse(text, parsed, error)) {
    throw SaveFormatError("\"" + std::string(what) + "\" holds no JSON: " + error);
  }
  return parsed;
}

}  // namespace freerun::save_values
