/*
 * Turns what one build of a level lacked into needs recorded with ContentFaults, which later names
 * each file once with its levels.
 */
#include "level_check.h"

#include "foundation/util/quoted_text.h"

namespace freerun::tools {

void CheckLevelFiles(const Sets* sets, const FileFault& unusableBuildFile,
                     const std::set<std::string>& unusableModels, const std::string& level, ContentFaults& faults) {
  if (!sets) {
    if (!unusableBuildFile.file.empty()) faults.Need(unusableBuildFile.file, unusableBuildFile.what, level);
    return;
  }
  for (const FileFault& fault : sets->FileFaults()) faults.Need(fault.file, fault.what, level);
  // The build names only the figures' missing files: the figures are made from the rest once it is done.
  for (const UserData& figure : sets->UserData()) {
    for (const std::string& skin : figure.Skins) {
      std::string file = std::string(Sets::kModelsFolder) + "/" + skin;
      // A skin can be named with or without its extension, but the lookup needs the spelling used
      // in unusableModels, such as "Models/1.xml".
      if (!file.ends_with(".xml")) file += ".xml";
      if (unusableModels.count(file) > 0) {
        faults.Need(file, "does not load as the model of the figure " + Quoted(figure.Name), level);
      }
    }
  }
  for (const std::string& picture : sets->MissingPictures()) {
    // Without a slash, rfind gives npos and adding 1 wraps to 0, so the whole string is kept.
    const std::string name = picture.substr(picture.rfind('/') + 1);
    faults.Need(picture + ".json", "is missing: no picture " + Quoted(name) + " to show", level);
  }
}

}  // namespace freerun::tools
