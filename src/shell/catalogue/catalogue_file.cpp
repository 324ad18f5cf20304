/*
 * Opens one catalogue file and hands its document to the caller's reader, turning a failed open or
 * a ContentError into a logged error and false.
 */
#include "shell/catalogue/catalogue_file.h"

#include <memory>
#include <string>

#include "engine/log.h"
#include "foundation/content_error.h"
#include "foundation/xml/xml_utils.h"

namespace freerun {

bool ReadCatalogueFile(std::string_view folder, std::string_view file, std::string_view what,
                       const std::function<void(pugi::xml_node document)>& read) {
  const std::string path = std::string(folder) + "/" + std::string(file);
  const std::unique_ptr<pugi::xml_document> document =
      XmlUtils::OpenXMLDocument(folder, file, XmlUtils::OpenXmlType::Normal, true);
  if (!document) {
    engine::Log::Error(std::string(what) + " " + path + " cannot be read");
    return false;
  }
  try {
    read(*document);
  } catch (const ContentError& e) {
    // Nothing is rolled back here: what `read` stored before it threw stays with the caller.
    // Exceptions of other types pass through.
    engine::Log::Error(e.InFile(path, *document).what());
    return false;
  }
  return true;
}

}  // namespace freerun
