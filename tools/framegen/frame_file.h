#pragma once
// Writing frame files: int32 frame count, then per frame a uint8 flag (0), an int32 point count and that
// many float32 x, y, z triples; little-endian, y up (the game's reader negates it).

#include <cstdint>
#include <filesystem>
#include <vector>

#include "pose_solver.h"

namespace freerun::tools {

std::vector<std::uint8_t> EncodeFrames(const std::vector<FramePoints>& frames);

// Replaces `path` atomically with the encoded frames; throws std::filesystem::filesystem_error on failure.
void WriteFrameFile(const std::filesystem::path& path, const std::vector<FramePoints>& frames);

}  // namespace freerun::tools
