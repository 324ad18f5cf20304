// Parses the input as a content document with the readers' settings and runs every attribute parser over
// every attribute, the required-value helpers over every element and the entry point's error report. Content
// errors are expected; anything else (a crash, a sanitizer report, another exception) is a fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/log.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {
namespace fuzz_xml {
enum class Kind { Zero = 0, One = 1, Big = 1000, Negative = -3 };
}  // namespace fuzz_xml
FREERUN_ENUM_NAMES(fuzz_xml::Kind, {"Zero", fuzz_xml::Kind::Zero}, {"One", fuzz_xml::Kind::One},
                   {"Big", fuzz_xml::Kind::Big}, {"Negative", fuzz_xml::Kind::Negative});
}  // namespace freerun

namespace {

using freerun::ContentError;
using freerun::XmlUtils;

template <class F>
void Expecting(const pugi::xml_document& doc, F&& read) {
  try {
    read();
  } catch (const ContentError& e) {
    (void)e.InFile("fuzz.xml", doc).what();
  }
}

void ReadAttributes(const pugi::xml_document& doc, pugi::xml_node node) {
  for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
    Expecting(doc, [&] { XmlUtils::ParseInt(a, 0); });
    Expecting(doc, [&] { XmlUtils::ParseLong(a, 0); });
    Expecting(doc, [&] { XmlUtils::ParseUint(a, 0); });
    Expecting(doc, [&] { XmlUtils::ParseFloat(a, 0.0f); });
    Expecting(doc, [&] { XmlUtils::ParseDouble(a, 0.0); });
    Expecting(doc, [&] { XmlUtils::ParseBool(a, false); });
    (void)XmlUtils::ParseString(a, "");
    (void)XmlUtils::ParseEnum(a, freerun::fuzz_xml::Kind::Zero);
  }
  Expecting(doc, [&] { XmlUtils::Require(node, "Name"); });
  Expecting(doc, [&] { XmlUtils::RequireChild(node, "Child"); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (freerun::engine::Log::SetConsoleEnabled(false), true);
  (void)quiet;
  std::unique_ptr<pugi::xml_document> doc;
  try {
    doc = XmlUtils::OpenXMLDocFromString(std::string_view(reinterpret_cast<const char*>(data), size), true,
                                         "fuzz.xml");
  } catch (const ContentError&) {
    return 0;
  }
  // Depth first without recursion: inputs may nest deeper than the stack allows.
  pugi::xml_node node = doc->first_child();
  while (node) {
    if (node.type() == pugi::node_element) ReadAttributes(*doc, node);
    if (node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) node = node.parent();
    if (node) node = node.next_sibling();
  }
  return 0;
}
