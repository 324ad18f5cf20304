#pragma once
// A contact sheet: the level drawn at several steps of one run, each step a tile centred on one figure and
// zoomed on it, the tiles in rows in one picture. Each tile is labelled with its step and the figure's move and
// key frame, so a sheet shows how a move poses the body and where one move hands over to the next.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/devices/renderer.h"

namespace freerun {

class LevelSession;

struct ContactSheetOptions {
  // Tiles per row; at least 1.
  int columns = 6;
  // One tile, pixels.
  engine::ViewportSize tile{240, 240};
  // Level units from a tile's top to its bottom.
  float span = 360.0f;
  // The figure the tiles follow (its model name); empty: the player.
  std::string follow;
};

// The whole sheet's size in pixels for `tiles` tiles.
engine::ViewportSize ContactSheetSize(const ContactSheetOptions& options, std::size_t tiles);

// Brings `session` to each of `steps` (ascending) with `stepTo` and draws the sheet into `file`; false, with
// `error` set, when the figure is missing or the picture cannot be made or written.
bool WriteContactSheet(LevelSession& session, const std::filesystem::path& content, const ContactSheetOptions& options,
                       const std::function<void(std::uint32_t)>& stepTo, const std::vector<std::uint32_t>& steps,
                       const std::filesystem::path& file, std::string& error);

}  // namespace freerun
