/*
 * Loads XML documents and turns their attributes into checked values. OpenXMLDocument reads a file
 * or a resource and answers null with a log line when the text is absent or malformed, while
 * OpenXMLDocFromString throws ContentError for malformed text. The Parse methods give the caller's
 * default for a missing attribute; a number, boolean or name that is present but invalid throws
 * instead. Numeric text goes through ReadNumber, whose status separates malformed text from a
 * value that does not fit. The Require methods throw when the attribute or element itself is
 * absent.
 */
#include "foundation/xml/xml_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/log.h"
#include "foundation/content_limits.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/util/quoted_text.h"

namespace freerun {
namespace {

// The result is a view into the caller's text, which must outlive it. Blank text gives an empty
// view; "  12 " gives the 2 characters from index 2.
std::string_view TrimSpace(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

enum class NumberStatus { Ok, Malformed, OutOfRange };

// For a decimal in the C syntax that does not fit a floating type: whether it is too small (its magnitude
// below 1) rather than too large. The decimal exponent of its first significant digit decides.
bool IsTooSmall(std::string_view text) {
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t e = text.find_first_of("eE");
  const std::string_view mantissa = text.substr(0, e);
  // Without a point, find gives npos and the minimum places the point just after the last digit.
  const std::size_t point = std::min(mantissa.find('.'), mantissa.size());
  const std::size_t first = mantissa.find_first_of("123456789");
  if (first == std::string_view::npos) return true;  // all zeros
  // The power of ten of the first nonzero digit: "123.4" has point 3 and first 0, giving 2;
  // "0.00012" has point 1 and first 5, giving -4.
  long long exponent = first < point ? static_cast<long long>(point - first) - 1
                                     : -static_cast<long long>(first - point);
  if (e != std::string_view::npos) {
    std::string_view digits = text.substr(e + 1);
    bool negative = false;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
      negative = digits.front() == '-';
      digits.remove_prefix(1);
    }
    long long value = 0;
    // The cap keeps value * 10 from overflowing on a very long exponent. Each character is known
    // to be a digit, since the caller has already had the whole text matched as a number.
    for (char c : digits) value = std::min(value * 10 + (c - '0'), 1000000000LL);  // saturates
    exponent += negative ? -value : value;
  }
  return exponent < 0;
}

// Reads one number that must fill the whole text; surrounding blanks are the caller's job to trim.
// `out` is written only when the status is Ok, so on failure it keeps its earlier value.
template <class T>
NumberStatus ReadNumber(std::string_view text, T& out) {
  if (!text.empty() && text.front() == '+') {
    // from_chars accepts no leading plus, so it is dropped here. The sign check after it stops
    // "+-5" from being read as -5.
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) return NumberStatus::Malformed;
  }
  if (text.empty()) return NumberStatus::Malformed;
  const char* end = text.data() + text.size();
  T value{};
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if constexpr (std::is_floating_point_v<T>) {
    // A decimal too small for the type is the nearest value: a subnormal when a wider type holds it, else 0.
    if (ec == std::errc::result_out_of_range && ptr == end && IsTooSmall(text)) {
      long double wide = 0;
      const auto [wideEnd, wideError] = std::from_chars(text.data(), end, wide);
      const bool negative = text.front() == '-';
      // For a float, "1e-40" fits the wider type and is narrowed to a subnormal. Where even the
      // wider type fails, the result is a zero that keeps the sign of the text.
      out = wideError == std::errc() && wideEnd == end ? static_cast<T>(wide) : (negative ? -T(0) : T(0));
      return NumberStatus::Ok;
    }
  }
  // The end check matters: "3000000000" as an int is out of range, but "3000000000px" is not a
  // number at all and falls through to Malformed.
  if (ec == std::errc::result_out_of_range && ptr == end) return NumberStatus::OutOfRange;
  if (ec != std::errc() || ptr != end) return NumberStatus::Malformed;
  if constexpr (std::is_floating_point_v<T>) {
    if (!std::isfinite(value)) return NumberStatus::Malformed;  // "inf" and "nan" are no content numbers
  }
  out = value;
  return NumberStatus::Ok;
}

// Shared by the typed number parsers; T comes from the default's type. The default covers only a
// missing attribute: one that is present but empty is malformed and throws.
template <class T>
T ParseNumberAttribute(pugi::xml_attribute attr, T defVal, std::string_view typeName) {
  if (!attr) return defVal;
  T value{};
  switch (ReadNumber(TrimSpace(attr.value()), value)) {
    case NumberStatus::Ok:
      return value;
    case NumberStatus::OutOfRange:
      throw ContentError::ForAttribute(
          attr, "value " + Quoted(attr.value()) + " is out of range for " + std::string(typeName));
    case NumberStatus::Malformed:
      break;
  }
  throw ContentError::ForAttribute(attr, "value " + Quoted(attr.value()) + " is not " + std::string(typeName));
}

std::string JoinPath(std::string_view path, std::string_view file) {
  if (file.empty()) return std::string(path);
  // A file starting with "/" is taken as absolute and replaces the path: "levels" with "a.xml"
  // gives "levels/a.xml", with "/a.xml" just "/a.xml".
  if (path.empty() || file.front() == '/') return std::string(file);
  std::string joined(path);
  if (joined.back() != '/' && joined.back() != '\\') joined += '/';
  return joined + std::string(file);
}

std::optional<std::string> ReadExternalFile(const std::string& path) {
  std::error_code ec;
  // Rules out directories as well as missing paths, and the error code form reports failure
  // without throwing. An existing empty file still gives a present, empty text.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// 1-based line and column of a byte offset, for messages.
std::string Location(std::string_view text, std::ptrdiff_t offset) {
  // The offset is clamped to the text, so a negative or too large one cannot make substr throw.
  const std::string_view before =
      text.substr(0, std::min(static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0)), text.size()));
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
  const std::size_t lastBreak = before.rfind('\n');
  const std::size_t column = lastBreak == std::string_view::npos ? before.size() + 1 : before.size() - lastBreak;
  return "offset " + std::to_string(offset) + " (line " + std::to_string(line) + ", column " +
         std::to_string(column) + ")";
}

}  // namespace

std::string_view XmlUtils::Trim(std::string_view text) { return TrimSpace(text); }

// Folds only ASCII letters, so the outcome does not depend on the locale; other bytes must match
// exactly.
bool XmlUtils::SameTextIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
           return lower(x) == lower(y);
         });
}

// Does not trim, so text with surrounding blanks is refused unless the caller has trimmed it;
// `number` is unchanged on failure.
bool XmlUtils::ReadEnumNumber(std::string_view text, long long& number) {
  return ReadNumber(text, number) == NumberStatus::Ok;
}

// Gives no value for both malformed and too large text, where ParseFloat would throw.
std::optional<float> XmlUtils::ReadFloat(std::string_view text) {
  float value = 0;
  if (ReadNumber(TrimSpace(text), value) != NumberStatus::Ok) return std::nullopt;
  return value;
}

void XmlUtils::WarnUndefinedEnum(pugi::xml_attribute attr) {
  engine::Log::Warning("[XmlUtils]: attribute \"" + std::string(attr.name()) + "\" has the value " +
                       Quoted(attr.value()) + ", which names no defined value; the default is used");
}

std::unique_ptr<pugi::xml_document> XmlUtils::OpenXMLDocFromString(std::string_view text, bool ignoreComments,
                                                                  std::string_view sourceName) {
  auto doc = std::make_unique<pugi::xml_document>();
  // pugixml drops comments by default, so keeping them takes an extra flag.
  const unsigned int flags = pugi::parse_default | (ignoreComments ? 0u : pugi::parse_comments);
  // load_buffer parses its own copy, so `text` may go away afterwards. Nodes and attributes are
  // handles into the document, so the returned owner must outlive them.
  pugi::xml_parse_result result = doc->load_buffer(text.data(), text.size(), flags, pugi::encoding_auto);
  if (!result) {
    throw ContentError("malformed XML at " + Location(text, result.offset) + ": " + result.description(), {}, {},
                       std::string(sourceName));
  }
  return doc;
}

std::unique_ptr<pugi::xml_document> XmlUtils::OpenXMLDocument(std::string_view path, std::string_view file,
                                                             OpenXmlType openType, bool ignoreComments) {
  const std::string joined = JoinPath(path, file);
  std::string text;
  if (openType == OpenXmlType::ForcedExternal) {
    std::optional<std::string> read = ReadExternalFile(joined);
    if (!read) {
      engine::Log::Info("[XmlUtils]: cannot open XML document " + Quoted(joined) + ": no such file");
      return nullptr;
    }
    text = std::move(*read);
  } else {
    text = ResourceManager::GetTextFromResources(joined);
    // Empty text is the only sign of failure looked at here, so a missing and an empty resource
    // are treated alike.
    if (text.empty()) {
      engine::Log::Info("[XmlUtils]: cannot open XML document " + Quoted(joined) +
                        ": no such resource, or it is empty");
      return nullptr;
    }
  }
  try {
    // The joined path goes along as the source name, so that an error can tell which document was
    // malformed. The exception stops here: callers of this method need to test for null.
    return OpenXMLDocFromString(text, ignoreComments, joined);
  } catch (const ContentError& e) {
    engine::Log::Warning(std::string("[XmlUtils]: ") + e.what());
    return nullptr;
  }
}

int XmlUtils::ParseInt(pugi::xml_attribute attr, int defVal) {
  return ParseNumberAttribute(attr, defVal, "a 32-bit integer");
}

long long XmlUtils::ParseLong(pugi::xml_attribute attr, long long defVal) {
  return ParseNumberAttribute(attr, defVal, "a 64-bit integer");
}

unsigned int XmlUtils::ParseUint(pugi::xml_attribute attr, unsigned int defVal) {
  return ParseNumberAttribute(attr, defVal, "a 32-bit unsigned integer");
}

float XmlUtils::ParseFloat(pugi::xml_attribute attr, float defVal) {
  return ParseNumberAttribute(attr, defVal, "a single-precision number");
}

double XmlUtils::ParseDouble(pugi::xml_attribute attr, double defVal) {
  return ParseNumberAttribute(attr, defVal, "a double-precision number");
}

// Takes the value as it is, with neither trimming nor the length limit that ParseName applies.
std::string XmlUtils::ParseString(pugi::xml_attribute attr, std::string_view defVal) {
  return attr ? std::string(attr.value()) : std::string(defVal);
}

// An empty result means the name is acceptable; exactly kBytes bytes still pass. The limit counts
// bytes, not characters.
std::string XmlUtils::NameFault(std::string_view text) {
  constexpr auto kBytes = static_cast<std::size_t>(content_limits::kNameBytes);
  if (text.size() <= kBytes) return {};
  return "the name " + Quoted(text) + " is longer than " + std::to_string(kBytes) + " bytes";
}

// The view points into the document's storage and is valid only while the document lives and the
// attribute is unchanged. A missing attribute reads as an empty name, without an error.
std::string_view XmlUtils::NameOf(pugi::xml_attribute attr) {
  const std::string_view name = attr.value();
  if (std::string fault = NameFault(name); !fault.empty()) throw ContentError::ForAttribute(attr, std::move(fault));
  return name;
}

std::string XmlUtils::ParseName(pugi::xml_attribute attr, std::string_view defVal) {
  return attr ? std::string(NameOf(attr)) : std::string(defVal);
}

std::string XmlUtils::RequireName(pugi::xml_node node, const char* name) {
  // Absence is reported first, so the length check below runs on an attribute that exists.
  const pugi::xml_attribute attr = Require(node, name);
  if (std::string fault = NameFault(attr.value()); !fault.empty()) {
    throw ContentError(std::move(fault), ElementPath(node), name);
  }
  return attr.value();
}

bool XmlUtils::ParseBool(pugi::xml_attribute attr, bool defVal) {
  if (!attr) return defVal;
  const std::string_view text = Trim(attr.value());
  if (SameTextIgnoringCase(text, "true")) return true;
  if (SameTextIgnoringCase(text, "false")) return false;
  int number = 0;
  if (ReadNumber(text, number) != NumberStatus::Ok) {
    throw ContentError::ForAttribute(
        attr, "value " + Quoted(attr.value()) + " is neither \"true\", \"false\" nor a 32-bit integer");
  }
  // Any positive number is true, so "2" is true while "0" and "-1" are false. Empty text has
  // already thrown above.
  return number > 0;
}

pugi::xml_attribute XmlUtils::Require(pugi::xml_node node, const char* name) {
  pugi::xml_attribute attr = node.attribute(name);
  if (!attr) throw ContentError("required attribute is missing", ElementPath(node), name);
  return attr;
}

pugi::xml_node XmlUtils::RequireChild(pugi::xml_node node, const char* name) {
  // With several children of this name, the first one is returned.
  pugi::xml_node child = node.child(name);
  if (!child) throw ContentError("required element " + Quoted(name) + " is missing", ElementPath(node));
  return child;
}

}  // namespace freerun
