#include "sound_check.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "character/animation/animation_xml.h"
#include "foundation/content_error.h"
#include "shell/sound/sound_type.h"

namespace freerun::tools {

namespace {

constexpr const char* kExtensions[] = {".wav", ".ogg"};

class SoundChecker {
 public:
  SoundChecker(std::filesystem::path root, ContentReport& report) : root_(std::move(root)), report_(report) {}

  void Run() {
    for (std::string_view name : kSoundTypeNames) RequireClip("Sounds", std::string(name), "Sounds", "the code's effects");
    for (std::string_view name : kMusicTypeNames) RequireClip("Music", std::string(name), "Music", "the code's music");
    pugi::xml_document moves;
    if (moves.load_file((root_ / "Animations/moves.xml").c_str())) CheckFile(moves, "Animations/moves.xml");
    ForEachLevelFile(root_, [&](const pugi::xml_document& doc, const std::string& file) { CheckFile(doc, file); });
    report_.sounds = static_cast<int>(found_.size());
  }

 private:
  bool HasClip(const std::string& folder, const std::string& name) const {
    std::error_code ec;
    for (const char* extension : kExtensions) {
      if (std::filesystem::is_regular_file(root_ / folder / (name + extension), ec)) return true;
    }
    return false;
  }

  void RequireClip(const std::string& folder, const std::string& name, const std::string& file, const std::string& element) {
    if (name.empty() || name.starts_with("_")) return;  // nothing named, or a trigger variable
    if (HasClip(folder, name)) {
      found_.insert(folder + "/" + name);
      return;
    }
    report_.faults.push_back({file, element, "names the clip \"" + name + "\", which " + folder + "/ lacks (.wav or .ogg)"});
  }

  // A file that does not parse is reported by its own check.
  void CheckFile(const pugi::xml_document& doc, const std::string& file) {
    for (pugi::xpath_node sound : doc.select_nodes("//Sound[@Name]")) {
      for (const std::string& name : animation_xml::SplitPipe(sound.node().attribute("Name").value())) {
        RequireClip("Sounds", name, file, ElementPath(sound.node()));
      }
    }
    for (pugi::xpath_node owner : doc.select_nodes("//*[@Sounds]")) {
      for (const std::string& name : animation_xml::SplitPipe(owner.node().attribute("Sounds").value())) {
        RequireClip("Sounds", name, file, ElementPath(owner.node()));
      }
    }
    for (pugi::xpath_node music : doc.select_nodes("//Music[@Name]")) {
      RequireClip("Music", music.node().attribute("Name").value(), file, ElementPath(music.node()));
    }
  }

  std::filesystem::path root_;
  ContentReport& report_;
  std::set<std::string> found_;
};

}  // namespace

void CheckSounds(const std::filesystem::path& root, ContentReport& report) { SoundChecker(root, report).Run(); }

}  // namespace freerun::tools
