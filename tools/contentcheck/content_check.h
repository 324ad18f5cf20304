#pragma once
// Checks a content root the way the game will read it: every model file loads (alone, or on top of the body
// "0" for parts, skins and gear), the moves file loads, every name in it resolves (reaction targets, pivot
// nodes, NodesWI nodes, event and reaction groups, trick parts), every frame file decodes with one point per
// node of the body, and every interval with an OnEnd event ends before its move's last frame (a move never
// announces its last frame, so such an event would never fire), every sprite atlas index under LevelContent
// parses and names a sheet that exists, every file of LevelXmls parses, every file each level names exists
// and reads (its object files, its figures' and props' models, its pictures: level_check.h), the two catalogues hold together with
// the pack (catalogue_check.h), the languages have their fonts and every text they are asked for
// (localization_check.h), every sound clip named exists (sound_check.h), and every level's trigger scripts
// read and name what exists (trigger_check.h). Each fault names the file and the element; every check lists
// its faults through one ContentFaults (content_faults.h), which bounds them.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "content_faults.h"

namespace freerun::tools {

struct ContentReport {
  std::vector<ContentFault> faults;
  int models = 0;
  int moves = 0;
  int frameFiles = 0;
  int atlases = 0;
  // Files of LevelXmls read (levels, build and object files, templates).
  int levelFiles = 0;
  int locations = 0;
  int storeItems = 0;
  int languages = 0;
  int texts = 0;
  int sounds = 0;
  // Trigger zones read, over both modes.
  int triggers = 0;
};

ContentReport CheckContent(const std::filesystem::path& root);

// Calls `visit` with each level, build and object file of `root`/LevelXmls that parses, in name order, and its
// name relative to the root ("LevelXmls/DOWNTOWN_STORY_01.xml").
void ForEachLevelFile(const std::filesystem::path& root,
                      const std::function<void(const pugi::xml_document& doc, const std::string& file)>& visit);

// The level files of `root` (those with a Track), by their names in LevelXmls, in name order.
std::vector<std::string> TrackLevels(const std::filesystem::path& root);

}  // namespace freerun::tools
