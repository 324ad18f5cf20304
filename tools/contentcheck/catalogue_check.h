#pragma once
// Checks the two catalogues of "Commons" the way the game reads them, then against the rest of the pack: the
// three locations in both modes, every story's level file, reward templates of one to three stars, tricks
// and the starting tricks in the store, star rules naming stories that exist, every coins system with every
// coin kind, gear ids that are model files, the gadget, every level of LevelXmls played by a story, and the trick
// areas of the levels naming store tricks.

#include <filesystem>
#include <vector>

#include "content_check.h"

namespace freerun::tools {

// Appends the faults found under `root` (already the content root of the resource manager).
void CheckCatalogues(const std::filesystem::path& root, ContentFaults& faults, ContentReport& report);

}  // namespace freerun::tools
