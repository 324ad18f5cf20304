#pragma once
// Checks what every level of the pack (LevelXmls/*.xml with a Track) names, built in both modes as the game
// builds it: its object files, the model files of its figures (body, stocks, skins) and props, and the
// pictures of its images, animations, particles, items and trick areas (Sets::FileFaults and
// Sets::MissingPictures, what the programs that play a level refuse it for). Each file that is missing or
// damaged is one fault under its own name, saying which levels need it. A file an earlier check reports
// already (a file of LevelXmls that does not parse, a model that does not load, an atlas index that does not
// parse) is not reported again, nor is a level that does not build (the trigger check says so).

#include <filesystem>

#include "content_check.h"

namespace freerun::tools {

// Appends the faults found under `root` (already the content root of the resource manager).
void CheckLevelFiles(const std::filesystem::path& root, ContentReport& report);

}  // namespace freerun::tools
