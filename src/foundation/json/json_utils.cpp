/*
 * Finds a member by name in a JSON tree and converts it to an int, float, text or bool. The Get
 * methods share one path: GetNode locates the value, the default stands in only when there is
 * none, and an As method converts what was found. A member that is present but cannot be
 * converted, such as null for GetInt, therefore throws instead of giving the default. GetBool
 * compares text and so does not go through the number conversion.
 */
#include "foundation/json/json_utils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>

namespace freerun {
namespace {

using Json = JsonUtils::Json;

[[noreturn]] void CannotConvert(const Json& token, std::string_view to) {
  throw JsonUtils::ConversionError("[JsonUtils]: cannot convert " + token.dump() + " to " + std::string(to));
}

// A number value of any JSON kind as a double; strings are read in the C syntax.
double AsNumber(const Json& token, std::string_view to) {
  switch (token.type()) {
    case Json::value_t::number_integer: return static_cast<double>(token.get<std::int64_t>());
    case Json::value_t::number_unsigned: return static_cast<double>(token.get<std::uint64_t>());
    case Json::value_t::number_float: return token.get<double>();
    case Json::value_t::boolean: return token.get<bool>() ? 1.0 : 0.0;
    case Json::value_t::string: {
      const std::string& text = token.get_ref<const std::string&>();
      std::string_view digits = text;
      // from_chars does not accept a leading plus sign, so one is taken off first and "+5" reads
      // as 5.
      if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
      double value = 0;
      auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
      // The whole text must be one finite number: "12abc", " 12" and the empty string throw, and
      // so does "inf", which from_chars itself would accept.
      if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || !std::isfinite(value)) {
        CannotConvert(token, to);
      }
      return value;
    }
    default: CannotConvert(token, to);
  }
}

}  // namespace

const Json* JsonUtils::GetNode(const Json& node, std::string_view name) {
  if (node.is_object()) {
    auto it = node.find(name);
    return it == node.end() ? nullptr : &*it;
  }
  if (node.is_array()) {
    for (const Json& child : node) {
      // The first match ends the search, so looking for "a" in [{"b":1},{"a":2},{"a":3}] gives 2.
      if (const Json* found = GetNode(child, name)) return found;
    }
  }
  return nullptr;
}

const Json* JsonUtils::GetNode(const Json* node, std::string_view name) {
  return node ? GetNode(*node, name) : nullptr;
}

int JsonUtils::GetInt(const Json& jsonClass, std::string_view name, int defValue) {
  const Json* node = GetNode(jsonClass, name);
  return node ? AsInt(*node) : defValue;
}

float JsonUtils::GetFloat(const Json& jsonClass, std::string_view name, float defValue) {
  const Json* node = GetNode(jsonClass, name);
  return node ? AsFloat(*node) : defValue;
}

std::string JsonUtils::GetText(const Json& jsonClass, std::string_view name, std::string_view defValue) {
  const Json* node = GetNode(jsonClass, name);
  return node ? AsString(*node) : std::string(defValue);
}

bool JsonUtils::GetBool(const Json& jsonClass, std::string_view name, bool defValue) {
  const Json* node = GetNode(jsonClass, name);
  if (!node) return defValue;
  std::string text = AsString(*node);
  std::transform(text.begin(), text.end(), text.begin(),
                 [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; });
  // The number 1, the text "1" and a JSON true pass; 1.0 is dumped as "1.0" and gives false.
  return text == "1" || text == "TRUE";
}

std::string JsonUtils::AsString(const Json& token) {
  return token.is_string() ? token.get<std::string>() : token.dump();
}

int JsonUtils::AsInt(const Json& token) {
  if (token.is_number_integer() && !token.is_number_unsigned()) {
    return static_cast<int>(std::clamp<std::int64_t>(token.get<std::int64_t>(), INT_MIN, INT_MAX));
  }
  const double value = std::trunc(AsNumber(token, "int"));
  // Clamping comes before the cast because converting an out-of-range double to int is undefined;
  // 3000000000 gives 2147483647.
  return static_cast<int>(std::clamp(value, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

float JsonUtils::AsFloat(const Json& token) {
  const double limit = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(AsNumber(token, "float"), -limit, limit));
}

}  // namespace freerun
