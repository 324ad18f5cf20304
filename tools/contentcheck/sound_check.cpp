/*
 * Looks on disk for the clip behind each sound and music name, taking first the names built into
 * the code, then those in the moves file, then those in the level files. Each lookup goes through
 * HasClip, which remembers its answers, so the report counts distinct clips that exist and not the
 * places that use them.
 */
#include "sound_check.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include <pugixml.hpp>

#include "character/animation/animation_xml.h"
#include "foundation/util/quoted_text.h"
#include "shell/sound/sound_type.h"

namespace freerun::tools {

namespace {

constexpr const char* kExtensions[] = {".wav", ".ogg"};

class SoundChecker {
 public:
  SoundChecker(std::filesystem::path root, ContentFaults& faults, ContentReport& report)
      : root_(std::move(root)), faults_(faults), report_(report) {}

  // Names from the code go straight to HasClip, without the exemptions RequireClip makes for names
  // from content.
  void Run() {
    for (std::string_view name : kSoundTypeNames) {
      if (!HasClip("Sounds", std::string(name))) faults_.Add("Sounds", "the code's effects", Lacks("Sounds", name));
    }
    for (std::string_view name : kMusicTypeNames) {
      if (!HasClip("Music", std::string(name))) faults_.Add("Music", "the code's music", Lacks("Music", name));
    }
    pugi::xml_document moves;
    if (moves.load_file((root_ / "Animations/moves.xml").c_str())) CheckFile(moves, "Animations/moves.xml");
    ForEachLevelFile(root_, [&](const pugi::xml_document& doc, const std::string& file) { CheckFile(doc, file); });
  }

 private:
  // Each clip is looked up on disk once, however many elements name it.
  bool HasClip(const std::string& folder, const std::string& name) {
    // The folder is part of the key, so one name under Sounds and under Music makes two entries.
    // The entry starts as false and is settled only when it is new.
    const auto [entry, added] = clips_.try_emplace(folder + "/" + name, false);
    if (added) {
      std::error_code ec;
      for (const char* extension : kExtensions) {
        // One of the extensions is enough, and a clip present with both still counts once. A file
        // system error reads as a missing file, since the error code is not looked at.
        if (std::filesystem::is_regular_file(root_ / folder / (name + extension), ec)) entry->second = true;
      }
      if (entry->second) ++report_.sounds;
    }
    return entry->second;
  }

  static std::string Lacks(std::string_view folder, std::string_view name) {
    return "names the clip " + Quoted(name) + ", which " + std::string(folder) + "/ lacks (.wav or .ogg)";
  }

  void RequireClip(const std::string& folder, const std::string& name, const std::string& file,
                   pugi::xml_node element) {
    if (name.empty() || name.starts_with("_")) return;  // nothing named, or a trigger variable
    if (!HasClip(folder, name)) faults_.Add(file, element, Lacks(folder, name));
  }

  // A file that does not parse is reported by its own check.
  void CheckFile(const pugi::xml_document& doc, const std::string& file) {
    for (pugi::xpath_node sound : doc.select_nodes("//Sound[@Name]")) {
      // One attribute can name several clips; each is looked up separately, and a fault names just
      // the one that is missing.
      for (const std::string& name : animation_xml::SplitPipe(sound.node().attribute("Name").value())) {
        RequireClip("Sounds", name, file, sound.node());
      }
    }
    // A Sound element that also has a Sounds attribute is visited by both queries. If both name
    // the same missing clip, ContentFaults drops the repeat.
    for (pugi::xpath_node owner : doc.select_nodes("//*[@Sounds]")) {
      for (const std::string& name : animation_xml::SplitPipe(owner.node().attribute("Sounds").value())) {
        RequireClip("Sounds", name, file, owner.node());
      }
    }
    for (pugi::xpath_node music : doc.select_nodes("//Music[@Name]")) {
      // Unlike the sound attributes, this name is taken whole and not split.
      RequireClip("Music", music.node().attribute("Name").value(), file, music.node());
    }
  }

  std::filesystem::path root_;
  ContentFaults& faults_;
  ContentReport& report_;
  // Each clip looked up ("Sounds/step3") and whether it exists.
  std::unordered_map<std::string, bool> clips_;
};

}  // namespace

void CheckSounds(const std::filesystem::path& root, ContentFaults& faults, ContentReport& report) {
  SoundChecker(root, faults, report).Run();
}

}  // namespace freerun::tools
