#pragma once
// freerun-shot: plays a level headless like freerun-sim and, at each step of --at, draws the frame with the
// game's own drawing into an offscreen target and writes it as DIR/<level stem>-<step>.png.
//
//   freerun-shot --content DIR --level FILE [--mode classic|hunter] [--seed N] [--keys "STEP:KEY,..."]
//                [--steps N] --at STEPS --out DIR [--size WxH] [--sheet COLUMNS [--span UNITS] [--follow NAME]]
//
// STEPS: steps and ranges separated by commas: 40, 40-60 (every step), 40-60/3 (every third), none past
// --steps (its default when not given).
// With --sheet the steps go into one contact sheet, DIR/<level stem>-sheet.png (contact_sheet.h), and --size
// is the size of one tile.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "contact_sheet.h"
#include "engine/devices/renderer.h"
#include "level/play/level_simulation.h"

namespace freerun {

struct ShotOptions {
  SimulationOptions play;
  // Ascending, without repeats.
  std::vector<std::uint32_t> at;
  std::filesystem::path out;
  engine::ViewportSize size{1280, 720};
  // Set by --sheet: one contact sheet instead of a picture per step.
  std::optional<ContactSheetOptions> sheet;
};

std::optional<ShotOptions> ParseShotArguments(std::span<const std::string> args, std::string& error);

// The whole tool: each file written is printed on `out`; 0, or a message on `err` and a non-zero code.
int ShotMain(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace freerun
