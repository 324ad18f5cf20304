// contentcheck: validates a content root and names every fault.
//   contentcheck [--content DIR]      (default "content")
// Prints one line per fault ("file: element: message") and exits 1 when there is any, else prints a summary
// and exits 0. A folder that is missing or no content pack (no Animations/moves.xml) is one line and exit 1.

#include <cstdio>
#include <filesystem>
#include <string>

#include "character/animation/animation_loader.h"
#include "content_check.h"

int main(int argc, char** argv) {
  std::string content = "content";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--content" && i + 1 < argc) {
      content = argv[++i];
    } else {
      const bool help = arg == "--help";
      std::fprintf(help ? stdout : stderr, "usage: contentcheck [--content DIR]\n");
      return help ? 0 : 2;
    }
  }
  std::error_code ec;
  if (!std::filesystem::is_directory(content, ec)) {
    std::fprintf(stderr, "contentcheck: content folder \"%s\" does not exist\n", content.c_str());
    return 1;
  }
  // As the game refuses it: a folder without the moves file every start reads is no pack whose files could be
  // checked, and a fault for each file it lacks would say nothing more.
  const std::filesystem::path moves =
      std::filesystem::path(freerun::AnimationLoader::kFolder) / freerun::AnimationLoader::kFile;
  if (!std::filesystem::is_regular_file(std::filesystem::path(content) / moves, ec)) {
    std::fprintf(stderr, "contentcheck: content folder \"%s\" is no content pack: it has no %s\n", content.c_str(),
                 moves.c_str());
    return 1;
  }
  const freerun::tools::ContentReport report = freerun::tools::CheckContent(content);
  for (const auto& fault : report.faults) {
    std::printf("%s: %s%s%s\n", fault.file.c_str(), fault.element.c_str(), fault.element.empty() ? "" : ": ",
                fault.message.c_str());
  }
  if (!report.faults.empty()) {
    std::printf("contentcheck: %zu fault(s) in %s\n", report.faults.size(), content.c_str());
    return 1;
  }
  std::printf("contentcheck: %s is sound: %d models, %d moves, %d frame files, %d sprite atlases, %d locations, "
              "%d level files, %d store items, %d languages, %d texts, %d sound clips, %d trigger zones (both modes)\n",
              content.c_str(), report.models, report.moves, report.frameFiles, report.atlases, report.locations,
              report.levelFiles,
              report.storeItems, report.languages, report.texts, report.sounds, report.triggers);
  return 0;
}
