#pragma once
// Opening a catalogue of "Commons" and reading it with the caller's reader, which throws ContentError at the
// first fault; the fault is logged naming the file and the element.

#include <functional>
#include <string_view>

#include <pugixml.hpp>

namespace freerun {

// False (after logging why) when the file cannot be opened or `read` fails.
bool ReadCatalogueFile(std::string_view folder, std::string_view file, std::string_view what,
                       const std::function<void(pugi::xml_node document)>& read);

}  // namespace freerun
