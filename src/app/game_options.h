#pragma once
// The game's command line:
//
//   freerun [--content DIR] [--data DIR] [--level FILE [--mode M] [--seed N] [--keys ...] | --run FILE]
//           [--quit-after STEPS]
//
// Without --level or --run the game starts as a player does: the load bar, the consent, the intro and the
// lobby. --level starts straight into a level with a key script, --run plays a recorded run (tests/runs/),
// and --quit-after ends the game cleanly after that many fixed steps in either case.
//
// A player's start seeds the game's generators from the system's random source, so that no two sessions draw
// alike; a level start keeps --seed (0 without it, as freerun-sim), and a recorded run its own seed.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/recorded_run.h"
#include "level/play/level_simulation.h"

namespace freerun {

struct GameOptions {
  static constexpr const char* kFirstLevel = "DOWNTOWN_STORY_01.xml";
  static constexpr std::string_view kUsage =
      "usage: freerun [--content DIR] [--data DIR] [--level FILE [--mode classic|hunter] [--seed N] "
      "[--keys \"STEP:KEY,...\"] | --run FILE] [--quit-after STEPS]";

  // The level to play: its content, file, mode, seed and key script (the first level when neither --level
  // nor --run is given; the content is the game's in every case).
  SimulationOptions play;
  // Neither --level nor --run: the game starts as a player does.
  bool playerStart = true;
  // Set for --run: what the run must come to.
  std::optional<RunExpectation> expect;
  std::filesystem::path dataFolder;
  std::optional<std::uint32_t> quitAfter;
  bool help = false;
};

// Gives the seed of a player's start.
using SeedSource = std::function<std::uint32_t()>;

// A seed from the system's random source.
std::uint32_t SystemSeed();

// A whole number from 0 to 4294967295 written in full (no sign, no space, nothing after it); none otherwise.
std::optional<std::uint32_t> ParseWholeNumber(std::string_view text);

// The options of a command line without the program name; none, with `error` set, for a bad one. A run file
// is read here, so a bad one is a bad argument. A player's start takes its seed from `seeds`, called once.
std::optional<GameOptions> ParseGameArguments(std::span<const std::string> args, std::string& error,
                                              const SeedSource& seeds = SystemSeed);

}  // namespace freerun
