#pragma once
// freerun-shot: plays a level headless like freerun-sim and, at each step of --at, draws the frame with the
// game's own drawing into an offscreen target and writes it as DIR/<level stem>-<step>.png.
//
//   freerun-shot --content DIR --level FILE [--mode classic|hunter] [--seed N] [--keys "STEP:KEY,..."]
//                [--steps N] --at STEP[,STEP...] --out DIR [--size WxH]

#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "engine/devices/renderer.h"
#include "level/play/level_simulation.h"

namespace freerun {

struct ShotOptions {
  SimulationOptions play;
  // Ascending, without repeats.
  std::vector<std::uint32_t> at;
  std::filesystem::path out;
  engine::ViewportSize size{1280, 720};
};

std::optional<ShotOptions> ParseShotArguments(std::span<const std::string> args, std::string& error);

// The whole tool: each file written is printed on `out`; 0, or a message on `err` and a non-zero code.
int ShotMain(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace freerun
