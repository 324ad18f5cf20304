#include "level_check.h"

#include "foundation/util/quoted_text.h"

namespace freerun::tools {

void CheckLevelFiles(const Sets* sets, const FileFault& unusableBuildFile, const std::string& level,
                     ContentFaults& faults) {
  if (!sets) {
    if (!unusableBuildFile.file.empty()) faults.Need(unusableBuildFile.file, unusableBuildFile.what, level);
    return;
  }
  for (const FileFault& fault : sets->FileFaults()) faults.Need(fault.file, fault.what, level);
  for (const std::string& picture : sets->MissingPictures()) {
    const std::string name = picture.substr(picture.rfind('/') + 1);
    faults.Need(picture + ".json", "is missing: no picture " + Quoted(name) + " to show", level);
  }
}

}  // namespace freerun::tools
