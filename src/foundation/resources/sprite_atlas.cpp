/*
 * Turns JSON atlas indexes into checked SpriteAtlas values and caches them by name.
 * ParseSpriteAtlas walks the index through small readers that throw AtlasFault at the first
 * breach; it catches that and the JSON library's exceptions, so the caller gets either a complete
 * atlas or nothing plus a log line. The cache's Get and Find share one map keyed by the name
 * without ".json". A failed lookup is stored there as a null entry, so the disk is not asked again
 * for that name until Clear.
 */
#include "foundation/resources/sprite_atlas.h"

#include <algorithm>
#include <set>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"

namespace freerun {

namespace {

using Json = nlohmann::json;

// Carries a message that places the fault inside the index; ParseSpriteAtlas catches it and puts
// the file name in front when logging.
struct AtlasFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The range is checked on the wide value before narrowing, so the cast loses nothing. Because each
// result is at most 16384, the sums x + width and y + height in ReadFrame stay within 32768 and
// cannot overflow an int. A number written as 64.0 is refused, since JSON parsing makes it a
// float.
int ReadInt(const Json& value, std::string_view what) {
  if (!value.is_number_integer()) throw AtlasFault(std::string(what) + " must be an integer");
  const auto number = value.get<long long>();
  if (number < 0 || number > SpriteAtlas::kMaxSheetSide) {
    throw AtlasFault(std::string(what) + " is out of range (0 to " + std::to_string(SpriteAtlas::kMaxSheetSide) +
                     ")");
  }
  return static_cast<int>(number);
}

// The reference points into the parsed document, so it is valid only as long as the caller's root
// value lives.
const Json& Member(const Json& object, const char* key, std::string_view where) {
  const auto it = object.find(key);
  if (it == object.end()) throw AtlasFault(std::string(where) + " has no \"" + key + "\"");
  return *it;
}

// The exact size check is what lets callers index the result with fixed positions, such as rect[0]
// to rect[3].
const Json& Array(const Json& object, const char* key, std::size_t size, std::string_view where) {
  const Json& value = Member(object, key, where);
  if (!value.is_array() || value.size() != size) {
    throw AtlasFault(std::string(where) + ": \"" + key + "\" must be an array of " + std::to_string(size));
  }
  return value;
}

// The atlas must already hold its sheet width and height, since the rectangle is checked against
// them.
SpriteFrame ReadFrame(const Json& entry, std::size_t index, const SpriteAtlas& atlas) {
  const std::string where = "frame " + std::to_string(index);
  if (!entry.is_object()) throw AtlasFault(where + " is not an object");
  SpriteFrame frame;
  const Json& name = Member(entry, "name", where);
  if (!name.is_string() || name.get<std::string>().empty()) throw AtlasFault(where + ": \"name\" must be a text");
  frame.name = name.get<std::string>();
  const Json& rect = Array(entry, "rect", 4, where);
  frame.x = ReadInt(rect[0], where + " x");
  frame.y = ReadInt(rect[1], where + " y");
  frame.width = ReadInt(rect[2], where + " width");
  frame.height = ReadInt(rect[3], where + " height");
  if (frame.width == 0 || frame.height == 0) throw AtlasFault(where + " (" + frame.name + ") is empty");
  // Touching the edge is allowed: on a sheet 256 wide, x 192 with width 64 gives 256 and passes,
  // while x 193 gives 257 and is refused.
  if (frame.x + frame.width > atlas.width || frame.y + frame.height > atlas.height) {
    throw AtlasFault(where + " (" + frame.name + ") lies outside the sheet");
  }
  if (entry.contains("pivot")) {
    const Json& pivot = Array(entry, "pivot", 2, where);
    if (!pivot[0].is_number() || !pivot[1].is_number()) throw AtlasFault(where + ": \"pivot\" must be numbers");
    frame.pivotX = pivot[0].get<float>();
    frame.pivotY = pivot[1].get<float>();
  }
  return frame;
}

// The trailing slash is kept so that a file name can be appended directly:
// "LevelContent/Animations/stopsign" gives "LevelContent/Animations/". A name without a slash
// gives "", which leaves the sheet at the content root.
std::string FolderOf(std::string_view name) {
  const auto slash = name.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash + 1));
}

}  // namespace

// Binary search, which relies on the frames being sorted by name as ParseSpriteAtlas leaves them.
// lower_bound gives the first name not less than the wanted one, so equality still has to be
// checked. The pointer refers into the frames vector and is valid until that vector changes or
// goes.
const SpriteFrame* SpriteAtlas::Find(std::string_view frameName) const {
  const auto it = std::lower_bound(frames.begin(), frames.end(), frameName,
                                   [](const SpriteFrame& f, std::string_view n) { return f.name < n; });
  return it != frames.end() && it->name == frameName ? &*it : nullptr;
}

std::optional<SpriteAtlas> ParseSpriteAtlas(std::string_view json, std::string_view name) {
  try {
    const Json root = Json::parse(json.begin(), json.end());
    if (!root.is_object()) throw AtlasFault("the index is not a JSON object");
    SpriteAtlas atlas;
    atlas.name = std::string(name);
    const Json& image = Member(root, "image", "the index");
    if (!image.is_string()) throw AtlasFault("\"image\" must be a text");
    const std::string file = image.get<std::string>();
    if (file.empty() || file.find_first_of("/\\") != std::string::npos || file == "." || file == "..") {
      throw AtlasFault("\"image\" must be a plain file name in the index's folder");
    }
    atlas.image = FolderOf(name) + file;
    // Read before the frames, because ReadFrame tests each rectangle against these sides.
    const Json& size = Array(root, "size", 2, "the index");
    atlas.width = ReadInt(size[0], "sheet width");
    atlas.height = ReadInt(size[1], "sheet height");
    const Json& frames = Member(root, "frames", "the index");
    if (!frames.is_array() || frames.empty()) throw AtlasFault("\"frames\" must be a non-empty array");
    // Checked before the loop, so the set and the vector below never grow past the limit.
    if (frames.size() > SpriteAtlas::kMaxFrames) {
      throw AtlasFault("more than " + std::to_string(SpriteAtlas::kMaxFrames) + " frames");
    }
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < frames.size(); ++i) {
      SpriteFrame frame = ReadFrame(frames[i], i, atlas);
      // A duplicate is refused because Find could return only one of two frames with the same
      // name.
      if (!names.insert(frame.name).second) throw AtlasFault("frame name \"" + frame.name + "\" appears twice");
      atlas.frames.push_back(std::move(frame));
    }
    // Names are unique by now, so the order is fully determined. The comparison is by character:
    // "stop_10" comes before "stop_2", but "stop_02" before "stop_10".
    std::sort(atlas.frames.begin(), atlas.frames.end(),
              [](const SpriteFrame& a, const SpriteFrame& b) { return a.name < b.name; });
    return atlas;
  } catch (const Json::exception& e) {
    engine::Log::Error("Sprite atlas \"" + std::string(name) + ".json\": not valid JSON: " + e.what());
  } catch (const AtlasFault& e) {
    engine::Log::Error("Sprite atlas \"" + std::string(name) + ".json\": " + e.what());
  }
  return std::nullopt;
}

namespace {

std::string IndexKey(std::string_view name) {
  std::string key(name);
  // The ending is cut only when something precedes it, so a bare ".json" stays as it is.
  if (key.size() > 5 && key.compare(key.size() - 5, 5, ".json") == 0) key.resize(key.size() - 5);
  return key;
}

}  // namespace

const SpriteAtlas* SpriteAtlasCache::Find(std::string_view name) {
  std::string key = IndexKey(name);
  if (const auto it = atlases_.find(key); it != atlases_.end()) return it->second.get();
  if (ResourceManager::FindExact(key + ".json")) return Get(key);
  // The null entry also answers a later Get for this name, which then returns null without logging
  // "not found".
  atlases_.emplace(std::move(key), nullptr);
  return nullptr;
}

std::vector<std::string> SpriteAtlasCache::Missing() const {
  std::vector<std::string> missing;
  for (const auto& [key, atlas] : atlases_) {
    if (!atlas) missing.push_back(key);
  }
  return missing;
}

const SpriteAtlas* SpriteAtlasCache::Get(std::string_view name) {
  std::string key = IndexKey(name);
  if (const auto it = atlases_.find(key); it != atlases_.end()) return it->second.get();
  std::unique_ptr<SpriteAtlas> atlas;
  // The index's own name only: the lookup's other steps would take the sheet beside it for the index.
  if (ResourceManager::FindExact(key + ".json")) {
    if (auto parsed = ParseSpriteAtlas(ResourceManager::GetTextFromResources(key + ".json"), key)) {
      atlas = std::make_unique<SpriteAtlas>(std::move(*parsed));
    }
  } else {
    engine::Log::Error("Sprite atlas \"" + key + ".json\" not found");
  }
  // Taken before the move below empties the unique_ptr. The atlas itself stays at its heap
  // address, so the pointer survives later insertions in the map and ends with Clear or the cache.
  const SpriteAtlas* result = atlas.get();
  atlases_.emplace(std::move(key), std::move(atlas));
  return result;
}

}  // namespace freerun
