/*
 * Reads the drawing colours from a JSON text over a palette that starts out with the built-in
 * values. Load finds the resource and hands its text to Parse, which checks each entry through
 * small helpers that throw on a wrong shape. Parse catches those faults and the JSON library's own
 * exceptions, logs them and returns a fresh default palette. The result is therefore either the
 * whole file applied or none of it.
 */
#include "render/palette.h"

#include <cctype>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/log.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/util/color_utils.h"

namespace freerun::render {

namespace {

using Json = nlohmann::json;

// Marks well-formed JSON with unsuitable content. A type of its own lets Parse log it apart from
// the library's syntax errors.
struct PaletteFault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Accepts '#' followed by six or eight hex digits, in either case. The length test comes first, so
// text[0] exists when it is read.
bool IsHex(std::string_view text) {
  if (text.size() != 7 && text.size() != 9) return false;
  if (text[0] != '#') return false;
  for (char c : text.substr(1)) {
    // isxdigit is undefined for negative values, which a plain char can hold for non-ASCII bytes;
    // hence the cast.
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

// `where` is used only in the message, to point at the faulty entry, such as "figure.near".
engine::Rgba ReadColor(const Json& value, std::string_view where) {
  if (!value.is_string() || !IsHex(value.get<std::string>())) {
    throw PaletteFault(std::string(where) + " must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
  }
  const Color c = ColorUtils::FromHex(value.get<std::string>(), 1.0f);
  return {c.r, c.g, c.b, c.a};
}

// An absent key leaves `color` as it was. A key that is present must hold a valid colour, so a
// JSON null is a fault and not a request for the default.
void ReadInto(const Json& object, const char* key, engine::Rgba& color, std::string_view where) {
  if (const auto it = object.find(key); it != object.end()) color = ReadColor(*it, std::string(where) + "." + key);
}

// Null means the key is absent. The pointer refers into `parent`, so it is valid only while that
// document lives.
const Json* Object(const Json& parent, const char* key) {
  const auto it = parent.find(key);
  if (it == parent.end()) return nullptr;
  if (!it->is_object()) throw PaletteFault(std::string("\"") + key + "\" must be an object");
  return &*it;
}

}  // namespace

Palette Palette::Parse(std::string_view json, std::string_view name) {
  try {
    const Json root = Json::parse(json.begin(), json.end());
    if (!root.is_object()) throw PaletteFault("the palette is not a JSON object");
    Palette palette;
    if (const Json* figure = Object(root, "figure")) {
      ReadInto(*figure, "near", palette.figure.near, "figure");
      ReadInto(*figure, "far", palette.figure.far, "figure");
      if (const Json* files = Object(*figure, "files")) {
        // File names are taken as they are, without checking that such a model exists.
        for (const auto& [file, color] : files->items()) palette.figure.files[file] = ReadColor(color, "figure.files." + file);
      }
    }
    ReadInto(root, "prop", palette.prop, "palette");
    if (const auto sky = root.find("sky"); sky != root.end()) {
      if (!sky->is_array() || sky->size() < 2 || sky->size() > 16) throw PaletteFault("\"sky\" must list 2 to 16 colours");
      // The built-in stops are dropped first, so the file's list replaces them and is not appended
      // to them.
      palette.sky.clear();
      for (const Json& color : *sky) palette.sky.push_back(ReadColor(color, "sky"));
    }
    if (const Json* building = Object(root, "building")) {
      ReadInto(*building, "roof", palette.building.roof, "building");
      ReadInto(*building, "rim", palette.building.rim, "building");
      ReadInto(*building, "wall", palette.building.wall, "building");
      ReadInto(*building, "base", palette.building.base, "building");
    }
    return palette;
  } catch (const Json::exception& e) {
    engine::Log::Error("Palette \"" + std::string(name) + "\": not valid JSON: " + e.what());
  } catch (const PaletteFault& e) {
    engine::Log::Error("Palette \"" + std::string(name) + "\": " + e.what());
  }
  // Reached only after a fault. The half-filled palette went out of scope with the try block, so
  // no mix of file and built-in colours gets out.
  return {};
}

Palette Palette::Load() {
  // A missing resource is only a warning, unlike a malformed one, which Parse logs as an error.
  if (!ResourceManager::FindResource(kResource, ResourceManager::Kind::Text)) {
    engine::Log::Warning("Palette \"" + std::string(kResource) + "\" not found; the built-in colours are used");
    return {};
  }
  return Parse(ResourceManager::GetTextFromResources(kResource), kResource);
}

}  // namespace freerun::render
