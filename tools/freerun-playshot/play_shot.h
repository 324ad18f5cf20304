#pragma once
// freerun-playshot: starts the game as a player does, headless, on a clock of exactly 60 frames a second,
// presses where and when it is told (taps on the 1280 x 720 canvas, the back key) and writes the frames at the
// moments asked as PNG files, drawn by the game's own drawing offscreen.
//
//   freerun-playshot [--content DIR] [--data DIR] [--lang CODE] [--taps "SECONDS:X,Y;..."] [--back SECONDS,...]
//                    --at SECONDS[,SECONDS...] --out DIR
//
// DIR/play-<seconds>.png for each moment (seconds with up to two decimals, as given). Without --data the game
// keeps its save in a fresh folder that is removed afterwards; a --data folder that cannot be made is refused
// before the first frame (exit 2), and a start-up that stops or a session whose save could not be kept ends as
// a failure (exit 1) with the game's line.
// --lang is a code of the content's language list ("eng", "ger", "rus", as freerun-uishot takes it): the
// device's language is one the game turns into it.

#include <ostream>
#include <span>
#include <string>

namespace freerun {

int PlayShotMain(std::span<const std::string> args, std::ostream& out, std::ostream& err);

}  // namespace freerun
