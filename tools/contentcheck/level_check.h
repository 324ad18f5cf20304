#pragma once
// Checks what a level of the pack names, from each of its builds (the trigger check builds every level in
// both modes as the game builds it, once for both checks): its object files, the model files of its figures
// (body, stocks, skins: missing ones, and those the model check found not to load) and props, the pictures
// of its images, animations, particles, items and trick areas, the templates file its scripts read
// (Sets::FileFaults and Sets::MissingPictures), and the build file that stops its build because it is missing
// or damaged. Each such file is one fault under its own name, saying which levels need it
// (ContentFaults::Need). A file another check reports already (a file of LevelXmls that does not parse, a
// model that does not load, an atlas index that does not parse) is not reported again, nor is a level that
// does not build for another reason (the trigger check says so).

#include <set>
#include <string>

#include "content_faults.h"
#include "level/build/file_fault.h"
#include "level/build/sets.h"

namespace freerun::tools {

// The files one build of `level` (its name in LevelXmls) lacked: `sets` is the build, or null when it
// failed, with `unusableBuildFile` set when a build file stopped it; `unusableModels` are the model files
// ("Models/1.xml") that do not load.
void CheckLevelFiles(const Sets* sets, const FileFault& unusableBuildFile,
                     const std::set<std::string>& unusableModels, const std::string& level, ContentFaults& faults);

}  // namespace freerun::tools
