#pragma once
// Opening content XML documents and reading their attributes with defaults.
//
// Every parser takes the attribute itself as the node's lookup by name gives it: an empty handle is a missing
// attribute and gives the default. A present value is trimmed of surrounding whitespace and must then be a
// number in the C syntax (an optional "+" or "-", no thousands separators, "." as the decimal point, never
// the locale's); anything else, an empty value, a value out of the type's range or a non-finite number is a
// ContentError naming the attribute and its value.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <pugixml.hpp>

#include "foundation/content_error.h"
#include "foundation/xml/enum_names.h"

namespace freerun {

class XmlUtils {
 public:
  // Where a document comes from.
  enum class OpenXmlType {
    Normal = 0,           // a packaged text resource
    ForcedResourced = 1,  // the same
    ForcedExternal = 2,   // a file of the device's file system, read whole
  };

  // Opens `path` joined with `file` (an empty `file` leaves `path` as it is). With `ignoreComments` the
  // comments are dropped while parsing, so no node has comment children. Never throws: a missing resource or
  // file is logged as information, a malformed document as a warning naming the file and where it breaks,
  // and both give nullptr.
  static std::unique_ptr<pugi::xml_document> OpenXMLDocument(std::string_view path, std::string_view file,
                                                             OpenXmlType openType, bool ignoreComments);

  // Parses a text with the same settings; throws ContentError (naming `sourceName`) when it is malformed.
  static std::unique_ptr<pugi::xml_document> OpenXMLDocFromString(std::string_view text, bool ignoreComments,
                                                                  std::string_view sourceName = {});

  static int ParseInt(pugi::xml_attribute attr, int defVal);
  static long long ParseLong(pugi::xml_attribute attr, long long defVal);
  static unsigned int ParseUint(pugi::xml_attribute attr, unsigned int defVal);
  static float ParseFloat(pugi::xml_attribute attr, float defVal);
  static double ParseDouble(pugi::xml_attribute attr, double defVal);
  // The value unchanged (an empty value gives "").
  static std::string ParseString(pugi::xml_attribute attr, std::string_view defVal);
  // A name (of a figure, a model, a spawn point, an object, a move, a file, ...): the value unchanged, at
  // most content_limits::kNameBytes bytes; a longer one is a ContentError naming the attribute, which
  // refuses the level that gives it.
  static std::string ParseName(pugi::xml_attribute attr, std::string_view defVal);
  // The present attribute's value as a name, without a copy; a ContentError when it is longer.
  static std::string_view NameOf(pugi::xml_attribute attr);
  // What is wrong with `text` as a name: "" for a name, else the content error's detail.
  static std::string NameFault(std::string_view text);
  // "true" or "false" in any case, otherwise a 32-bit integer that is true above 0.
  static bool ParseBool(pugi::xml_attribute attr, bool defVal);

  // A defined value of T by name (case ignored) or number. Never fails: anything else logs a warning and
  // gives `defVal`. T declares its names with FREERUN_ENUM_NAMES (foundation/xml/enum_names.h).
  template <class T>
  static T ParseEnum(pugi::xml_attribute attr, T defVal);

  // The attribute `name` of `node`; throws ContentError naming the element and the attribute when missing.
  static pugi::xml_attribute Require(pugi::xml_node node, const char* name);
  // The attribute `name` of `node` read as a name (ParseName); a ContentError naming the element and the
  // attribute when it is missing or too long.
  static std::string RequireName(pugi::xml_node node, const char* name);
  // The first child element `name` of `node`; throws ContentError naming both when missing.
  static pugi::xml_node RequireChild(pugi::xml_node node, const char* name);

  // A trimmed decimal in the attribute syntax (a value too small for a float gives the nearest, 0 at
  // worst); nothing when it is malformed, too large or not finite.
  static std::optional<float> ReadFloat(std::string_view text);
  // The same text but for the case of ASCII letters.
  static bool SameTextIgnoringCase(std::string_view a, std::string_view b);

 private:
  static std::string_view Trim(std::string_view text);
  // Reads a trimmed integer for ParseEnum; false when the text is no integer.
  static bool ReadEnumNumber(std::string_view text, long long& number);
  static void WarnUndefinedEnum(pugi::xml_attribute attr);
};

template <class T>
T XmlUtils::ParseEnum(pugi::xml_attribute attr, T defVal) {
  static_assert(std::is_enum_v<T>, "ParseEnum reads enumerations");
  if (!attr) return defVal;
  const std::string_view text = Trim(attr.value());
  for (const EnumName<T>& entry : EnumNames<T>::values) {
    if (SameTextIgnoringCase(entry.name, text)) return entry.value;
  }
  long long number = 0;
  if (ReadEnumNumber(text, number)) {
    for (const EnumName<T>& entry : EnumNames<T>::values) {
      if (static_cast<long long>(entry.value) == number) return entry.value;
    }
  }
  WarnUndefinedEnum(attr);
  return defVal;
}

}  // namespace freerun
