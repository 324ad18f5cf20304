#include "content_faults.h"

#include <algorithm>

#include "foundation/util/quoted_text.h"

namespace freerun::tools {

namespace {

// One step of an element path: its name, and its place among its siblings of that name when it has any.
std::string Step(pugi::xml_node node) {
  std::string step = ShortText(node.name());
  std::size_t index = 1;
  for (pugi::xml_node s = node.previous_sibling(node.name()); s; s = s.previous_sibling(node.name())) ++index;
  if (index > 1 || node.next_sibling(node.name())) step += "[" + std::to_string(index) + "]";
  return step;
}

}  // namespace

std::string ShortElementPath(pugi::xml_node element) {
  std::vector<pugi::xml_node> chain;
  for (; element && element.type() == pugi::node_element; element = element.parent()) chain.push_back(element);
  std::reverse(chain.begin(), chain.end());
  constexpr std::size_t kShown = ContentFaults::kPathSteps;
  const std::size_t left = chain.size() > 2 * kShown ? chain.size() - 2 * kShown : 0;
  std::string path;
  for (std::size_t i = 0; i < chain.size(); ++i) {
    if (left > 0 && i == kShown) {
      path += "/(" + std::to_string(left) + " more)";
      i += left - 1;
      continue;
    }
    if (!path.empty()) path += '/';
    path += Step(chain[i]);
  }
  return path;
}

bool ContentFaults::Admit(const std::string& file, const std::string& place, const std::string& message) {
  if (!seen_.insert(file + '\n' + place + '\n' + message).second) return false;
  int& listed = listedOf_[file];
  if (listed == kListedPerFile) {
    ++unlistedOf_[file];
    return false;
  }
  ++listed;
  return true;
}

void ContentFaults::Add(const std::string& file, pugi::xml_node element, std::string message) {
  // An element is told by where it starts in its file: the same one when another check, or the other mode,
  // reads the file anew.
  const std::ptrdiff_t offset = element ? element.offset_debug() : -1;
  const std::string place = offset >= 0 ? "@" + std::to_string(offset) : "=" + ShortElementPath(element);
  if (!Admit(file, place, message)) return;
  if (!element) wholeFileFault_.try_emplace(file, listed_.size());
  listed_.push_back({file, element ? ShortElementPath(element) : std::string(), std::move(message)});
}

void ContentFaults::Add(const std::string& file, std::string_view place, std::string message) {
  std::string shown(place);
  if (!Admit(file, "=" + shown, message)) return;
  if (shown.empty()) wholeFileFault_.try_emplace(file, listed_.size());
  listed_.push_back({file, std::move(shown), std::move(message)});
}

void ContentFaults::Need(const std::string& file, const std::string& what, const std::string& level) {
  auto [entry, added] = needed_.try_emplace(file, Needed{what, {}});
  if (added) neededOrder_.push_back(file);
  // A level's needs come together (both of its modes), so a level already listed is the last one.
  std::vector<std::string>& levels = entry->second.levels;
  if (levels.empty() || levels.back() != level) levels.push_back(level);
}

void ContentFaults::Close() {
  std::unordered_map<std::string, int> listedFor;
  std::map<std::string, int> unlistedFor;
  for (const std::string& file : neededOrder_) {
    const Needed& needed = needed_.at(file);
    const std::size_t count = needed.levels.size();
    std::string names;
    for (std::size_t i = 0; i < std::min(count, kLevelsNamed); ++i) names += (i == 0 ? "" : ", ") + needed.levels[i];
    if (count > kLevelsNamed) names += " and " + std::to_string(count - kLevelsNamed) + " more";
    const std::string neededBy =
        "; needed by " + (count == 1 ? "the level " : std::to_string(count) + " levels: ") + names;
    // A fault of its own that names the whole file (it is not well-formed XML, say) says which levels need it.
    if (const auto own = wholeFileFault_.find(file); own != wholeFileFault_.end()) {
      listed_[own->second].message += neededBy;
      continue;
    }
    if (listedOf_.count(file) > 0) continue;  // faults of its own name it
    // Listed under the first level that needs it, at most kListedPerFile of one level.
    int& listed = listedFor[needed.levels.front()];
    if (listed == kListedPerFile) {
      ++unlistedFor[needed.levels.front()];
      continue;
    }
    ++listed;
    listed_.push_back({file, {}, needed.what + neededBy});
  }
  for (const auto& [file, count] : unlistedOf_) {
    listed_.push_back({file, {}, std::to_string(count) + " more fault(s) of this file are not listed"});
  }
  for (const auto& [level, count] : unlistedFor) {
    listed_.push_back({"LevelXmls/" + level, {},
                       std::to_string(count) +
                           " more missing or damaged file(s) that this level needs are not listed"});
  }
}

}  // namespace freerun::tools
