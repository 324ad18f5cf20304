#pragma once
// freerun-uishot: plays a level headless like freerun-sim up to a step, holds it, opens one of the dialogs
// over it (or a selection screen in front of it, with a fresh save) in a language, and writes the frame, level and interface drawn by the game's own drawing into an
// offscreen target of 1280 x 720, as a PNG.
//
//   freerun-uishot --content DIR --level FILE [--mode classic|hunter] [--seed N] [--keys "STEP:KEY,..."]
//                  --at STEP --dialog quit|alert|comingsoon|hunter|countdown|consent|mode|location|story|unlock|boost
//                  [--lang CODE] --out FILE.png

#include <ostream>
#include <span>
#include <string>

namespace freerun {

// The whole tool: the file written on `out` and 0, or a message on `err` and a non-zero code.
int UiShotMain(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace freerun
