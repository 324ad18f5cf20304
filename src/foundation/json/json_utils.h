#pragma once
// Typed lookups with defaults in a JSON tree, as the save sections read their members.
//
// Conversions (AsInt, AsFloat, AsString) follow the JSON reader's own where it has one and add text:
// - AsString: a string's own characters; any other value its JSON text ("12", "1.5", "true", "null").
// - AsInt / AsFloat: numbers convert directly (AsInt truncates toward zero and saturates at the int range),
//   booleans give 1 or 0, a string is read as a number in the C syntax ("12" gives 12, "12.7" gives 12).
//   Anything else (null, objects, arrays, text that is no number) throws JsonUtils::ConversionError.

#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace freerun {

class JsonUtils {
 public:
  using Json = nlohmann::ordered_json;

  // A value the lookups cannot convert to the asked type.
  class ConversionError : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The member `name` of an object; for an array the first match among its children in order, depth first
  // (nested arrays are searched too, objects only by their own members); nullptr for anything else or no match.
  static const Json* GetNode(const Json& node, std::string_view name);
  static const Json* GetNode(const Json* node, std::string_view name);

  static int GetInt(const Json& jsonClass, std::string_view name, int defValue);
  static float GetFloat(const Json& jsonClass, std::string_view name, float defValue);
  static std::string GetText(const Json& jsonClass, std::string_view name, std::string_view defValue);
  // True exactly when the found node's text is "1" or, in upper case, "TRUE"; `defValue` without a node.
  static bool GetBool(const Json& jsonClass, std::string_view name, bool defValue);

  static std::string AsString(const Json& token);
  static int AsInt(const Json& token);
  static float AsFloat(const Json& token);
};

}  // namespace freerun
