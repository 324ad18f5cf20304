#include "level_check.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "character/animation/animation_library.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "level/build/sets.h"

namespace freerun::tools {

namespace {

// Levels named in a fault before "and N more".
constexpr std::size_t kLevelsNamed = 3;

// A file some levels need, what is wrong with it and the levels that need it, in the order met.
struct Needed {
  std::string what;
  std::vector<std::string> levels;
};

class LevelFileChecker {
 public:
  LevelFileChecker(const std::filesystem::path& root, ContentReport& report) : root_(root), report_(report) {}

  void Run() {
    const std::vector<std::string> levels = TrackLevels(root_);
    if (levels.empty()) return;
    // Props and animated props take their moves from the moves file.
    AnimationLibrary library;
    engine::Engine engine(std::make_unique<engine::ManualClock>());
    engine::LogCapture quiet;
    if (!library.Loader().Init()) return;  // reported by the moves check
    for (const std::string& level : levels) {
      for (bool hunter : {false, true}) Check(level, hunter);
    }
    for (const std::string& file : order_) Report(file, needed_[file]);
  }

 private:
  void Check(const std::string& level, bool hunter) {
    LevelBuildOptions options;
    options.hunterMode = hunter;
    const std::unique_ptr<Sets> sets = Sets::Load(level, options);
    if (!sets) return;
    for (const FileFault& fault : sets->FileFaults()) Need(fault.file, fault.what, level);
    for (const std::string& picture : sets->MissingPictures()) {
      Need(picture + ".json", "is missing: no picture \"" + picture.substr(picture.rfind('/') + 1) + "\" to show",
           level);
    }
  }

  void Need(const std::string& file, const std::string& what, const std::string& level) {
    auto [it, added] = needed_.try_emplace(file, Needed{what, {}});
    if (added) order_.push_back(file);
    std::vector<std::string>& levels = it->second.levels;
    if (std::find(levels.begin(), levels.end(), level) == levels.end()) levels.push_back(level);
  }

  void Report(const std::string& file, const Needed& needed) {
    const bool known = std::any_of(report_.faults.begin(), report_.faults.end(),
                                   [&](const ContentFault& fault) { return fault.file == file; });
    if (known) return;
    const std::size_t count = needed.levels.size();
    std::string names;
    for (std::size_t i = 0; i < std::min(count, kLevelsNamed); ++i) names += (i == 0 ? "" : ", ") + needed.levels[i];
    if (count > kLevelsNamed) names += " and " + std::to_string(count - kLevelsNamed) + " more";
    report_.faults.push_back(
        {file, {}, needed.what + "; needed by " + (count == 1 ? "the level " : std::to_string(count) + " levels: ") + names});
  }

  const std::filesystem::path& root_;
  ContentReport& report_;
  std::map<std::string, Needed> needed_;
  std::vector<std::string> order_;
};

}  // namespace

void CheckLevelFiles(const std::filesystem::path& root, ContentReport& report) { LevelFileChecker(root, report).Run(); }

}  // namespace freerun::tools
