#pragma once
// The colours the level drawing uses where no picture does: the figures' silhouettes (the side turned away
// darker, gear by its model file), the props, and the fallback sky and buildings drawn behind and under the
// level's images. They come from the content's "LevelContent/palette.json", made by the art tool:
//
//   {"figure": {"near": "#1C1A2B", "far": "#0F0E19", "files": {"GEAR_SCARF.xml": "#C8423A"}},
//    "prop": "#3A3046",
//    "sky": ["#1D1B4A", "#6B3A78", "#F08A4B"],
//    "building": {"roof": "#4A3550", "rim": "#E89A6A", "wall": "#2B2238", "base": "#15111E"}}
//
// Colours are "#RRGGBB" or "#RRGGBBAA". A missing file or entry keeps the built-in colour of that entry; a
// malformed file is logged, naming it, and the built-in palette is used.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/devices/renderer.h"

namespace freerun::render {

struct FigurePalette {
  engine::Rgba near{0.11f, 0.10f, 0.17f, 1};
  engine::Rgba far{0.06f, 0.055f, 0.10f, 1};
  // Model file name ("GEAR_SCARF.xml") to the colour of everything that file draws.
  std::map<std::string, engine::Rgba, std::less<>> files;
};

struct BuildingPalette {
  engine::Rgba roof{0.29f, 0.21f, 0.31f, 1};  ///< the cap along a roof's top edge
  engine::Rgba rim{0.91f, 0.60f, 0.42f, 1};   ///< the sunset's light on the top edge
  engine::Rgba wall{0.17f, 0.13f, 0.22f, 1};  ///< the wall at the top
  engine::Rgba base{0.08f, 0.07f, 0.12f, 1};  ///< the wall at the bottom
};

struct Palette {
  static constexpr std::string_view kResource = "LevelContent/palette.json";

  FigurePalette figure;
  engine::Rgba prop{0.23f, 0.19f, 0.27f, 1};
  // Top to horizon, evenly spread over the screen's height.
  std::vector<engine::Rgba> sky{{0.11f, 0.11f, 0.29f, 1}, {0.42f, 0.23f, 0.47f, 1}, {0.94f, 0.54f, 0.29f, 1}};
  BuildingPalette building;

  // The palette of a JSON text; `name` names it in errors.
  static Palette Parse(std::string_view json, std::string_view name);
  // The content's palette (the resource above, under the content root).
  static Palette Load();
};

}  // namespace freerun::render
