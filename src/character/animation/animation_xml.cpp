/*
 * Turns attribute text into values for the moves-file readers: SplitPipe cuts the text, the
 * parsers convert the pieces, and a piece that cannot be read becomes a ContentError tied to its
 * attribute.
 */
#include "character/animation/animation_xml.h"

#include <stdexcept>

#include "foundation/content_error.h"
#include "foundation/util/string_extensions.h"
#include "foundation/xml/xml_utils.h"

namespace freerun::animation_xml {

std::vector<std::string> SplitPipe(std::string_view text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  // Empty pieces are kept: "1||2" gives "1", "" and "2".
  for (std::size_t bar = text.find('|'); bar != std::string_view::npos; bar = text.find('|', start)) {
    pieces.emplace_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  pieces.emplace_back(text.substr(start));
  return pieces;
}

std::optional<float> ParseFloatPiece(std::string_view text) { return XmlUtils::ReadFloat(text); }

std::vector<int> ParseIntList(pugi::xml_attribute attr) {
  std::vector<int> values;
  // Returns early because SplitPipe gives one empty piece for empty text, which AsInt would then
  // be asked to read.
  if (!attr || std::string_view(attr.value()).empty()) return values;
  for (const std::string& piece : SplitPipe(attr.value())) {
    try {
      values.push_back(ObjectTypeExtensions::AsInt(piece));
    } catch (const std::invalid_argument&) {
      throw ContentError::ForAttribute(attr, "\"" + piece + "\" in \"" + attr.value() + "\" is not an integer");
    }
  }
  return values;
}

Point ParsePoint(pugi::xml_attribute attr) {
  const std::vector<std::string> pieces = SplitPipe(attr.value());
  // Any piece count other than two leaves both values empty, so "1" and "1|2|3" fail the same test
  // as a bad number.
  std::optional<float> x = pieces.size() == 2 ? ParseFloatPiece(pieces[0]) : std::nullopt;
  std::optional<float> y = pieces.size() == 2 ? ParseFloatPiece(pieces[1]) : std::nullopt;
  if (!x || !y) throw ContentError::ForAttribute(attr, "expected two numbers separated by \"|\"");
  return {*x, *y};
}

int RequireInt(pugi::xml_node node, const char* name) { return XmlUtils::ParseInt(XmlUtils::Require(node, name), 0); }

}  // namespace freerun::animation_xml
