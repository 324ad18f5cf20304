/*
 * Finds the reason by repeating the load in stages, lookup, text and parse, and returns at the
 * first that fails. "cannot be read" is left for a file that passes them all.
 */
#include "level/build/file_fault.h"

#include "foundation/content_error.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

std::string UnreadXmlReason(std::string_view path) {
  if (!ResourceManager::FindResource(path, ResourceManager::Kind::Text)) return "is missing";
  const std::string text = ResourceManager::GetTextFromResources(path);
  if (text.empty()) return "is empty";
  try {
    XmlUtils::OpenXMLDocFromString(text, true, path);
  } catch (const ContentError& e) {
    return "is not well-formed XML: " + e.Detail();
  }
  return "cannot be read";
}

}  // namespace freerun
