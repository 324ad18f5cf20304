#pragma once
// Checks the languages and texts of "Localization" the way the game reads them: the list and the table load,
// English (the fallback) is listed, every language's code is its own and its font is in the content, and every
// key that content or the interface uses has a text in every language. The keys content uses: "item_" + each
// store item, location and story (without "_HUNTER", and each story with it too), the hint of each help area,
// the item of each trick area, and each literal text of a MessageOnScreen action.

#include <filesystem>

#include "content_check.h"

namespace freerun::tools {

// Appends the faults found under `root` (already the content root of the resource manager).
void CheckLocalization(const std::filesystem::path& root, ContentFaults& faults, ContentReport& report);

}  // namespace freerun::tools
